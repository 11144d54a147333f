/*
 * Checks the settings file class against real files: a test writes exact bytes into its own
 * folder, calls IniFile on the path and compares the returned value or the bytes left behind. Two
 * tables of cases cover integer reading and single-key writing, and the separate tests cover
 * quoting, batches, size limits, odd file types and refused writes. Expected files are spelled out
 * byte for byte, so a changed line end, blank or key spelling fails a test. The last tests need a
 * process with fewer rights or a file size limit; they fork a child for that and learn the outcome
 * from its exit code.
 */
#include "platform/Errors.h"
#include "platform/FileReplace.h"
#include "platform/IniFile.h"
#include "TestFolder.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One row of the reading table. The default differs from the number in the file wherever the two
// could be confused, so a fallback cannot pass for a successful read.
struct ReadCase {
    const char *name;
    QByteArray file;
    QByteArray section, key;
    int32_t defaultValue;
    int32_t expected;
};

// The fixture holds no state; a case makes its own folder inside the test body, so the rows cannot
// influence one another.
class IniReadInteger : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadInteger, FollowsProfileRules)
{
    const ReadCase &c = GetParam();
    TestFolder folder;
    folder.write("config.ini", c.file);
    IniFile ini(folder.path("config.ini"));
    EXPECT_EQ(ini.ReadInteger(c.section, c.key, c.defaultValue), c.expected);
}

