// The sleep timer on a fake clock and a fake power switch, and the file-type
// association written under temporary XDG folders and read back by the
// desktop's own tools.
#include "platform/Errors.h"
#include "app/Language.h"
#include "platform/DesktopAssociation.h"
#include "PlayerFixture.h"
#include "system/FileAssociation.h"
#include "system/SleepTimer.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

// ---- Sleep timer

class Sleep : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.startStill();  // the test drives every tick
    }
    // The last-second test arrives here with the window already closed and Shutdown already called
    // once, so the close is skipped in that case and Shutdown has to bear a second call.
    void TearDown() override
    {
        if (f.player->mainWindow && !f.player->Closed()) f.mainWindow().close();
        f.player->Shutdown();
    }
    // One frame tick, the clock `seconds` on from where it stood.
    void TickAfter(int seconds)
    {
        // The fake clock moves only here, so TickAfter(0) is a further frame within the same
        // second: titles are redrawn from the current count, but nothing is counted down.
        f.clock.Now = f.clock.Now.addSecs(seconds);
        FrameTick(*f.player);
    }
    QStringList Titles()
    {
        // The order main, playlist, video has to match the one in TitlesWith, since the two lists
        // are compared entry by entry.
        return {f.mainWindow().windowTitle(), f.playlistWindow().windowTitle(), f.videoWindow().windowTitle()};
    }
    QStringList TitlesWith(const QString &left)
    {
        // The captions are read at the moment of the call, so after a language change the expected
        // titles are already in the new language.
        const InterfaceTexts &t = f.state().Texts;
        return {"velmot" + left, t[Text::PlaylistCaption] + left, t[Text::VideoCaption] + left};
    }
    PlayerState &s() { return f.state(); }

    PlayerFixture f;
};

TEST_F(Sleep, APressStartsHalfAnHourCountedDownInTheTitles)
{
    EXPECT_FALSE(s().SleepActive) << "off at every start";
    ExtendSleepTimer(*f.player);
    EXPECT_TRUE(s().SleepActive);
    EXPECT_EQ(Titles(), TitlesWith("")) << "the titles change on the next tick";
    TickAfter(0);
    EXPECT_EQ(Titles(), TitlesWith(" 30.0"));
    EXPECT_EQ(s().SleepSeconds, 1800) << "the clock's second has not changed";
    // This tick writes the title from 1800 and only then takes the count to 1799, so the new
    // value, 29 minutes and 59 seconds, appears as " 29.59" one tick later.
    TickAfter(1);
    EXPECT_EQ(Titles(), TitlesWith(" 30.0")) << "a tick shows the time before its own step";
    EXPECT_EQ(s().SleepSeconds, 1799);
    TickAfter(0);
    EXPECT_EQ(Titles(), TitlesWith(" 29.59"));
    // Many ticks within one second count once; so does a jump of the clock.
    for (int i = 0; i < 40; ++i) TickAfter(0);
    // A jump of an hour and five seconds takes off one second, not 3605: the timer notices that
    // the clock's second differs from the last one seen, not by how much.
    TickAfter(3605);
    EXPECT_EQ(s().SleepSeconds, 1798);
    // Sixty seconds on, the clock shows the same second of the minute, so the timer sees no change
    // and the count stays at 1798.
    TickAfter(60);
    EXPECT_EQ(s().SleepSeconds, 1798) << "the same second a minute later is no change";
}

