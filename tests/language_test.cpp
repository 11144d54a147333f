#include "platform/Errors.h"
#include "app/Language.h"
#include "PlayerFixture.h"

#include "platform/ToolkitLanguage.h"

#include <QAction>
#include <QKeySequence>

namespace {

// Numbers the lines from 0, so that "text 7" is expected in Texts[7]. The last line gets its break
// too: Lines(2, "\n") gives "text 0\ntext 1\n".
QByteArray Lines(int count, const char *eol)
{
    QByteArray out;
    for (int i = 0; i < count; ++i) out += "text " + QByteArray::number(i) + eol;
    return out;
}

TEST(Language, WindowsAndUnixLineEndsGiveTheSameTexts)
{
    PlayerState a, b;
    TestFolder fa, fb;
    fa.write("res/lang1.txt", Lines(35, "\r\n"));
    fb.write("res/lang1.txt", Lines(35, "\n"));
    a.AppDir = fa.dir();
    b.AppDir = fb.dir();
    LoadLanguage(a);
    LoadLanguage(b);
    EXPECT_EQ(a.Texts, b.Texts);
    EXPECT_EQ(a.Texts[0], "text 0");
    EXPECT_EQ(a.Texts[34], "text 34");
}

TEST(Language, LinesAreTakenWholeAndMissingOnesAreEmpty)
{
    PlayerState s;
    TestFolder folder;
    // Blanks kept, a lone CR belongs to the text, the last line has no break,
    // lines after the 35th are ignored elsewhere.
    folder.write("res/lang1.txt", "  padded  \r\nwith\rcr\n\nÄrger über Öl");
    s.AppDir = folder.dir();
    // The file has four lines, so a load that merely skipped the missing ones would leave this old
    // text in slot 20.
    s.Texts[20] = "old";
    LoadLanguage(s);
    EXPECT_EQ(s.Texts[0], "  padded  ");
    EXPECT_EQ(s.Texts[1], "with\rcr");
    EXPECT_EQ(s.Texts[2], "");
    EXPECT_EQ(s.Texts[3], QString::fromUtf8("Ärger über Öl"));
    for (int k = 4; k < TextCount; ++k) EXPECT_EQ(s.Texts[k], "") << k;
}

TEST(Language, ExtraLinesAreIgnored)
{
    PlayerState s;
    TestFolder folder;
    folder.write("res/lang1.txt", Lines(40, "\n"));
    s.AppDir = folder.dir();
    LoadLanguage(s);
    EXPECT_EQ(s.Texts[34], "text 34");
}

TEST(Language, AFileThatCannotBeOpenedLeavesTheTexts)
{
    PlayerState s;
    TestFolder folder;
    s.AppDir = folder.dir();
    // The file name is built from this number, which makes lang9.txt the file that is missing.
    s.LanguageIndex = 9;
    s.Texts[5] = "kept";
    try {
        LoadLanguage(s);
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.text().startsWith("File not found")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(folder.path("res/lang9.txt")));
    }
    EXPECT_EQ(s.Texts[5], "kept");
}