// The sign is taken before the hex prefix, so "-$10" is minus 16. The whole value must be a number
// within int32: "12a", "1 2", a lone "-" and a bare "0x" give the default. Hex is held to the same
// range, so 0x80000000 (2147483648) gives the default 7 and does not wrap to a negative number.
// Where a section or key occurs twice, the first one counts.
INSTANTIATE_TEST_SUITE_P(
    Values, IniReadInteger,
    ::testing::Values(
        ReadCase{"decimal", "[START]\nVOLUME=3\n", "START", "VOLUME", 4, 3},
        ReadCase{"names_ignore_case", "[start]\nvolume=3\n", "START", "VOLUME", 4, 3},
        ReadCase{"blanks_trimmed", "[ START ]\n  VOLUME \t=  3  \n", "START", "VOLUME", 4, 3},
        ReadCase{"crlf_lines", "[START]\r\nVOLUME=3\r\n", "START", "VOLUME", 4, 3},
        ReadCase{"quoted", "[START]\nVOLUME=\"3\"\n", "START", "VOLUME", 4, 3},
        ReadCase{"plus_sign", "[START]\nVOLUME=+5\n", "START", "VOLUME", 4, 5},
        ReadCase{"negative", "[START]\nVOLUME=-12\n", "START", "VOLUME", 4, -12},
        ReadCase{"hex_dollar", "[S]\nK=$FF\n", "S", "K", 0, 255},
        ReadCase{"hex_0x", "[S]\nK=0xFF0000\n", "S", "K", 0, 0xFF0000},
        ReadCase{"hex_0X", "[S]\nK=0Xff\n", "S", "K", 0, 255},
        ReadCase{"hex_x", "[S]\nK=x1f\n", "S", "K", 0, 31},
        ReadCase{"hex_X", "[S]\nK=X1F\n", "S", "K", 0, 31},
        ReadCase{"hex_negative", "[S]\nK=-$10\n", "S", "K", 0, -16},
        ReadCase{"int32_max", "[S]\nK=2147483647\n", "S", "K", 7, 2147483647},
        ReadCase{"int32_min", "[S]\nK=-2147483648\n", "S", "K", 7, INT32_MIN},
        ReadCase{"above_int32", "[S]\nK=2147483648\n", "S", "K", 7, 7},
        ReadCase{"hex_above_int32", "[S]\nK=0x80000000\n", "S", "K", 7, 7},
        ReadCase{"huge", "[S]\nK=99999999999999999999\n", "S", "K", 7, 7},
        ReadCase{"trailing_junk", "[S]\nK=12a\n", "S", "K", 7, 7},
        ReadCase{"word", "[S]\nK=yes\n", "S", "K", 7, 7},
        ReadCase{"empty", "[S]\nK=\n", "S", "K", 7, 7},
        ReadCase{"sign_only", "[S]\nK=-\n", "S", "K", 7, 7},
        ReadCase{"prefix_only", "[S]\nK=0x\n", "S", "K", 7, 7},
        ReadCase{"inner_blank", "[S]\nK=1 2\n", "S", "K", 7, 7},
        ReadCase{"other_section", "[A]\nK=1\n[S]\nX=2\n", "S", "K", 7, 7},
        ReadCase{"before_any_section", "K=1\n[S]\n", "S", "K", 7, 7},
        ReadCase{"first_section_counts", "[S]\nK=1\n[S]\nK=2\n", "S", "K", 7, 1},
        ReadCase{"first_key_counts", "[S]\nK=1\nK=2\n", "S", "K", 7, 1},
        ReadCase{"commented_key", "[S]\n;K=1\n", "S", "K", 7, 7},
        ReadCase{"no_file", QByteArray(), "S", "K", 7, 7}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IniFile, ReadStringRemovesOnePairOfQuotesAndKeepsTheRest)
{
    TestFolder folder;
    // C has two pairs of quotes and loses just the outer one. D opens with one kind of quote and
    // closes with the other, which is no pair, so both stay. E is split at its first equals sign,
    // so the second belongs to the value.
    folder.write("config.ini",
                 "[S]\nA=\"x y\"\nB='z'\nC=\"\"w\"\"\nD=\"v'\nE=a=b\nF=  spaced out  \n");
    IniFile ini(folder.path("config.ini"));
    EXPECT_EQ(ini.ReadString("S", "A", "-"), "x y");
    EXPECT_EQ(ini.ReadString("S", "B", "-"), "z");
    EXPECT_EQ(ini.ReadString("S", "C", "-"), "\"w\"");
    EXPECT_EQ(ini.ReadString("S", "D", "-"), "\"v'");
    EXPECT_EQ(ini.ReadString("S", "E", "-"), "a=b");
    EXPECT_EQ(ini.ReadString("S", "F", "-"), "spaced out");
    EXPECT_EQ(ini.ReadString("S", "missing", "-"), "-");
}

TEST(IniFile, LongStringsAreCutAt2047CharactersNeverInsideOne)
{
    TestFolder folder;
    QByteArray umlauts;
    // 3000 characters here are 6000 bytes, so a limit counted in bytes and one counted in
    // characters give different results.
    for (int i = 0; i < 3000; ++i) umlauts += "\xC3\xA4";  // ä, two bytes each
    folder.write("config.ini", "[S]\nA=" + QByteArray(3000, 'a') + "\nU=" + umlauts + "\n");
    IniFile ini(folder.path("config.ini"));
    EXPECT_EQ(ini.ReadString("S", "A", ""), QByteArray(2047, 'a'));
    const QByteArray cut = ini.ReadString("S", "U", "");
    // The cut comes after 2047 characters, which is 4094 bytes. A cut at 2047 bytes would split a
    // two-byte character, since 2047 is odd.
    EXPECT_EQ(cut.size(), 2047 * 2);
    // Decoding the result again shows that the last character is whole; ä is a single QChar, so
    // size() counts characters here.
    EXPECT_EQ(QString::fromUtf8(cut).size(), 2047);
}

TEST(IniFile, EveryValueReadsBackAsItWasWritten)
{
    // Blanks or a CR at an end, or a pair of quotes around it, would be taken
    // off on reading: such a value is written in quotes.
    const QByteArray values[] = {"plain", "", " a ", "a\t", "\ta", "'a'", "\"a b\"", "\"", "'",
                                 "'a\"", "a\r", "\"'a'\"", "x = y"};
    // Both line ends are tried because a value ending in CR could merge with the line end after
    // it: unquoted in an LF file, "a\r" would look like "a" on a CRLF line.
    for (const char *eol : {"\n", "\r\n"}) {
        TestFolder folder;
        folder.write("config.ini", QByteArray("[S]") + eol + "K=old" + eol);
        IniFile ini(folder.path("config.ini"));
        for (const QByteArray &value : values) {
            // K is in the file from the start and is replaced in place. NEW is missing in the
            // first round, so that round tests appending and the later ones replacing.
            ini.WriteString("S", "K", value);
            ini.WriteString("S", "NEW", value);
            EXPECT_EQ(ini.ReadString("S", "K", "-"), value) << value.toPercentEncoding().toStdString();
            EXPECT_EQ(ini.ReadString("S", "NEW", "-"), value) << value.toPercentEncoding().toStdString();
        }
    }
    TestFolder folder;
    IniFile ini(folder.path("config.ini"));
    ini.WriteString("S", "Q", "'a'");
    ini.WriteString("S", "P", "a b");
    // Inner blanks survive trimming, so "a b" is written bare. 'a' carries its own pair of quotes,
    // so it gets a double pair around it; reading removes the outer pair and leaves the inner one.
    EXPECT_EQ(folder.read("config.ini"), "[S]\nQ=\"'a'\"\nP=a b\n") << "only what needs quotes has them";
}

// Any number other than 0 is true, negative ones included. "yes" is not a number, so it yields
// whichever default the caller passes; it is asked with both defaults to show that the text itself
// has no say.
TEST(IniFile, BoolIsAnIntegerWithItsDefault)
{
    TestFolder folder;
    folder.write("config.ini", "[S]\nTWO=2\nZERO=0\nYES=yes\nNEG=-1\n");
    IniFile ini(folder.path("config.ini"));
    EXPECT_TRUE(ini.ReadBool("S", "TWO", false));
    EXPECT_FALSE(ini.ReadBool("S", "ZERO", true));
    EXPECT_TRUE(ini.ReadBool("S", "YES", true));
    EXPECT_FALSE(ini.ReadBool("S", "YES", false));
    EXPECT_TRUE(ini.ReadBool("S", "NEG", false));
}

TEST(IniFile, WritesKeepEveryLineTheyDoNotKnow)
{
    TestFolder folder;
    folder.write("config.ini",
                 "; my notes\n"
                 "[START]\n"
                 "volume = 3\n"
                 "MY_OWN=keep me\n"
                 "\n"
                 "[OTHER]\n"
                 "# a comment\n"
                 "X=1\n");
    IniFile ini(folder.path("config.ini"));
    // The file's lower-case "volume" is kept, but the blanks around the equals sign go: "volume =
    // 3" becomes "volume=5".
    ini.WriteInteger("START", "VOLUME", 5);        // replaced in place, spelling kept
    // The new line goes after the last filled line of [START], ahead of the blank line that
    // separates it from [OTHER].
    ini.WriteInteger("START", "LEFT_MAIN_WINDOW", -20);  // appended to its section
    ini.WriteBool("OPTIONS", "FILE_NAME_RUN", true);   // new section at the end
    // The previous call created [OPTIONS], so this one must find it and add to it, not open a
    // second section of that name.
    ini.WriteString("OPTIONS", "PLAY_TYPE", "RANDOM");
    EXPECT_EQ(folder.read("config.ini"),
              "; my notes\n"
              "[START]\n"
              "volume=5\n"
              "MY_OWN=keep me\n"
              "LEFT_MAIN_WINDOW=-20\n"
              "\n"
              "[OTHER]\n"
              "# a comment\n"
              "X=1\n"
              "[OPTIONS]\n"
              "FILE_NAME_RUN=1\n"
              "PLAY_TYPE=RANDOM\n");
    EXPECT_EQ(ini.ReadInteger("START", "VOLUME", 0), 5);
}

// One row of the writing table: the bytes before, a single WriteString, and the exact bytes
// expected afterwards.
struct WriteCase {
    const char *name;
    QByteArray before;
    QByteArray section, key, value;
    QByteArray after;
};

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, RewritesTheFileByTheProfileRules)
{
    const WriteCase &c = GetParam();
    TestFolder folder;
    folder.write("config.ini", c.before);
    IniFile(folder.path("config.ini")).WriteString(c.section, c.key, c.value);
    EXPECT_EQ(folder.read("config.ini"), c.after);
}

