#include "playlist/Collation.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <numeric>
#include <utility>
#include <vector>

QCollator PersonCollator(const QLocale &given, bool numbers)
{
    QLocale locale = given;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(numbers);
    return collator;
}

namespace {

using RankTable = PersonOrder::RankTable;

constexpr char16_t FirstPrintable = 0x20;
constexpr char16_t LastPrintable = 0x7e;
// Longer runs of digits go to the collator, which splits very long numbers.
constexpr qsizetype LongestNumber = 200;

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Writes the key of `bytes` from `to` on and gives its end; null when a byte
// has no rank. With numbers, a run of digits becomes the digit mark, its
// length without leading zeros, and its digits, so that numbers compare by
// value and sit where the digits do. Every byte of a key is above zero.
unsigned char *WriteRankKey(const RankTable &table, QByteArrayView bytes, unsigned char *to)
{
    const auto *from = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = from + bytes.size();
    while (from < end) {
        const unsigned char rank = table.rank[*from];
        if (rank == 0) return nullptr;
        if (rank != RankTable::Number) {
            *to++ = rank;
            ++from;
            continue;
        }
        const unsigned char *last = from;
        while (last < end && IsDigit(*last)) ++last;
        while (from + 1 < last && *from == '0') ++from;
        if (last - from > LongestNumber) return nullptr;
        *to++ = table.digitMark;
        *to++ = static_cast<unsigned char>(last - from);
        to = std::copy(from, last, to);
        from = last;
    }
    return to;
}

// The most a key of `size` bytes may take: a number adds two bytes to its
// digits, so a lone digit takes three.
size_t KeyRoom(qsizetype size, bool numbers)
{
    return size_t(numbers ? 3 * size : size);
}

// `start` followed by the ASCII text `ascii`, without a trip to the heap.
QStringView Utf16(QStringView start, QByteArrayView ascii, QVarLengthArray<char16_t, 256> &buffer)
{
    buffer.resize(start.size() + ascii.size());
    std::copy(start.utf16(), start.utf16() + start.size(), buffer.begin());
    for (qsizetype i = 0; i < ascii.size(); ++i)
        buffer[start.size() + i] = char16_t(static_cast<unsigned char>(ascii[i]));
    return QStringView(buffer.constData(), buffer.size());
}

// Every printable character sorted by the collator, those it holds equal sharing a rank.
std::shared_ptr<RankTable> RanksFromCollator(const QCollator &collator, bool numbers)
{
    std::vector<char16_t> chars;
    for (char16_t c = FirstPrintable; c <= LastPrintable; ++c) chars.push_back(c);
    auto compare = [&](char16_t a, char16_t b) { return collator.compare(QStringView(&a, 1), QStringView(&b, 1)); };
    std::stable_sort(chars.begin(), chars.end(), [&](char16_t a, char16_t b) { return compare(a, b) < 0; });
    auto table = std::make_shared<RankTable>();
    int rank = 1;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (i > 0 && compare(chars[i - 1], chars[i]) != 0) ++rank;
        table->rank[chars[i]] = static_cast<unsigned char>(rank);
    }
    if (numbers) {
        table->digitMark = table->rank['0'];
        // The mark must start numbers only.
        for (char16_t c = FirstPrintable; c <= LastPrintable; ++c)
            if (!IsDigit(static_cast<unsigned char>(c)) && table->rank[c] == table->digitMark) return nullptr;
        for (char c = '0'; c <= '9'; ++c) table->rank[static_cast<unsigned char>(c)] = RankTable::Number;
    }
    return table;
}

// Whether the ranks order every text of one and two printable characters,
// and every three lower-case letters, exactly as the collator does. Sorted by
// their keys, each neighbour must compare to the next as its key does; the
// collator's order being transitive, the two orders are then the same.
bool RanksAgree(const QCollator &collator, const RankTable &table, bool numbers)
{
    std::vector<std::string> texts{std::string()};
    for (char a = FirstPrintable; a <= LastPrintable; ++a) {
        texts.emplace_back(1, a);
        for (char b = FirstPrintable; b <= LastPrintable; ++b) texts.push_back({a, b});
    }
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b)
            for (char c = 'a'; c <= 'z'; ++c) texts.push_back({a, b, c});

    std::vector<std::string> keys(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const QByteArrayView text(texts[i].data(), qsizetype(texts[i].size()));
        keys[i].resize(KeyRoom(text.size(), numbers));
        auto *const start = reinterpret_cast<unsigned char *>(keys[i].data());
        const unsigned char *const end = WriteRankKey(table, text, start);
        if (!end) return false;
        keys[i].resize(size_t(end - start));
    }
    std::vector<size_t> order(texts.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });

    QVarLengthArray<char16_t, 256> left, right;
    for (size_t i = 1; i < order.size(); ++i) {
        const std::string &a = texts[order[i - 1]];
        const std::string &b = texts[order[i]];
        const int byCollator = collator.compare(Utf16({}, QByteArrayView(a.data(), qsizetype(a.size())), left),
                                                Utf16({}, QByteArrayView(b.data(), qsizetype(b.size())), right));
        const int byKey = keys[order[i - 1]] == keys[order[i]] ? 0 : -1;
        if ((byCollator < 0 ? -1 : byCollator > 0 ? 1 : 0) != byKey) return false;
    }
    return true;
}