TEST_F(Sleep, PressesAddHalfAnHourUpToThreeHours)
{
    struct Case {
        int32_t before, after;
    };
    // Each press adds 1800 and the sum is capped at 10800. From 9000 it lands exactly on the cap,
    // from 8999 it stays one below at 10799, and from 10000 the sum of 11800 is cut back to 10800.
    for (const Case c : {Case{0, 1800}, Case{9000, 10800}, Case{8999, 10799}, Case{10000, 10800}, Case{10800, 10800}}) {
        s().SleepSeconds = c.before;
        ExtendSleepTimer(*f.player);
        EXPECT_EQ(s().SleepSeconds, c.after) << "from " << c.before;
    }
    // 65 seconds is one minute and five seconds, shown as " 1.5": the seconds after the point have
    // no leading zero and are not a decimal fraction. The clock stands still for this tick, so the
    // value set here is the one shown.
    s().SleepSeconds = 65;
    TickAfter(0);
    EXPECT_EQ(Titles(), TitlesWith(" 1.5"));
    s().SleepSeconds = 10800;
    TickAfter(0);
    EXPECT_EQ(Titles(), TitlesWith(" 180.0"));
}

TEST_F(Sleep, CancellingGivesTheTitlesBackRunningOrNot)
{
    // Cancelling with no timer running must leave the plain titles as they are.
    CancelSleepTimer(*f.player);
    EXPECT_EQ(Titles(), TitlesWith(""));
    ExtendSleepTimer(*f.player);
    TickAfter(1);
    // Makes sure the countdown really is in the titles; otherwise the check after the cancel would
    // pass without anything having been restored.
    ASSERT_NE(Titles(), TitlesWith(""));
    CancelSleepTimer(*f.player);
    EXPECT_FALSE(s().SleepActive);
    EXPECT_EQ(s().SleepSeconds, 0);
    EXPECT_EQ(Titles(), TitlesWith(""));
    TickAfter(1);
    EXPECT_EQ(Titles(), TitlesWith("")) << "no countdown after a cancel";
}

TEST_F(Sleep, ALanguageChangeGivesWayToTheCountdownOnTheNextTick)
{
    ExtendSleepTimer(*f.player);
    TickAfter(0);
    // The language change writes the plain caption over the countdown, and the next tick puts the
    // countdown back. The clock does not move, so the time is still the full 30 minutes.
    SelectNextLanguage(*f.player);
    EXPECT_EQ(f.playlistWindow().windowTitle(), s().Texts[Text::PlaylistCaption]);
    TickAfter(0);
    EXPECT_EQ(Titles(), TitlesWith(" 30.0")) << "in the new language's words";
}

TEST_F(Sleep, TheLastSecondSwitchesOffAndClosesThePlayerSavingEverything)
{
    AddTrack(*f.player, "/music/a.mp3");
    ExtendSleepTimer(*f.player);
    // From 2, the first tick counts to 1, the second only shows " 0.1" because the clock stands
    // still, and the third counts to 0. Reaching 0 is what sends the request and closes the
    // player.
    s().SleepSeconds = 2;
    TickAfter(1);
    EXPECT_EQ(f.power.Requests, 0);
    TickAfter(0);
    EXPECT_EQ(Titles(), TitlesWith(" 0.1")) << "the last title";
    EXPECT_EQ(f.power.Requests, 0);
    f.power.Accepts = false;  // refused or not, the player closes
    QByteArray listAtRequest;
    // Reads the playlist file at the very moment of the request. A read after the tick could not
    // tell whether the list was saved before the request or only while closing.
    f.power.WhenAsked = [&] { listAtRequest = f.folder.read("playlist.velmot"); };
    // The capture covers just the tick that reaches zero, and the text is compared whole, so any
    // other output on standard error during that tick fails the test too.
    testing::internal::CaptureStderr();
    TickAfter(1);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.power.Requests, 1);
    EXPECT_EQ(listAtRequest, "/music/a.mp3\r\n") << "saved before the switch-off is asked for";
    EXPECT_EQ(told, "velmot: the system did not switch off: it refused or did not answer the request.\n");
    EXPECT_TRUE(f.mainWindow().IsClosed());
    // The count is now 0 and must stay there: a further tick shows " 0.0", does not go negative
    // and sends no second request.
    TickAfter(1);
    EXPECT_EQ(Titles(), TitlesWith(" 0.0")) << "a tick before the end counts no further";
    EXPECT_EQ(f.power.Requests, 1);
    EXPECT_EQ(f.folder.read("playlist.velmot"), "/music/a.mp3\r\n");
    f.player->Shutdown();
    EXPECT_TRUE(f.folder.read("config.ini").contains("VOLUME=4")) << "the settings are written";
    EXPECT_TRUE(f.boxes.Errors.isEmpty());
}