// A write puts the whole file into one form. The first line's end is used for the others, so
// "A=1\n" below "[S]\r\n" becomes "A=1\r\n" although its key was not touched, and a last line
// without an end gets one. A lone CR at the end of the only line counts as a Windows line end. A
// file with no line ends to copy gets LF, and a byte order mark stays in front of the section that
// is added.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    ::testing::Values(
        WriteCase{"no_final_line_end", "[S]\nA=1", "S", "A", "2", "[S]\nA=2\n"},
        WriteCase{"every_line_takes_the_first_lines_end", "[S]\r\nA=1\nB=2\r\n", "S", "B", "3",
                  "[S]\r\nA=1\r\nB=3\r\n"},
        WriteCase{"a_cr_without_lf_ends_the_only_line", "[S]\r", "S", "A", "1", "[S]\r\nA=1\r\n"},
        WriteCase{"new_key_before_the_blank_lines", "[S]\nA=1\n\n\n[T]\n", "S", "B", "2",
                  "[S]\nA=1\nB=2\n\n\n[T]\n"},
        WriteCase{"key_spelling_kept_blanks_dropped", "[s]\n  Key = 1\n", "S", "KEY", "2", "[s]\nKey=2\n"},
        WriteCase{"only_the_first_of_two_sections", "[S]\nA=1\n[S]\nA=1\n", "S", "A", "2",
                  "[S]\nA=2\n[S]\nA=1\n"},
        WriteCase{"empty_file", "", "S", "A", "1", "[S]\nA=1\n"},
        WriteCase{"only_a_byte_order_mark", "\xEF\xBB\xBF", "S", "A", "1", "\xEF\xBB\xBF[S]\nA=1\n"},
        WriteCase{"blank_lines_only", "\n\n", "S", "A", "1", "\n\n[S]\nA=1\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IniFile, SeveralKeysInOneWriteEndAsOneWriteOfEachWould)
{
    const QByteArray before = "; notes\r\n[START]\r\nvolume=3\r\n\r\n[OTHER]\r\nX=1\r\n";
    // The order matters: VOLUME comes twice and the later 6 must win, and the two OPTIONS entries
    // are apart yet must share one new section, in the order given.
    const QList<IniEntry> entries = {
        {"START", "VOLUME", "5"}, {"START", "NEW", "a"},  {"OPTIONS", "PLAY_TYPE", "RANDOM"},
        {"OTHER", "X", "2"},      {"OPTIONS", "B", "1"}, {"START", "VOLUME", "6"},
    };
    TestFolder one, each;
    one.write("config.ini", before);
    each.write("config.ini", before);
    IniFile(one.path("config.ini")).Write(entries);
    IniFile eachFile(each.path("config.ini"));
    for (const IniEntry &e : entries) eachFile.WriteString(e.section, e.key, e.value);
    // Comparing the two files shows that a batch equals single writes; the literal text below also
    // catches a mistake that both ways share.
    EXPECT_EQ(one.read("config.ini"), each.read("config.ini"));
    EXPECT_EQ(one.read("config.ini"),
              "; notes\r\n[START]\r\nvolume=6\r\nNEW=a\r\n\r\n[OTHER]\r\nX=2\r\n"
              "[OPTIONS]\r\nPLAY_TYPE=RANDOM\r\nB=1\r\n");
}

TEST(IniFile, AReadPassReadsTheFileOnceForAllItsKeys)
{
    TestFolder folder;
    folder.write("config.ini", "[S]\nA=1\nB=two\n");
    IniFile ini(folder.path("config.ini"));
    const IniValues pass = ini.Read();
    // The file changes while the pass is still held. The pass must go on answering 1 from the text
    // it read, and B must still be found although the new file lacks it.
    folder.write("config.ini", "[S]\nA=9\n");
    EXPECT_EQ(pass.ReadInteger("S", "A", 0), 1) << "the values of the text read";
    EXPECT_EQ(pass.ReadString("S", "B", "-"), "two");
    EXPECT_EQ(ini.Read().ReadInteger("S", "A", 0), 9) << "a new pass reads the file again";
}

// A settings file is small: one larger than the limit is refused before a
// byte of it is read, the same way as a file that cannot be read, and is
// never rewritten.
TEST(IniFile, AFileLargerThanTheLimitIsRefusedAndNeverRewritten)
{
    TestFolder folder;
    const QByteArray head = "[START]\nVOLUME=6\n";
    // Fills the file to exactly the limit with one long comment line. The 5 taken off are the
    // bytes of "\nK=1\n". K stands at the very end, so reading it proves that the last bytes were
    // read too.
    const QByteArray atLimit = head + QByteArray(IniFile::MaxFileSize - head.size() - 5, ';') + "\nK=1\n";
    ASSERT_EQ(atLimit.size(), IniFile::MaxFileSize);
    folder.write("config.ini", atLimit);
    IniFile ini(folder.path("config.ini"));
    EXPECT_EQ(ini.Read().ReadInteger("START", "K", 0), 1) << "a file at the limit is read whole";

    // One byte over the limit is enough to be refused.
    const QByteArray larger = atLimit + ";";
    folder.write("config.ini", larger);
    try {
        ini.Read();
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_EQ(e.text(), "Cannot read file \"" + folder.path("config.ini") + "\". It is larger than 1 MiB");
    }
    // The file says 6 and the default is 4, so 4 shows that no part of the large file was used.
    EXPECT_EQ(ini.ReadInteger("START", "VOLUME", 4), 4) << "a one-key read gives the default";
    try {
        ini.WriteInteger("START", "VOLUME", 1);
        FAIL() << "the write did not fail";
    } catch (const FileError &e) {
        // A write has to read the old text first. When that fails, the caller gets the error of
        // the write, not the "larger than 1 MiB" text that Read() gives.
        EXPECT_EQ(e.text(), "Unable to write to " + folder.path("config.ini"));
    }
    EXPECT_EQ(folder.read("config.ini"), larger);
}

TEST(IniFile, AFifoIsRefusedNotWaitedOn)
{
    TestFolder folder;
    // Opening a FIFO for reading normally blocks until some process opens it for writing. Nobody
    // does so here, so an IniFile that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.path("config.ini")).constData(), 0600), 0);
    IniFile ini(folder.path("config.ini"));
    try {
        ini.Read();
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.text().endsWith("It is not a regular file")) << e.text().toStdString();
    }
    // The write must refuse it as well, neither waiting on it nor putting a regular file in its
    // place.
    EXPECT_THROW(ini.WriteInteger("START", "VOLUME", 1), FileError);
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(folder.path("config.ini")).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "still the FIFO";
}

