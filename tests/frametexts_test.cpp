// The player screen's two texts: the shown name and the time.
#include "app/PlayerState.h"
#include "app/Ticks.h"
#include "mainwindow/FrameTexts.h"
#include "playlist/PathNames.h"

#include <gtest/gtest.h>

namespace {

// Multi-byte names are built here, and their length in bytes differs from their length in
// characters: Repeat("\xC3\xA4", 44) is 88 bytes but 44 characters. That is how the cases tell a
// limit in characters from one in bytes.
QByteArray Repeat(const char *piece, int times)
{
    return QByteArray(piece).repeated(times);
}

// What a frame tick on the player screen shows of the name: the tick's
// scroll step, then the frame's text.
QString ScrolledName(PlayerState &s)
{
    s.ActiveScreen = MainScreen::Player;
    // The step comes before the text, so a position that moves on this tick already shows in the
    // same frame: position 1 with 24 ticks gives the window at 2.
    ScrollName(s);
    return ShownName(s);
}

// 45 distinct characters, so any window into them is recognisable.
const QByteArray Name45 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS";

// One state before a frame, and the text and state after it. scrollPos counts from 1: position 1
// shows characters 1 to 44, position 2 shows characters 2 to 45.
struct NameCase {
    const char *name;
    QByteArray currentFile;
    bool scrollNames;
    int scrollPos, scrollTicks;
    QString shown;
    // At 24 ticks the count returns to 0 and the position moves on. Below 24 the count stays, yet
    // a scrolling position past the last full window still goes back to 1.
    int posAfter, ticksAfter;
};

// GoogleTest runs the parameterised cases as the suite Cases/ShownNameRule, so the plain TESTs
// further down can use the same name without a clash.
class ShownNameRule : public ::testing::TestWithParam<NameCase> {};

TEST_P(ShownNameRule, CutsOrScrollsAt44Characters)
{
    const NameCase &c = GetParam();
    PlayerState s;
    s.CurrentFile = c.currentFile;
    s.ScrollNames = c.scrollNames;
    s.ScrollPos = c.scrollPos;
    s.ScrollTicks = c.scrollTicks;
    // This call changes the position and the count, so it has to run before the two checks below
    // it.
    EXPECT_EQ(ScrolledName(s).toStdString(), c.shown.toStdString());
    EXPECT_EQ(s.ScrollPos, c.posAfter);
    EXPECT_EQ(s.ScrollTicks, c.ticksAfter);
}

const QString A44 = QString(44, QChar(0xE4));
const QString Clef = QString::fromUtf8("\xF0\x9D\x84\x9E");  // one character, two UTF-16 units

// A cut name keeps 41 characters and adds three dots, 44 in all. A scrolled name of 45 characters
// has two windows, at 1 and 2; position 3 would leave 43 characters, so it starts again at 1.
// Lengths are in characters: 44 clefs are 176 bytes and 88 UTF-16 units and still fit whole. The
// tick counts for a short name too, so a.mp3 moves to position 2 though its text stays the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownNameRule,
    ::testing::Values(
        NameCase{"empty", "", true, 1, 0, "", 1, 0},
        NameCase{"path", "/music/album/song.mp3", true, 1, 5, "song.mp3", 1, 5},
        NameCase{"no_folder", "song.mp3", true, 1, 0, "song.mp3", 1, 0},
        NameCase{"exactly_44_scrolling", "/m/" + Name45.left(44), true, 1, 0, QString(Name45.left(44)), 1, 0},
        NameCase{"exactly_44_cut", "/m/" + Name45.left(44), false, 1, 0, QString(Name45.left(44)), 1, 0},
        NameCase{"45_scrolling_from_1", "/m/" + Name45, true, 1, 0, QString(Name45.left(44)), 1, 0},
        NameCase{"45_scrolling_from_2", "/m/" + Name45, true, 2, 0, QString(Name45.mid(1)), 2, 0},
        NameCase{"45_scrolled_off_starts_again", "/m/" + Name45, true, 3, 0, QString(Name45.left(44)), 1, 0},
        NameCase{"45_cut", "/m/" + Name45, false, 1, 0, QString(Name45.left(41)) + "...", 1, 0},
        NameCase{"45_cut_ignores_the_scroll", "/m/" + Name45, false, 2, 0, QString(Name45.left(41)) + "...", 2,
                 0},
        NameCase{"tick_24_scrolls_one_on", "/m/" + Name45, true, 1, 24, QString(Name45.mid(1)), 2, 0},
        NameCase{"tick_23_waits", "/m/" + Name45, true, 1, 23, QString(Name45.left(44)), 1, 23},
        NameCase{"tick_24_counts_for_a_short_name", "/m/a.mp3", true, 1, 24, "a.mp3", 2, 0},
        NameCase{"tick_24_at_the_end_starts_again", "/m/" + Name45, true, 2, 24, QString(Name45.left(44)), 1, 0},
        NameCase{"stream_address", "http://radio.example:8000/live/stream.mp3", true, 1, 0, "stream.mp3", 1, 0},
        NameCase{"stream_without_a_path", "mms://radio.example", true, 1, 0, "radio.example", 1, 0},
        NameCase{"44_two_byte_characters_whole", "/m/" + Repeat("\xC3\xA4", 44), true, 1, 0, A44, 1, 0},
        NameCase{"45_two_byte_characters_scroll", "/m/" + Repeat("\xC3\xA4", 44) + "x", true, 2, 0,
                 A44.mid(1) + "x", 2, 0},
        NameCase{"45_two_byte_characters_cut", "/m/" + Repeat("\xC3\xA4", 45), false, 1, 0, A44.left(41) + "...",
                 1, 0},
        NameCase{"44_four_byte_characters_whole", "/m/" + Repeat("\xF0\x9D\x84\x9E", 44), true, 1, 0,
                 Clef.repeated(44), 1, 0},
        NameCase{"45_four_byte_characters_scroll", "/m/x" + Repeat("\xF0\x9D\x84\x9E", 44), true, 2, 0,
                 Clef.repeated(44), 2, 0},
        NameCase{"45_four_byte_characters_cut", "/m/" + Repeat("\xF0\x9D\x84\x9E", 45), false, 1, 0,
                 Clef.repeated(41) + "...", 1, 0},
        NameCase{"invalid_bytes_are_one_character_each", "/m/\xFF" + Name45.left(43), true, 1, 0,
                 QChar(0xFFFD) + QString(Name45.left(43)), 1, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ShownNameRule, FollowsTheCurrentFileAndShowsOnlyAPrefixOfAHugeName)
{
    PlayerState s;
    s.ScrollNames = false;
    s.CurrentFile = "/m/first.mp3";
    EXPECT_EQ(ScrolledName(s), "first.mp3");
    // Only CurrentFile is assigned between the frames, so a text kept from the first name would
    // show up here.
    s.CurrentFile = "/m/second.mp3";
    EXPECT_EQ(ScrolledName(s), "second.mp3");
    QByteArray same = "/m/second.mp3";  // equal bytes in another buffer
    s.CurrentFile = same;
    EXPECT_EQ(ScrolledName(s), "second.mp3");

    // A 20 MB line is decoded only as far as it can ever be shown.
    s.CurrentFile = "/m/" + Name45 + QByteArray(20 << 20, 'z');
    EXPECT_EQ(ScrolledName(s), QString(Name45.left(41)) + "...");
    EXPECT_LE(s.ShownNameText.size(), ShownNameBytes);
    s.ScrollNames = true;
    // The setting and the position change but the file does not, so whatever was kept for the cut
    // text must serve the scrolled one too. Window 2 ends at S, just before the first z.
    s.ScrollPos = 2;
    EXPECT_EQ(ScrolledName(s), QString(Name45.mid(1)));
}

TEST(ShownNameRule, AScrollRunsThroughEveryWindowAndStartsAgain)
{
    PlayerState s;
    s.CurrentFile = "/m/" + Name45 + "TUVWXYZ";  // 52 characters: windows at 1 to 9
    s.ScrollPos = 1;
    s.ScrollTicks = 0;
    QStringList firsts;
    for (int tick = 1; tick <= 24 * 10; ++tick) {
        // ScrollName acts on the count but does not raise it, as the case with 23 ticks shows, so
        // the loop has to.
        s.ScrollTicks += 1;
        const QString shown = ScrolledName(s);
        ASSERT_EQ(shown.size(), 44);
        // A count of 0 marks the ticks on which the position moved, so each window gives one
        // letter and not 24.
        if (s.ScrollTicks == 0) firsts.append(shown.left(1));
    }
    // Ten moves from position 1: positions 2 to 9 give b to i, position 10 would leave only 43
    // characters and so becomes 1, giving a, and the last move gives b.
    EXPECT_EQ(firsts.join(""), "bcdefghiab");
}

struct TimeCase {
    const char *name;
    double positionSeconds, durationSeconds;
    const char *text;
    bool live = false;
};

class Time : public ::testing::TestWithParam<TimeCase> {};

TEST_P(Time, IsHoursMinutesSecondsOfTheDay)
{
    const TimeCase &c = GetParam();
    // TimeText takes both times as fractions of a day, hence the division: 43200 seconds are
    // passed as 0.5.
    EXPECT_EQ(TimeText(c.positionSeconds / 86400, c.durationSeconds / 86400, c.live).toStdString(), c.text);
}

// Times are rounded to milliseconds, then cut to seconds: 59.9994 becomes 59.999 and shows 59,
// 59.9996 becomes 60.000 and shows 00:01:00. Whole days drop out, so 86399.9996 rounds up to a
// full day and shows 00:00:00.
INSTANTIATE_TEST_SUITE_P(
    Cases, Time,
    ::testing::Values(TimeCase{"nothing_opened", 0, 0, "00:00:00/00:00:00"},
                      TimeCase{"a_song", 163, 392, "00:02:43/00:06:32"},
                      TimeCase{"every_field", 3723.4, 45296.7, "01:02:03/12:34:56"},
                      TimeCase{"seconds_are_cut_not_rounded", 59.9994, 1.9, "00:00:59/00:00:01"},
                      TimeCase{"rounded_to_milliseconds_first", 59.9996, 0, "00:01:00/00:00:00"},
                      TimeCase{"25_hours_shows_hour_01", 0, 25 * 3600, "00:00:00/01:00:00"},
                      TimeCase{"last_second_of_a_day", 86399, 86399.9996, "23:59:59/00:00:00"},
                      // What a live stream calls its length is its buffer: none is shown.
                      TimeCase{"live_stream_only_elapsed", 3725, 9, "01:02:05         ", true}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