// ---- File-type association

// Temporary XDG folders for the test and the desktop tools it runs.
class Association : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TearDown puts these back by position, so the order here and the indexes there must
        // change together.
        saved_ = {qgetenv("HOME"), qgetenv("XDG_DATA_HOME"), qgetenv("XDG_CONFIG_HOME")};
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
        // The player starts only after the variables are set, so it and every tool started later
        // inherit the temporary folders. TearDown goes the other way round and stops the player
        // before restoring them.
        f.startStill();  // the test drives every tick
    }
    void TearDown() override
    {
        f.stop();
        qputenv("HOME", saved_[0]);
        qputenv("XDG_DATA_HOME", saved_[1]);
        qputenv("XDG_CONFIG_HOME", saved_[2]);
    }
    // The "/data/" and "/config/" parts repeat the values SetUp gives to XDG_DATA_HOME and
    // XDG_CONFIG_HOME; a change to one needs the other.
    QString DataFile(const QString &name) { return home.path() + "/data/" + name; }
    QString ConfigFile(const QString &name) { return home.path() + "/config/" + name; }
    static QByteArray Read(const QString &fileName)
    {
        QFile file(fileName);
        // The marker keeps a file that does not exist apart from one that is empty, and lets a
        // test assert that a file was never written.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static void Write(const QString &fileName, const QByteArray &data)
    {
        // The temporary folder starts out empty, so the parent folders have to be made before the
        // file can be opened.
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // A desktop tool's answer, first line.
    static QString Ask(const QString &program, const QStringList &args)
    {
        QProcess tool;
        tool.start(program, args);
        // A tool that cannot be started or takes over 30 seconds gives this marker, not an empty
        // string. That matters for desktop-file-validate, where empty output means success: a
        // missing tool must fail the test. Otherwise all of standard output comes back, trimmed at
        // both ends, and the gio checks do look past its first line.
        if (!tool.waitForFinished(30000)) return QStringLiteral("<no answer>");
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }
    void Choose(const QByteArray &extension)
    {
        f.state().AssocIndex = int32_t(f.state().Extensions.indexOf(extension));
        // indexOf gives -1 for an extension not in the list. The assertion ends only this helper,
        // so the calling test still runs on after the failure.
        ASSERT_GE(f.state().AssocIndex, 0) << extension.constData();
    }
    PlayerState &s() { return f.state(); }

    // Declared before the player fixture, and members are destroyed in reverse order, so the
    // folder is removed only after the fixture is gone.
    QTemporaryDir home;
    PlayerFixture f;

private:
    QList<QByteArray> saved_;
};

TEST_F(Association, TheSelectorGoesRoundTheSupportedExtensions)
{
    const auto shown = [&] { return s().Extensions[s().AssocIndex]; };
    EXPECT_EQ(shown(), ".velmot");
    // Two steps right from index 0 reach .mp3 at index 2. The three steps left that follow go
    // through 1 and 0 and wrap to the last entry, and one more step right wraps to the first
    // again.
    SelectNextExtension(*f.player);
    SelectNextExtension(*f.player);
    EXPECT_EQ(shown(), ".mp3");
    SelectPreviousExtension(*f.player);
    SelectPreviousExtension(*f.player);
    SelectPreviousExtension(*f.player);
    EXPECT_EQ(shown(), ".xspf") << "left of the first is the last";
    SelectNextExtension(*f.player);
    EXPECT_EQ(shown(), ".velmot");

    s().Extensions = {".mkv"};
    s().AssocIndex = 0;
    SelectNextExtension(*f.player);
    SelectPreviousExtension(*f.player);
    EXPECT_EQ(s().AssocIndex, 0) << "one extension stays";

    // With an empty list there is no length to wrap by and no entry to read, so the index has to
    // stay at 0 and the lambda above must not be called from here on.
    s().Extensions.clear();
    SelectNextExtension(*f.player);
    SelectPreviousExtension(*f.player);
    EXPECT_EQ(s().AssocIndex, 0) << "none: nothing moves";
    AssociateExtension(*f.player);
    EXPECT_TRUE(f.boxes.Questions.isEmpty()) << "and the button does nothing";
}

TEST_F(Association, AKnownTypeGetsVelmotAsItsOpenerAndTheDesktopSaysSo)
{
    Choose(".mkv");
    AssociateExtension(*f.player);
    const InterfaceTexts &t = s().Texts;
    EXPECT_EQ(f.boxes.Questions, QStringList{t[Text::AssociateQuestion] + ".mkv " + t[Text::AssociateQuestionEnd]});
    EXPECT_EQ(f.boxes.Messages, QStringList{".mkv " + t[Text::AssociateDone]});

    const QByteArray entry = Read(DataFile("applications/velmot-opener.desktop"));
    // The line ends on both sides make this a match of the whole line, so the entry lists this one
    // type and no other.
    EXPECT_TRUE(entry.contains("\nMimeType=video/x-matroska;\n")) << entry.constData();
    // The running program here is the test program itself. The bare Exec form expected below holds
    // only while its path has no character that needs quoting or doubling, such as a blank or a
    // percent sign.
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    EXPECT_TRUE(entry.contains("\nExec=" + program + " %F\n")) << "a plain path goes bare";
    EXPECT_TRUE(entry.contains("\nTryExec=" + program + "\n")) << "ignored once the program is gone";
    EXPECT_TRUE(entry.contains("\nNoDisplay=true\n")) << "the menu has the program's own entry";
    EXPECT_TRUE(entry.contains("\nCategories=AudioVideo;Audio;Video;Player;\n"));
    EXPECT_TRUE(entry.contains("\nIcon=velmot\n")) << "its data apart from it: installed, its icon in the theme";
    EXPECT_EQ(Read(ConfigFile("mimeapps.list")), "[Default Applications]\nvideo/x-matroska=velmot-opener.desktop;\n");
    EXPECT_EQ(Ask("xdg-mime", {"query", "default", "video/x-matroska"}), "velmot-opener.desktop");
    // The expected phrases are gio's English messages with their curly quotes, so the check
    // depends on the language the tests run in.
    const QString gio = Ask("gio", {"mime", "video/x-matroska"});
    EXPECT_TRUE(gio.contains("Default application for “video/x-matroska”: velmot-opener.desktop")) << gio.toStdString();
    EXPECT_TRUE(gio.contains("Registered applications:\n\tvelmot-opener.desktop")) << gio.toStdString();
    EXPECT_EQ(Ask("desktop-file-validate", {DataFile("applications/velmot-opener.desktop")}), "")
        << "a valid desktop entry";
}

TEST_F(Association, WhatElseTheDesktopHasStays)
{
    const QByteArray others = "# the user's own note\n"
                              "[Added Associations]\n"
                              "audio/mpeg=other.desktop;\n"
                              "\n"
                              "[Default Applications]\n"
                              "text/plain=editor.desktop;\n"
                              "audio/mpeg=other-player.desktop;\n"
                              "image/png=viewer.desktop;\n";
    Write(ConfigFile("mimeapps.list"), others);
    Choose(".mkv");
    AssociateExtension(*f.player);
    Choose(".mp3");
    AssociateExtension(*f.player);
    // The two types take different routes. Matroska had no line, so one is inserted right under
    // the section header; audio/mpeg had one, which is replaced where it stands. The audio/mpeg
    // line under [Added Associations] stays, because only the default section is edited.
    EXPECT_EQ(Read(ConfigFile("mimeapps.list")),
              "# the user's own note\n"
              "[Added Associations]\n"
              "audio/mpeg=other.desktop;\n"
              "\n"
              "[Default Applications]\n"
              "video/x-matroska=velmot-opener.desktop;\n"
              "text/plain=editor.desktop;\n"
              "audio/mpeg=velmot-opener.desktop;\n"
              "image/png=viewer.desktop;\n");
    const QByteArray entry = Read(DataFile("applications/velmot-opener.desktop"));
    // The second association adds its type to the entry written by the first. Overwriting the list
    // would leave .mkv with a default application that no longer claims its type.
    EXPECT_TRUE(entry.contains("\nMimeType=video/x-matroska;audio/mpeg;\n")) << entry.constData();
    EXPECT_EQ(Ask("xdg-mime", {"query", "default", "audio/mpeg"}), "velmot-opener.desktop");
}

TEST_F(Association, AnUnknownExtensionGetsATypeOfItsOwn)
{
    Choose(".velmot");
    AssociateExtension(*f.player);
    ASSERT_TRUE(f.boxes.Errors.isEmpty()) << f.boxes.Errors.join('\n').toStdString();
    // Both the file name and the type are built from the extension without its dot, which is why
    // "velmot" appears twice in each.
    const QByteArray package = Read(DataFile("mime/packages/velmot-velmot.xml"));
    EXPECT_TRUE(package.contains("<mime-type type=\"application/x-velmot-velmot\">"));
    EXPECT_TRUE(package.contains("<glob pattern=\"*.velmot\"/>"));
    // The globs2 file is generated by update-mime-database from the packages folder, so finding
    // the pattern there shows that the tool ran after the package was written.
    EXPECT_TRUE(Read(DataFile("mime/globs2")).contains("application/x-velmot-velmot:*.velmot"))
        << "the MIME database was brought up to date";
    EXPECT_EQ(Ask("xdg-mime", {"query", "default", "application/x-velmot-velmot"}), "velmot-opener.desktop");
}

// The installed program's own entry, with every type it opens, is not
// hidden by the one the association writes, and stays the menu's.
TEST_F(Association, TheInstalledEntryKeepsItsTypes)
{
    const QByteArray savedDirs = qgetenv("XDG_DATA_DIRS");
    // The system's folder after it, for the MIME database.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home.path() + "/system") + ":/usr/share");
    Write(home.path() + "/system/applications/velmot.desktop",
          "[Desktop Entry]\nType=Application\nName=velmot\nExec=" + QFile::encodeName(QCoreApplication::applicationFilePath()) + " %F\n"
          "MimeType=audio/mpeg;video/x-matroska;audio/flac;\n");
    // This builds the cache through which gio finds the applications for a type; without it the
    // entry just written would not be listed. The answer itself is not needed.
    Ask("update-desktop-database", {home.path() + "/system/applications"});  // as the package's trigger does
    Choose(".mkv");
    AssociateExtension(*f.player);
    const QString flac = Ask("gio", {"mime", "audio/flac"});
    const QString mkv = Ask("gio", {"mime", "video/x-matroska"});
    // Restored after the last tool has run and before the checks, which then work on the saved
    // answers alone.
    qputenv("XDG_DATA_DIRS", savedDirs);
    EXPECT_TRUE(flac.contains("\tvelmot.desktop")) << "a type only the installed entry lists:\n" << flac.toStdString() << "\n" << mkv.toStdString();
    EXPECT_TRUE(mkv.contains("Default application for “video/x-matroska”: velmot-opener.desktop")) << mkv.toStdString();
    EXPECT_TRUE(mkv.contains("\tvelmot.desktop")) << mkv.toStdString();
    // An entry of the same name in the user's data folder would take precedence over the installed
    // one and hide its other types, such as audio/flac. The association therefore writes under a
    // name of its own.
    EXPECT_EQ(Read(DataFile("applications/velmot.desktop")), "<missing>");
}

TEST_F(Association, CancellingWritesNothing)
{
    f.boxes.Answer = false;
    Choose(".mkv");
    AssociateExtension(*f.player);
    EXPECT_EQ(f.boxes.Questions.size(), 1);
    EXPECT_TRUE(f.boxes.Messages.isEmpty());
    // Not even the folder may be there, so nothing is created before the user has agreed.
    EXPECT_FALSE(QFileInfo::exists(DataFile("applications")));
    EXPECT_FALSE(QFileInfo::exists(ConfigFile("mimeapps.list")));
}

TEST_F(Association, AnExtensionThatCouldChooseWhereFilesGoIsRefused)
{
    // The extension becomes part of a file name under mime/packages, so the first of these could
    // lead out of that folder. The second contains a blank, and the third has nothing after its
    // dot.
    for (const QByteArray &hostile : {QByteArray(".x/../../evil"), QByteArray(".a b"), QByteArray(".")}) {
        s().Extensions = {hostile};
        s().AssocIndex = 0;
        try {
            AssociateExtension(*f.player);
            // A failure that does not end the test, so the remaining extensions are still tried.
            ADD_FAILURE() << "accepted " << hostile.constData();
        } catch (const VelmotError &e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(hostile))) << e.text().toStdString();
        }
    }
    EXPECT_TRUE(f.boxes.Questions.isEmpty()) << "refused before asking";
    // The whole temporary home must be empty, which also requires that starting the player leaves
    // nothing in it.
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << "nothing written";
}