TEST(IniFile, WindowsLineEndsStayWindowsLineEnds)
{
    TestFolder folder;
    folder.write("config.ini", "[START]\r\nVOLUME=3\r\n");
    IniFile ini(folder.path("config.ini"));
    ini.WriteInteger("START", "VOLUME", 1);
    // VOLUME is replaced and TOP is added; the added line must take the CRLF of the lines around
    // it.
    ini.WriteInteger("START", "TOP", 2);
    EXPECT_EQ(folder.read("config.ini"), "[START]\r\nVOLUME=1\r\nTOP=2\r\n");
}

// If the mark were read as part of the first line, that line would not be recognised as [START]:
// the read would give its default 9, and the write would add a second [START] at the end.
TEST(IniFile, AByteOrderMarkIsNoPartOfTheFirstSectionAndStays)
{
    TestFolder folder;
    folder.write("config.ini", "\xEF\xBB\xBF[START]\r\nVOLUME=3\r\n");
    IniFile ini(folder.path("config.ini"));
    EXPECT_EQ(ini.ReadInteger("START", "VOLUME", 9), 3) << "the first section is read";
    ini.WriteInteger("START", "VOLUME", 1);
    EXPECT_EQ(folder.read("config.ini"), "\xEF\xBB\xBF[START]\r\nVOLUME=1\r\n") << "no second [START]";
}

