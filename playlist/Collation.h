#pragma once
// How names and paths are put in order for a person.
#include <QByteArray>
#include <QCollator>
#include <QLocale>
#include <QString>

#include <array>
#include <memory>
#include <vector>

// Case-insensitive, by `locale`; with `numbers`, digits compare by value
// ("2" before "10"). The C locale has no collation of its own and would
// order by code point, so it gets the common (root) rules instead.
QCollator PersonCollator(const QLocale &locale, bool numbers);

// The order of PersonCollator for sorting many names at once. A locale
// collator costs about a tenth of a microsecond a comparison, which is most
// of the time a sort of a large playlist takes. Most names are plain ASCII,
// and in most locales ASCII text is ordered letter by letter, each letter
// having one rank: such text gets a key of ranks that compares byte by byte.
// The ranks come from the collator itself, and the shortcut is taken only
// where the collator was seen to agree with it on every text of one and two
// characters (and on three lower-case letters), so locales that join letters
// ("aa" in Danish, "ch" in Czech) or that skip punctuation keep the
// collator for everything. Other text always goes to the collator.
class PersonOrder
{
public:
    explicit PersonOrder(bool numbers);
    PersonOrder(const QLocale &locale, bool numbers);

    // What becomes of texts this order holds equal ("a" and "A").
    enum class Ties { KeepPlace, ByBytes };

    // The positions of `texts` (read as UTF-8) taken in this order.
    std::vector<qsizetype> Sorted(const QList<QByteArrayView> &texts, Ties ties) const;

    // Whether ASCII text takes the shortcut in this locale.
    bool HasAsciiShortcut() const { return table_ != nullptr; }

    struct RankTable {
        static constexpr unsigned char Number = 0xff;  // a digit, with numbers by value
        std::array<unsigned char, 256> rank{};           // 0: not printable ASCII
        unsigned char digitMark = 0;                     // numbers: the rank that starts a number
    };

private:
    QCollator collator_;
    bool numbers_;
    std::shared_ptr<const RankTable> table_;  // null: the collator decides everything
};