// A file that is no language file is refused whole, naming the file and
// the line, and the texts stay as they were.
TEST(Language, AFileThatIsNoTextIsRefusedAndLeavesTheTexts)
{
    QByteArray junk;
    quint32 x = 12345;
    // A fixed seed gives the same bytes on every run. The unsigned product wraps at 32 bits by the
    // rules of the language, and the cast keeps bits 16 to 23 of each value.
    for (int i = 0; i < 65536; ++i) junk += char((x = x * 1103515245 + 12345) >> 16);
    struct Case {
        const char *what;
        QByteArray file;
        const char *why;
    };
    // The limit counts a line's bytes without its break: 1025 letters are refused whether CR LF or
    // the end of the file follows. Line numbers in the messages count from 1, so Lines(34, "\n")
    // puts the bad line at 35. The NUL case passes its length, 3, because the literal would
    // otherwise end at the NUL.
    const Case cases[] = {
        {"binary junk", junk, "is not UTF-8 text"},
        {"a first line without end", QByteArray(100000, 'a'), "Line 1 is longer than 1024 bytes"},
        {"a line one byte too long", "ok\n" + QByteArray(1025, 'a') + "\r\n", "Line 2 is longer than 1024 bytes"},
        {"the last line one byte too long", Lines(34, "\n") + QByteArray(1025, 'a'), "Line 35 is longer than 1024 bytes"},
        {"bytes that are not UTF-8", Lines(3, "\n") + "\xFF\xFE\n", "Line 4 is not UTF-8 text"},
        {"a NUL", Lines(34, "\n") + QByteArray("a\0b", 3), "Line 35 is not UTF-8 text"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PlayerState s;
        TestFolder folder;
        folder.write("res/lang1.txt", c.file);
        s.AppDir = folder.dir();
        // Every slot is marked, since several cases have good lines before the bad one. With 34
        // good lines first, a loader that stored lines as it went would have overwritten 34 slots
        // before failing.
        s.Texts.fill("kept");
        try {
            LoadLanguage(s);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const FileError &e) {
            EXPECT_TRUE(e.text().startsWith("Cannot read file \"" + folder.path("res/lang1.txt") + "\". "))
                << e.text().toStdString();
            // Only the end is compared, so the binary junk may fail at whichever line its first
            // bad byte falls on.
            EXPECT_TRUE(e.text().endsWith(QLatin1String(c.why))) << e.text().toStdString();
        }
        for (const QString &text : s.Texts) EXPECT_EQ(text, "kept");
    }
}

TEST(Language, LinesOfTheLongestLengthAreRead)
{
    const QByteArray longest(MaxLanguageLineBytes, 'a');
    for (const QByteArray &file : {longest + "\r\n" + longest, "x\n" + longest}) {
        PlayerState s;
        TestFolder folder;
        folder.write("res/lang1.txt", file);
        s.AppDir = folder.dir();
        LoadLanguage(s);
        EXPECT_EQ(s.Texts[1].size(), MaxLanguageLineBytes);
    }
}

TEST(Language, ShippedFilesServeEveryLine)
{
    for (const char *name : {"lang1.txt", "lang2.txt"}) {
        QFile file(QStringLiteral(VELMOT_SOURCE_DIR "/res/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        EXPECT_FALSE(data.contains('\r')) << name;
        // Decoding replaces invalid bytes with U+FFFD, which encodes to other bytes than before,
        // so data that survives the round trip was valid UTF-8.
        EXPECT_EQ(QString::fromUtf8(data).toUtf8(), data) << name << " is UTF-8";
        const QList<QByteArray> lines = data.split('\n');
        // 35 breaks cut the data into 36 pieces, the last one being what follows the final break.
        // The check is fatal because the loop below indexes the first 35 pieces.
        ASSERT_EQ(lines.size(), 36) << name << " has 35 lines and a final break";
        for (int k = 0; k < 35; ++k) {
            EXPECT_FALSE(lines[k].isEmpty()) << name << " line " << k;
            if (k != 6) EXPECT_FALSE(lines[k].endsWith(' ')) << name << " line " << k;
        }
        EXPECT_TRUE(lines[6].endsWith(' ')) << name << ": the extension follows line 6 directly";
        // Lengths are taken after decoding, so that an umlaut counts as one character and not as
        // two bytes.
        EXPECT_LE(QString::fromUtf8(lines[0]).size(), 15) << name << ": fits inside the language selector";
        EXPECT_LE(QString::fromUtf8(lines[2]).size(), 29) << name << ": ends left of the association button";
    }
}

// The name becomes the end of the test's own name, so it must be unique and made of letters,
// digits and underscores. The index and count go into config.ini as LANGUAGE and LANGUAGE_MAX.
struct StepCase {
    const char *name;
    int index, count;
    bool forward;
    int expected;
};

class LanguageSelector : public ::testing::TestWithParam<StepCase> {};

TEST_P(LanguageSelector, StepsWrapAtTheEndsOnly)
{
    const StepCase &c = GetParam();
    PlayerFixture f;
    // Sixteen empty lines put the caption into Texts[16]. Five files are written whatever the
    // count, because the cases that start at 5 with a count of 2 need files beyond the count.
    for (int n = 1; n <= 5; ++n)
        f.folder.write(QStringLiteral("res/lang%1.txt").arg(n),
                       QByteArray(16, '\n') + "Captions " + QByteArray::number(n) + "\n");
    f.folder.write("config.ini", QStringLiteral("[OPTIONS]\nLANGUAGE=%1\nLANGUAGE_MAX=%2\n")
                                     .arg(c.index)
                                     .arg(c.count)
                                     .toUtf8());
    ASSERT_TRUE(f.start());
    // Neither window may keep this title: the playlist gets the new caption and the video window
    // the empty text.
    f.playlistWindow().setWindowTitle("stale");
    f.videoWindow().setWindowTitle("stale");
    if (c.forward) SelectNextLanguage(*f.player);
    else SelectPreviousLanguage(*f.player);
    EXPECT_EQ(f.state().LanguageIndex, c.expected);
    EXPECT_EQ(f.playlistWindow().windowTitle(), "Captions " + QString::number(c.expected));
    EXPECT_EQ(f.videoWindow().windowTitle(), "") << "line 17 of the test files is empty";
    EXPECT_EQ(f.mainWindow().windowTitle(), "velmot");
    f.stop();
}

// A number beyond the count is not pulled back to it first: from 5 with a count of 2, a step back
// gives 4, while a step forward gives 1. With a single language both directions load number 1
// again.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageSelector,
    ::testing::Values(StepCase{"next", 1, 3, true, 2}, StepCase{"next_wraps", 3, 3, true, 1},
                      StepCase{"previous", 2, 3, false, 1},
                      StepCase{"previous_wraps", 1, 3, false, 3},
                      StepCase{"single_next", 1, 1, true, 1},
                      StepCase{"single_previous", 1, 1, false, 1},
                      StepCase{"beyond_count_left", 5, 2, false, 4},
                      StepCase{"beyond_count_right", 5, 2, true, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// The refused number is not kept: saved at the end, it would stop the next start.
TEST(Language, AFailedChangeKeepsTheOldTextsAndTheOldNumber)
{
    PlayerFixture f;
    f.folder.write("config.ini", "[OPTIONS]\nLANGUAGE_MAX=3\nLANGUAGE=2\n");
    ASSERT_TRUE(f.start());
    // The step from 2 leads to 3, which the count allows but for which the folder has no file.
    EXPECT_THROW(SelectNextLanguage(*f.player), FileError);
    EXPECT_EQ(f.state().LanguageIndex, 2);
    EXPECT_EQ(f.state().Texts[16], "Wiedergabeliste");
    EXPECT_EQ(f.playlistWindow().windowTitle(), "Wiedergabeliste");
    f.stop();
    EXPECT_TRUE(f.folder.read("config.ini").contains("LANGUAGE=2\n"));
    // And the player starts again in the language it had.
    PlayerFixture again;
    again.folder.write("config.ini", f.folder.read("config.ini"));
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.state().Texts[16], "Wiedergabeliste");
    again.stop();
}

// Qt's own texts (dialogs, key names in menus) follow the interface's
// language, and come back to English with it.
TEST(Language, TheToolkitsTextsFollowTheLanguage)
{
    PlayerFixture f;
    f.folder.write("config.ini", "[OPTIONS]\nLANGUAGE=1\nLANGUAGE_MAX=2\n");
    ASSERT_TRUE(f.start());
    // Both lambdas translate afresh at each call, so they show whichever translation is installed
    // at that moment.
    const auto keyName = [&] { return f.videoWindow().pauseAction->shortcut().toString(QKeySequence::NativeText); };
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    EXPECT_EQ(f.state().LanguageLocale, "en");
    EXPECT_EQ(keyName(), "Space");
    SelectNextLanguage(*f.player);
    EXPECT_EQ(f.state().LanguageLocale, "de");
    EXPECT_EQ(keyName(), "Leertaste") << "needs Qt's German translation (qt6-translations-l10n)";
    EXPECT_EQ(cancel(), "Abbrechen");
    // The second step wraps from 2 to 1, which must take the German translation away again.
    SelectNextLanguage(*f.player);
    EXPECT_EQ(keyName(), "Space");
    EXPECT_EQ(cancel(), "Cancel");
    f.stop();
}

TEST(Language, ALocaleFileNamesALanguageCodeOrNothing)
{
    // Blanks and line ends around the code are dropped, but a blank inside it refuses the whole.
    // Upper case, a longer word, a path or an encoding after the code also give the empty name.
    const struct {
        QByteArray file;
        QString locale;
    } cases[] = {
        {"de\n", "de"},       {"pt_BR\r\n", "pt_BR"}, {"  fr  ", "fr"}, {"", ""},
        {"../../etc", ""},    {"de DE", ""},          {"DE", ""},       {"deutsch", ""},
        {"de_DE.UTF-8", ""},  {QByteArray("d\0e"), ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LocaleName(c.file), c.locale) << c.file.toStdString();
        PlayerState s;
        TestFolder folder;
        folder.write("res/lang1.locale", c.file);
        s.AppDir = folder.dir();
        EXPECT_EQ(ReadLocaleName(s, 1), c.locale);
    }
    PlayerState s;
    TestFolder empty;
    // Without the file the answer is the empty name and no exception, unlike a missing text file.
    QFile::remove(empty.path("res/lang1.locale"));
    s.AppDir = empty.dir();
    EXPECT_EQ(ReadLocaleName(s, 1), "") << "no file";
}

}  // namespace