TEST(IniFile, AWriteCreatesAMissingFileAndLeavesNothingBeside)
{
    TestFolder folder;
    IniFile ini(folder.path("config.ini"));
    ini.WriteBool("START", "A", false);
    EXPECT_EQ(folder.read("config.ini"), "[START]\nA=0\n");
    QDir dir(folder.dir());
    // The name list must hold config.ini alone, so a helper file left over from the write would
    // show up here.
    EXPECT_EQ(dir.entryList(QDir::Files), QStringList{"config.ini"});
}

TEST(IniFile, AFileThatCannotBeReadIsNeverRewritten)
{
    TestFolder folder;
    // A folder in place of the file: it exists, but cannot be read as one.
    QDir().mkpath(folder.path("config.ini"));
    IniFile ini(folder.path("config.ini"));
    // A one-key read hides the failure behind its default, while the write below must report it:
    // rewriting from a text that could not be read would lose the settings.
    EXPECT_EQ(ini.ReadInteger("START", "VOLUME", 4), 4);
    EXPECT_THROW(ini.WriteInteger("START", "VOLUME", 1), FileError);
    EXPECT_TRUE(QFileInfo(folder.path("config.ini")).isDir());
}

TEST(IniFile, ARefusedWriteNamesTheFullPathAndKeepsTheFile)
{
    TestFolder folder;
    folder.write("config.ini", "[START]\nVOLUME=3\n");
    // A folder standing where the new file would be renamed to refuses the write,
    // whoever runs the test.
    QDir().mkpath(folder.path("blocked/config.ini"));
    IniFile blocked(folder.path("blocked/config.ini"));
    try {
        blocked.WriteInteger("START", "VOLUME", 1);
        FAIL() << "the write did not fail";
    } catch (const FileError &e) {
        EXPECT_EQ(e.text(), "Unable to write to " + folder.path("blocked/config.ini"));
    }
    // A missing folder is an error; the write does not create it.
    IniFile missingFolder(folder.path("nowhere/config.ini"));
    EXPECT_THROW(missingFolder.WriteInteger("START", "VOLUME", 1), FileError);
    EXPECT_EQ(folder.read("config.ini"), "[START]\nVOLUME=3\n");
}