// Worked out once per locale and mode: the check takes milliseconds.
std::shared_ptr<const RankTable> AsciiRanks(const QCollator &collator, bool numbers)
{
    static std::mutex guard;
    static std::map<std::pair<QString, bool>, std::shared_ptr<const RankTable>> known;
    const std::pair<QString, bool> name{collator.locale().bcp47Name(), numbers};
    std::lock_guard<std::mutex> lock(guard);
    const auto found = known.find(name);
    if (found != known.end()) return found->second;
    std::shared_ptr<RankTable> table = RanksFromCollator(collator, numbers);
    if (table && !RanksAgree(collator, *table, numbers)) table.reset();
    return known[name] = std::move(table);
}

}  // namespace

PersonOrder::PersonOrder(bool numbers) : PersonOrder(QLocale(), numbers) {}

PersonOrder::PersonOrder(const QLocale &locale, bool numbers)
    : collator_(PersonCollator(locale, numbers)), numbers_(numbers), table_(AsciiRanks(collator_, numbers))
{
}

std::vector<qsizetype> PersonOrder::Sorted(const QList<QByteArrayView> &texts, Ties ties) const
{
    const qsizetype count = texts.size();
    if (count == 0) return {};
    // The texts lie anywhere in memory: ask for the next ones early.
    auto fetchAhead = [&](qsizetype i) {
        if (i + 8 >= count) return;
        const char *const ahead = texts[i + 8].data();
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 64);
    };

    // The start all texts share (the folder of a playlist, say) orders
    // nothing, and its keys need not be made. It ends where a token ends: a
    // number cut in two would compare by the wrong value.
    qsizetype shared = texts[0].size();
    for (qsizetype i = 1; i < count && shared > 0; ++i) {
        fetchAhead(i);
        const QByteArrayView text = texts[i].first(std::min(shared, texts[i].size()));
        shared = std::mismatch(text.begin(), text.end(), texts[0].begin()).first - text.begin();
    }
    if (numbers_)
        while (shared > 0 && IsDigit(static_cast<unsigned char>(texts[0][shared - 1]))) --shared;
    // A shared start beyond ASCII ("/home/jörg/") has no key: it is dropped
    // up to its last "/", across which no letters join, so the rests order
    // the texts as the whole texts do.
    for (qsizetype k = 0; table_ && k < shared; ++k) {
        if (table_->rank[static_cast<unsigned char>(texts[0][k])] == 0) {
            shared = texts[0].first(shared).lastIndexOf('/') + 1;
            break;
        }
    }

    // The shared start ends where a character ends: text with a key is that
    // start followed by ASCII.
    const QString sharedText = table_ ? QString::fromUtf8(texts[0].first(shared)) : QString();

    // The keys of the rest lie end to end in one buffer; the first eight
    // bytes of each sit in its item too, so most comparisons are one
    // comparison of two numbers.
    constexpr quint32 NoKey = ~quint32(0);
    struct Item {
        quint64 head = 0;
        quint32 start = 0;  // of the key in `keys`, or of the text in `others`
        quint32 length = NoKey;
        quint32 index = 0;
    };
    std::vector<Item> items(static_cast<size_t>(count));
    size_t room = 0;
    if (table_)
        for (const QByteArrayView text : texts) room += KeyRoom(text.size() - shared, numbers_);
    const std::unique_ptr<unsigned char[]> keys(new unsigned char[room]);
    unsigned char *const base = keys.get();
    size_t used = 0;
    std::vector<QString> others;
    for (qsizetype i = 0; i < count; ++i) {
        fetchAhead(i);
        Item &item = items[size_t(i)];
        item.index = quint32(i);
        const unsigned char *const end =
            table_ && used < NoKey / 4 ? WriteRankKey(*table_, texts[i].sliced(shared), base + used) : nullptr;
        if (end) {
            item.start = quint32(used);
            item.length = quint32(end - (base + used));
            used += item.length;
            for (quint32 k = 0; k < 8; ++k) item.head = (item.head << 8) | (k < item.length ? base[item.start + k] : 0u);
        } else {
            item.start = quint32(others.size());
            others.push_back(QString::fromUtf8(texts[i]));
        }
    }

    auto byKeys = [&](const Item &a, const Item &b) -> int {
        if (a.head != b.head) return a.head < b.head ? -1 : 1;
        // Equal heads: a key that ends within them ends in both.
        const quint32 restA = a.length > 8 ? a.length - 8 : 0;
        const quint32 restB = b.length > 8 ? b.length - 8 : 0;
        const int order = std::memcmp(base + a.start + 8, base + b.start + 8, std::min(restA, restB));
        if (order != 0) return order;
        return restA < restB ? -1 : restA > restB ? 1 : 0;
    };
    auto byCollator = [&](const Item &a, const Item &b) {
        QVarLengthArray<char16_t, 256> left, right;
        const QStringView x = a.length != NoKey ? Utf16(sharedText, texts[a.index].sliced(shared), left)
                                                : QStringView(others[a.start]);
        const QStringView y = b.length != NoKey ? Utf16(sharedText, texts[b.index].sliced(shared), right)
                                                : QStringView(others[b.start]);
        return collator_.compare(x, y);
    };
    // In place, with the place as the last word: as stable as a stable sort,
    // without its buffer.
    std::sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
        int order = a.length != NoKey && b.length != NoKey ? byKeys(a, b) : byCollator(a, b);
        if (order == 0 && ties == Ties::ByBytes) order = texts[a.index].compare(texts[b.index]);
        return order != 0 ? order < 0 : a.index < b.index;
    });

    std::vector<qsizetype> order;
    order.reserve(items.size());
    for (const Item &item : items) order.push_back(item.index);
    return order;
}