TEST_F(Association, AFileThatCannotBeWrittenEndsTheCommandNamingIt)
{
    // A folder in the file's place makes the write fail whatever rights the tests run with; a
    // read-only file would not stop a privileged user.
    QDir().mkpath(ConfigFile("mimeapps.list"));  // a folder where the list should be
    Choose(".mkv");
    try {
        AssociateExtension(*f.player);
        ADD_FAILURE() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.text().contains(ConfigFile("mimeapps.list"))) << e.text().toStdString();
    }
    EXPECT_TRUE(f.boxes.Messages.isEmpty()) << "no completion";
    // The desktop entry is written before the list of defaults and is not taken back when the
    // second write fails.
    EXPECT_TRUE(Read(DataFile("applications/velmot-opener.desktop")).contains("video/x-matroska"))
        << "what was written before stays";
}

TEST(DesktopEntry, AnyProgramPathStillStartsTheProgram)
{
    struct Case {
        QString program, exec;
    };
    // Two rules work independently. A percent sign is doubled, with or without quotes, because a
    // single one starts a field code such as %F. A blank, quote, semicolon, dollar, backquote or
    // backslash puts the whole path in double quotes, and inside them the double quote, dollar,
    // backquote and backslash also get a backslash. "/opt/100% sure/velmot" needs both rules. The
    // %F stays outside the quotes so that it is still expanded.
    const Case cases[] = {
        {"/usr/bin/velmot", R"(/usr/bin/velmot %F)"},
        {"/opt/velmot-1.0/bin/velmot", R"(/opt/velmot-1.0/bin/velmot %F)"},
        {"/opt/100%/velmot", R"(/opt/100%%/velmot %F)"},
        {"/opt/it's/velmot", R"("/opt/it's/velmot" %F)"},
        {"/opt/a;b/velmot", R"("/opt/a;b/velmot" %F)"},
        {"/opt/my player/velmot", R"("/opt/my player/velmot" %F)"},
        {R"(/opt/"q"/velmot)", R"("/opt/\"q\"/velmot" %F)"},
        {"/opt/$HOME/`x`/velmot", R"("/opt/\$HOME/\`x\`/velmot" %F)"},
        {"/opt/100% sure/velmot", R"("/opt/100%% sure/velmot" %F)"},
        {R"(/opt/back\slash/velmot)", R"("/opt/back\\slash/velmot" %F)"},
    };
    for (const Case &c : cases) EXPECT_EQ(DesktopExecLine(c.program), c.exec) << c.program.toStdString();
}

TEST(DesktopEntry, TheDefaultLineIsSetWhateverShapeTheListHas)
{
    struct Case {
        const char *name;
        QByteArray before, after;
    };
    // An existing line for the type is replaced in whichever default section holds it, and two
    // such lines become one. Without one, a line is added under the header, or a new section at
    // the end, set off by a blank line if there is text before it. Line ends, odd header spacing
    // and bytes that are not valid UTF-8 must come through unchanged, so the list cannot be passed
    // through a decoded string.
    const Case cases[] = {
        {"empty", "", "[Default Applications]\nvideo/x-matroska=velmot.desktop;\n"},
        {"no line end at the end", "[Added Associations]\na/b=x.desktop;",
         "[Added Associations]\na/b=x.desktop;\n\n[Default Applications]\nvideo/x-matroska=velmot.desktop;\n"},
        {"CRLF, kept", "[Default Applications]\r\nvideo/x-matroska=other.desktop;\r\n",
         "[Default Applications]\r\nvideo/x-matroska=velmot.desktop;\r\n"},
        {"a header with blanks", "[Default Applications]  \nvideo/x-matroska = other.desktop;\n",
         "[Default Applications]  \nvideo/x-matroska=velmot.desktop;\n"},
        {"two sections", "[Default Applications]\ntext/plain=e.desktop;\n[Other]\nx=y\n[Default Applications]\n"
                         "video/x-matroska=other.desktop;\n",
         "[Default Applications]\ntext/plain=e.desktop;\n[Other]\nx=y\n[Default Applications]\n"
         "video/x-matroska=velmot.desktop;\n"},
        {"named twice", "[Default Applications]\nvideo/x-matroska=a.desktop;\nvideo/x-matroska=b.desktop;\n",
         "[Default Applications]\nvideo/x-matroska=velmot.desktop;\n"},
        {"bytes that are not UTF-8", "# caf\xE9\n[Default Applications]\n",
         "# caf\xE9\n[Default Applications]\nvideo/x-matroska=velmot.desktop;\n"},
        {"the type elsewhere only", "[Added Associations]\nvideo/x-matroska=other.desktop;\n[Default Applications]\n",
         "[Added Associations]\nvideo/x-matroska=other.desktop;\n[Default Applications]\n"
         "video/x-matroska=velmot.desktop;\n"},
    };
    // The comparison is byte for byte, so a changed line end or a lost blank counts as a failure;
    // the name tells which shape caused it.
    for (const Case &c : cases)
        EXPECT_EQ(WithDefaultApplication(c.before, "video/x-matroska", "velmot.desktop"), c.after) << c.name;
}

TEST(DesktopEntry, APlayersTypeIsChosenWhereSeveralMatch)
{
    EXPECT_EQ(KnownMimeType(".ts"), "video/mp2t") << "not the translation files";
    EXPECT_EQ(KnownMimeType(".mkv"), "video/x-matroska");
    // The empty result means that no type is known. The .velmot test above shows what an extension
    // without one gets: a type made from its own name.
    EXPECT_EQ(KnownMimeType(".nosuchextension"), "");
}

TEST(DesktopEntry, OnlyPlainExtensionsAreSafe)
{
    // After one leading dot come ASCII letters of either case, digits, hyphen, plus or underscore,
    // and at least one of them.
    for (const char *ok : {".mkv", ".mp3", ".tar-gz", ".c++", ".my_ext", ".MKV"}) EXPECT_TRUE(IsSafeExtension(ok)) << ok;
    // The line end in ".mkv\n" catches a pattern that ends in a plain dollar sign, which also
    // matches just before a final line end. A second dot is refused wherever it stands, so "..mkv"
    // fails as "./.." does.
    for (const char *bad : {"", ".", "mkv", ".mk/v", "./..", ".a b", ".mkv\n", ".ä", "..mkv"})
        EXPECT_FALSE(IsSafeExtension(QString::fromUtf8(bad))) << bad;
}

}  // namespace