// Runs `write` in a child process as a user who may write `file` but not
// make files in its folder (set up by the caller); true when it succeeded.
bool WritesAsOwnerOfFileOnly(const QString &file, const std::function<bool()> &write)
{
    const QByteArray fileName = QFile::encodeName(file);
    // A user change cannot be taken back, so it is made in a child. The exit code carries the
    // result: 0 for written, 1 for refused, 3 for a failed set-up. The child leaves through _exit,
    // which skips the exit handlers and stream buffers it inherited from the test program.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0) {
            // Root may write anywhere: the child becomes an ordinary user.
            constexpr uid_t Nobody = 65534;
            // The order is fixed: chown and setgid need root rights, which setuid gives away, so
            // setuid comes last. The file goes to the new user while its folder keeps its owner.
            if (::chown(fileName.constData(), Nobody, Nobody) != 0 || ::setgid(Nobody) != 0 ||
                ::setuid(Nobody) != 0)
                ::_exit(3);
        }
        ::_exit(write() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    // Code 3 is told apart from a refused write, so a set-up problem does not look like a fault in
    // the writing.
    EXPECT_NE(WEXITSTATUS(status), 3) << "could not become another user";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A disk that takes the first bytes of a file and refuses the rest, as a
// full one does: a child process whose files may not grow past `bytes`.
bool WritesWithRoomFor(rlim_t bytes, const std::function<bool()> &write)
{
    // The limit applies to the whole process, and an ordinary process cannot raise a lowered hard
    // limit again. Set in a child, it leaves the other tests alone.
    const pid_t child = ::fork();
    if (child == 0) {
        // Without this, the default action of SIGXFSZ would kill the child at the limit. Ignored,
        // the write call returns an error that the code under test has to handle.
        std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
        const rlimit limit{bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        ::_exit(write() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 3);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(IniFile, AWriteTheDiskRefusesKeepsTheOldFileWhole)
{
    // The old text is 24 bytes and fits under the limit of 64 used below. The new one does not:
    // 225 bytes through ReplaceFile, 230 through IniFile. The failure thus comes in the middle of
    // writing, after some bytes were accepted.
    const QByteArray old = "[START]\nVOLUME=3\nSKIN=2\n";
    const QByteArray longer = "[START]\nVOLUME=6\nSKIN=2\n" + QByteArray(200, 'x') + "\n";
    // Brings both ways of writing to one form, true for success, so that the same checks run on
    // the low-level replace and on the class above it.
    struct Writer {
        const char *name;
        std::function<bool(const QString &)> write;
    };
    const Writer writers[] = {
        {"ReplaceFile", [&](const QString &file) { return ReplaceFile(file, longer, nullptr); }},
        {"IniFile", [&](const QString &file) {
             // The child can hand back only an exit code, so the exception is turned into false
             // before it leaves the lambda.
             try {
                 IniFile(file).WriteString("START", "NOTE", QByteArray(200, 'x'));
                 return true;
             } catch (const FileError &) {
                 return false;
             }
         }},
    };
    for (const Writer &writer : writers) {
        SCOPED_TRACE(writer.name);
        TestFolder folder;
        folder.write("config.ini", old);
        EXPECT_FALSE(WritesWithRoomFor(64, [&] { return writer.write(folder.path("config.ini")); }))
            << "the write says it failed";
        EXPECT_EQ(folder.read("config.ini"), old);
        // Hidden files are listed too, as a temporary file may have a name that begins with a dot.
        EXPECT_EQ(QDir(folder.dir()).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"})
            << "nothing is left beside it";
    }
}

// Replacing a file by renaming a new one over it needs write permission on the folder. Here only
// the file itself may be written, so the new text has to go into the existing file.
TEST(IniFile, AFileTheUserMayWriteInAFolderTheUserMayNotIsWrittenInPlace)
{
    TestFolder folder;
    QDir().mkpath(folder.path("shared"));
    folder.write("shared/config.ini", "[START]\nVOLUME=3\n");
    // The others may pass through the test's folders, but not make files in "shared".
    for (const QString &dir : {folder.path(""), folder.path("shared")})
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                       QFileDevice::ExeGroup);
    QFile::setPermissions(folder.path("shared/config.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                QFileDevice::ReadOther | QFileDevice::ReadGroup);
    // For root, the child becomes another user, whom the permissions above already keep from
    // making files in "shared". Any other user owns the folder and stays its owner in the child,
    // so the owner's write permission must go as well.
    if (::geteuid() != 0) QFile::setPermissions(folder.path("shared"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    const bool written = WritesAsOwnerOfFileOnly(folder.path("shared/config.ini"), [&] {
        try {
            IniFile(folder.path("shared/config.ini")).WriteInteger("START", "VOLUME", 6);
            return true;
        } catch (const FileError &) {
            return false;
        }
    });
    // Gives the owner write permission back, as nothing inside the folder could be deleted without
    // it.
    QFile::setPermissions(folder.path("shared"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(written);
    EXPECT_EQ(folder.read("shared/config.ini"), "[START]\nVOLUME=6\n");
    // The attempt must not leave a temporary file behind, hidden or not.
    EXPECT_EQ(QDir(folder.path("shared")).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});
}

}  // namespace
