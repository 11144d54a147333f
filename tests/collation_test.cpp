// The order for people: the fast keys must sort exactly as the locale's collator.
#include "playlist/Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Names such as people give files, with the letter pairs some languages
// join ("aa", "ch", "cs", "dz", "ll", "ij"), numbers with leading zeros,
// punctuation and a few texts beyond ASCII.
std::vector<QByteArray> Corpus()
{
    std::vector<QByteArray> names = {
        "", " ", "a", "A", "aa", "Aa", "AA", "ab", "az", "zz", "ch", "Ch", "cz", "ca", "h", "hz", "cs", "sz", "tz", "zt", "s", "t",
        "dz", "dzs", "ds", "ll", "lz", "ij", "iz", "y", "i", "I", "j", "01", "1", "001", "10", "9", "2 two",
        "10 ten", "track 2", "track 10", "track 02", "0", "00", "x0y", "x00y", "-", "_", ".hidden",
        "/music/Artist 2/01 - Song.mp3", "/music/Artist 10/01 - Song.mp3", "/music/artist 2/01 - song.mp3",
        "Ærø.mp3", "Åse.mp3", "Ölfen.wav", "Zebra.mp3", "éclair.mp3", "Ěa.mp3", "čaj.mp3", "ıi.mp3",
        "\xff\xfe bad.mp3", "tab\there.mp3", "12345678901234567890123", "12345678901234567890124"};
    const char alphabet[] = "aAbBcChHdDiIjJlLsStTyYzZ0123456789 -_.,()'&!~/";
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(0, 9), letter(0, int(sizeof alphabet) - 2);
    for (int i = 0; i < 1500; ++i) {
        QByteArray name;
        for (int n = length(random); n > 0; --n) name += alphabet[letter(random)];
        names.push_back(name);
    }
    return names;
}

int Sign(int v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

struct LocaleCase {
    const char *locale;
    bool numbers;
    bool shortcut;  // whether ASCII text is expected to take the fast keys
};

class PersonOrderCases : public ::testing::TestWithParam<LocaleCase> {};

QList<QByteArrayView> Views(const std::vector<QByteArray> &texts)
{
    return QList<QByteArrayView>(texts.cbegin(), texts.cend());
}

// Sorted both ways of ties, every neighbour comes before the next or is held
// equal to it, never after: the collator's order being transitive, this is
// the collator's order.
void ExpectTheCollatorsOrder(const PersonOrder &order, const QCollator &collator, const std::vector<QByteArray> &names)
{
    auto collated = [&](qsizetype a, qsizetype b) {
        return Sign(collator.compare(QString::fromUtf8(names[size_t(a)]), QString::fromUtf8(names[size_t(b)])));
    };
    std::vector<qsizetype> all(names.size());
    std::iota(all.begin(), all.end(), qsizetype(0));
    for (const PersonOrder::Ties ties : {PersonOrder::Ties::KeepPlace, PersonOrder::Ties::ByBytes}) {
        const std::vector<qsizetype> sorted = order.Sorted(Views(names), ties);
        std::vector<qsizetype> each = sorted;
        std::sort(each.begin(), each.end());
        ASSERT_EQ(each, all) << "not every text once";
        for (size_t i = 1; i < sorted.size(); ++i) {
            const qsizetype a = sorted[i - 1], b = sorted[i];
            const QByteArray &x = names[size_t(a)], &y = names[size_t(b)];
            ASSERT_LE(collated(a, b), 0) << x.toStdString() << " | " << y.toStdString();
            if (collated(a, b) < 0) continue;
            if (ties == PersonOrder::Ties::KeepPlace) EXPECT_LT(a, b) << x.toStdString() << " | " << y.toStdString();
            else EXPECT_LE(x, y);
        }
    }
}

std::vector<QByteArray> Prefixed(const QByteArray &start, std::vector<QByteArray> names)
{
    for (QByteArray &name : names) name.prepend(start);
    return names;
}

TEST_P(PersonOrderCases, SortsExactlyAsTheCollatorAndKeepsTies)
{
    const LocaleCase &c = GetParam();
    const QLocale locale(QString::fromLatin1(c.locale));
    const PersonOrder order(locale, c.numbers);
    const QCollator collator = PersonCollator(locale, c.numbers);
    EXPECT_EQ(order.HasAsciiShortcut(), c.shortcut);

    ExpectTheCollatorsOrder(order, collator, Corpus());
    // All in one folder whose name is beyond ASCII, and all starting with a
    // number ("Artist 1", "Artist 12") that must not be cut in two.
    ExpectTheCollatorsOrder(order, collator, Prefixed("/home/jörg/Musik/", Corpus()));
    ExpectTheCollatorsOrder(order, collator, Prefixed("/music/Artist 1", Corpus()));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, PersonOrderCases,
    ::testing::Values(LocaleCase{"en_US", false, true}, LocaleCase{"en_US", true, true},
                      LocaleCase{"C", true, true}, LocaleCase{"de_DE", true, true},
                      LocaleCase{"fr_FR", false, true}, LocaleCase{"sv_SE", true, true},
                      // Estonian puts "z" between "s" and "t".
                      LocaleCase{"tr_TR", false, true}, LocaleCase{"et_EE", true, true},
                      LocaleCase{"ja_JP", true, true},
                      // These join letters into one: the collator keeps every ASCII text.
                      LocaleCase{"da_DK", false, false}, LocaleCase{"cs_CZ", true, false},
                      LocaleCase{"hu_HU", true, false}, LocaleCase{"cy_GB", false, false},
                      LocaleCase{"nb_NO", true, false}),
    [](const auto &info) {
        return std::string(info.param.locale) + (info.param.numbers ? "_numbers" : "_letters");
    });

TEST(PersonOrder, NumbersCompareByValueAndLeadingZerosDoNotCount)
{
    const PersonOrder order(QLocale(QLocale::English, QLocale::UnitedStates), true);
    ASSERT_TRUE(order.HasAsciiShortcut());
    const std::vector<QByteArray> names = {"track 10", "Disc 9", "track 02", "1a", "track 2", "disc 10",
                                           "12", "track 00", "track 0"};
    std::vector<QByteArray> sorted;
    for (qsizetype i : order.Sorted(Views(names), PersonOrder::Ties::KeepPlace)) sorted.push_back(names[size_t(i)]);
    EXPECT_EQ(sorted, (std::vector<QByteArray>{"1a", "12", "Disc 9", "disc 10", "track 00", "track 0",
                                               "track 02", "track 2", "track 10"}));
}

}  // namespace
