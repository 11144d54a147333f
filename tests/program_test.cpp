// The real program, copied with its res/ to a fresh folder, started on the
// display and ended the way a desktop ends it.
#include "MediaFiles.h"
#include "ProgramCopy.h"
#include "StationServer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <functional>

namespace {

class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"))
            << "needs a display: run it through scripts/test, which starts Xvfb";
    }

    // Starts the program from another folder, lets it come up, and sends `signal`.
    int runAndSignal(int signal, const QStringList &args = {})
    {
        QProcess process;
        folder.prepare(process);
        process.setArguments(args);
        process.start();
        if (!process.waitForStarted(5000)) return -100;
        process.waitForFinished(1500);  // comes up, or ends at once on a start-up error
        QElapsedTimer answered;
        answered.start();
        if (process.state() == QProcess::Running) ::kill(pid_t(process.processId()), signal);
        if (!process.waitForFinished(10000)) {
            process.kill();
            return -200;
        }
        endedAfterMs = answered.elapsed();
        output = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -300;
    }

    // The OpenGL implementation mapped into a running process, one name each:
    // Mesa's GLX driver, its rasteriser and LLVM. With `dispatcher`, also the
    // small libGL.so.1 of the GL vendor dispatch, which libmpv links.
    static QStringList GlLibraries(qint64 pid, bool dispatcher)
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("(maps unreadable)")};
        QStringList found;
        for (const QByteArray &line : maps.readAll().split('\n')) {
            const QByteArray file = line.mid(line.lastIndexOf('/') + 1);
            if ((dispatcher && file.startsWith("libGL.so")) || file.startsWith("libLLVM") || file.startsWith("libGLX_mesa") ||
                file.endsWith("_dri.so")) {
                if (!found.contains(QString::fromUtf8(file))) found << QString::fromUtf8(file);
            }
        }
        return found;
    }

    // Starts the program on `args`, lets it run for `ms` and gives the GL
    // libraries it then holds; ends it the way a desktop does.
    QStringList GlLibrariesAfter(int ms, const QStringList &args, bool dispatcher)
    {
        QProcess process;
        process.setWorkingDirectory(QDir::rootPath());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        process.setProcessEnvironment(env);
        process.start(folder.path("velmot"), args);
        if (!process.waitForStarted(5000)) return {QStringLiteral("(did not start)")};
        process.waitForFinished(ms);
        if (process.state() != QProcess::Running) return {QStringLiteral("(ended early)")};
        const QStringList found = GlLibraries(process.processId(), dispatcher);
        ::kill(pid_t(process.processId()), SIGTERM);
        if (!process.waitForFinished(10000)) process.kill();
        output = process.readAllStandardError();
        return found;
    }

    ProgramCopy folder;
    QByteArray output;
    qint64 endedAfterMs = 0;  // from the signal to the program's end
};

TEST_F(Program, SigtermSavesTheSettingsAndThePlaylistExactly)
{
    folder.write("config.ini",
                 "[START]\r\n"
                 "START_VELMOT=41\r\n"
                 "MAIN_WINDOW_VISIBLE=1\r\n"
                 "PLAYLIST_VISIBLE=1\r\n"
                 "LEFT_MAIN_WINDOW=200\r\n"
                 "TOP_MAIN_WINDOW=150\r\n"
                 "LEFT_PLAYLIST_WINDOW=210\r\n"
                 "TOP_PLAYLIST_WINDOW=400\r\n"
                 "WIDTH_PLAYLIST_WINDOW=500\r\n"
                 "HEIGHT_PLAYLIST_WINDOW=300\r\n"
                 "; the user's own note\r\n"
                 "[OPTIONS]\r\n"
                 "PLAYLIST_WINDOW_COLOR=0xFF0000\r\n"
                 "PLAY_TYPE=random\r\n");
    const QByteArray playlist = "/m\xE4nner/\xFF song.mp3\r\nhttp://radio.example/live\r\n\r\n/b.wav\r\n";
    folder.write("playlist.velmot", playlist);

    EXPECT_EQ(runAndSignal(SIGTERM), 0) << output.toStdString();
    EXPECT_EQ(folder.read("playlist.velmot"), playlist);
    EXPECT_EQ(folder.read("config.ini").toStdString(),
              "[START]\r\n"
              "START_VELMOT=42\r\n"
              "MAIN_WINDOW_VISIBLE=1\r\n"
              "PLAYLIST_VISIBLE=1\r\n"
              "LEFT_MAIN_WINDOW=200\r\n"
              "TOP_MAIN_WINDOW=150\r\n"
              "LEFT_PLAYLIST_WINDOW=210\r\n"
              "TOP_PLAYLIST_WINDOW=400\r\n"
              "WIDTH_PLAYLIST_WINDOW=500\r\n"
              "HEIGHT_PLAYLIST_WINDOW=300\r\n"
              "; the user's own note\r\n"
              "EXT_OPEN_VELMOT=*.velmot;*.mkv;*.mp3;*.wma;*.wav;*.vob;*.avi;*.mpg;*.mp4;*.mov;*.mpeg;*.flv;*.wmv;*.qt;"
              "*.flac;*.ogg;*.oga;*.opus;*.m4a;*.aac;*.mka;*.webm;*.m4v;*.ts;*.3gp;*.ape;*.wv;*.m3u;*.m3u8;*.pls;*.xspf;\r\n"
              "VOLUME=4\r\n"
              "PLAYLIST_WINDOW_STATE=WSNORMAL\r\n"
              "LEFT_VIDEO_WINDOW=0\r\n"
              "TOP_VIDEO_WINDOW=0\r\n"
              "WIDTH_VIDEO_WINDOW=640\r\n"
              "HEIGHT_VIDEO_WINDOW=480\r\n"
              "[OPTIONS]\r\n"
              "PLAYLIST_WINDOW_COLOR=16711680\r\n"
              "PLAY_TYPE=RANDOM\r\n"
              "SKIN_MAIN_WINDOW=1\r\n"
              "SKIN_MAIN_WINDOW_MAX=3\r\n"
              "LANGUAGE=1\r\n"
              "LANGUAGE_MAX=2\r\n"
              "PLAYLIST_WINDOW_TEXT_COLOR=0\r\n"
              "START_VIDEO_CANVAS=1\r\n"
              "FILE_NAME_RUN=1\r\n");
}

TEST_F(Program, AFirstRunCreatesBothFiles)
{
    EXPECT_EQ(runAndSignal(SIGINT), 0) << output.toStdString();
    const QByteArray config = folder.read("config.ini");
    EXPECT_TRUE(config.startsWith("[START]\nPLAYLIST_VISIBLE=0\nMAIN_WINDOW_VISIBLE=1\n"))
        << config.toStdString();
    EXPECT_EQ(config.count('\n'), 27) << "two sections and 25 keys";
    EXPECT_EQ(folder.read("playlist.velmot"), QByteArray());
}

// The playlist and video windows only hide when asked to close: with both
// shown they must not hold the program open when the desktop ends it.
TEST_F(Program, SigtermEndsThePlayerWhileAllThreeWindowsShow)
{
    folder.write("config.ini", "[START]\nMAIN_WINDOW_VISIBLE=1\nPLAYLIST_VISIBLE=1\n");
    ASSERT_TRUE(WriteVideo(folder.path("clip.avi"), 20));
    const QByteArray clip = QFile::encodeName(folder.path("clip.avi"));

    EXPECT_EQ(runAndSignal(SIGTERM, {folder.path("clip.avi")}), 0) << output.toStdString();
    EXPECT_EQ(folder.read("playlist.velmot"), clip + "\r\n");
    EXPECT_TRUE(folder.read("config.ini").contains("PLAYLIST_VISIBLE=1\n"));
}

// A box that waits for an answer must not keep the desktop's end request
// from closing the player the usual way, saving what it saves.
TEST_F(Program, AnEndRequestClosesAnOpenBoxAndSavesWithinTwoSeconds)
{
    struct Case {
        const char *what;
        const char *argument;
    };
    const Case cases[] = {
        {"a playlist that cannot be read, reported during the start", "gone.velmot"},
        {"a track that is not there, reported by the first media tick", "gone.mp3"},
    };
    for (const Case &c : cases) {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(c.what) + ", signal " + std::to_string(signal));
            folder.write("config.ini", "[START]\nSTART_VELMOT=7\nMAIN_WINDOW_VISIBLE=1\n");
            folder.write("playlist.velmot", "/old/one.mp3\r\n");
            EXPECT_EQ(runAndSignal(signal, {folder.path(QString::fromLatin1(c.argument))}), 0)
                << output.toStdString();
            EXPECT_LT(endedAfterMs, 2000);
            EXPECT_TRUE(folder.read("config.ini").contains("START_VELMOT=8\n"));
            const QByteArray playlist = folder.read("playlist.velmot");
            EXPECT_TRUE(playlist == "/old/one.mp3\r\n" ||
                        playlist == QFile::encodeName(folder.path("gone.mp3")) + "\r\n")
                << playlist.toStdString();
        }
    }
}

// The media engine's libraries (libmpv and the 200 it brings) cost start-up
// time and memory: a player with nothing to play does not load them; one
// with tracks loads them after its window shows.
TEST_F(Program, TheMediaEngineIsLoadedOnlyWhenATrackWaitsOrIsOpened)
{
    ASSERT_TRUE(WriteWav(folder.path("silence.wav"), 30, 0));
    const auto loadedAfterStart = [&](const QStringList &args) {
        QProcess process;
        process.start(folder.path("velmot"), args);
        EXPECT_TRUE(process.waitForStarted(5000));
        QThread::msleep(2500);
        QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
        const bool loaded = maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libmpv.so");
        ::kill(pid_t(process.processId()), SIGTERM);
        EXPECT_TRUE(process.waitForFinished(10000));
        return loaded;
    };
    EXPECT_FALSE(loadedAfterStart({})) << "nothing to play";
    EXPECT_TRUE(loadedAfterStart({folder.path("silence.wav")})) << "a track named on the command line plays";
    // Saved by the run before: the list has a track to play, and the first
    // click on play finds the engine ready.
    ASSERT_TRUE(folder.read("playlist.velmot").contains("silence.wav"));
    EXPECT_TRUE(loadedAfterStart({})) << "a track in the list may be played";
}

// Nothing the network does holds the program up: an end request while a
// stream connects ends it, and an address that fails is told once, with why.
TEST_F(Program, StreamsThatHangOrFailNeitherHoldTheProgramNorGoUntold)
{
    StationServer server({}, {});
    EXPECT_EQ(runAndSignal(SIGTERM, {QString::fromUtf8(server.base() + "/hang")}), 0) << output.toStdString();
    ::testing::Test::RecordProperty("end_while_connecting_ms", int(endedAfterMs));
    EXPECT_EQ(server.requests("/hang"), 1);
    EXPECT_FALSE(output.contains("cannot play")) << "ended before its answer was due: " << output.toStdString();

    const QByteArray missing = server.base() + "/missing.mp3";
    EXPECT_EQ(runAndSignal(SIGTERM, {QString::fromUtf8(missing)}), 0);
    EXPECT_TRUE(output.contains("velmot: cannot play \"" + missing + "\": http: HTTP error 404 Not Found\n"))
        << output.toStdString();
    EXPECT_EQ(output.count("cannot play"), 1) << "one pass, one try";
    EXPECT_EQ(server.requests("/missing.mp3"), 1);
}

// A program killed without its close loses at most the last moments: what
// a click changed is written soon after it.
TEST_F(Program, AChangeIsKeptWhenTheProgramIsKilledSoonAfter)
{
    folder.write("config.ini", "[START]\nLEFT_MAIN_WINDOW=0\nTOP_MAIN_WINDOW=0\nVOLUME=3\n"
                               "MAIN_WINDOW_VISIBLE=1\nPLAYLIST_VISIBLE=0\n");
    ASSERT_TRUE(WriteWav(folder.path("tone.wav"), 1.0, 0));
    QProcess process;
    folder.prepare(process);
    process.setArguments({folder.path("tone.wav")});
    process.start();
    ASSERT_TRUE(process.waitForStarted(5000));
    process.waitForFinished(2500);
    ASSERT_EQ(process.state(), QProcess::Running);
    // The volume-up button, at the main window's place (no window manager moves it).
    QProcess click;
    click.start("xdotool", {"mousemove", "121", "30", "click", "1"});
    ASSERT_TRUE(click.waitForFinished(5000) && click.exitCode() == 0) << "xdotool is needed";
    process.waitForFinished(3000);
    ::kill(pid_t(process.processId()), SIGKILL);
    process.waitForFinished(5000);
    EXPECT_TRUE(folder.read("config.ini").contains("VOLUME=4")) << folder.read("config.ini").toStdString();
    EXPECT_TRUE(folder.read("playlist.velmot").contains("tone.wav"));
}

// When the display goes (the X server ends) while a film draws into it,
// the program saves what it has and ends with status 1; no crash, nothing lost.
TEST_F(Program, ALostDisplaySavesAndEnds)
{
    QProcess xserver;
    xserver.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    ASSERT_TRUE(xserver.waitForStarted(5000)) << "Xvfb is needed";
    QElapsedTimer up;
    up.start();
    QByteArray number;
    while (!number.contains('\n') && up.elapsed() < 10000) {
        xserver.waitForReadyRead(100);
        number += xserver.readAllStandardOutput();
    }
    ASSERT_TRUE(number.contains('\n')) << "Xvfb told no display number";

    folder.write("config.ini", "[START]\nMAIN_WINDOW_VISIBLE=1\nPLAYLIST_VISIBLE=0\n");
    ASSERT_TRUE(WriteVideo(folder.path("clip.avi"), 20));
    QProcess process;
    folder.prepare(process);
    QProcessEnvironment env = process.processEnvironment();
    env.insert("DISPLAY", ":" + QString::fromLatin1(number.trimmed()));
    process.setProcessEnvironment(env);
    process.setArguments({folder.path("clip.avi")});
    process.start();
    ASSERT_TRUE(process.waitForStarted(5000));
    process.waitForFinished(4000);
    ASSERT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().toStdString();
    // What the windows' first moves had saved goes: the settings seen after
    // are the exit's. (The playlist is written again only when it changed.)
    ASSERT_TRUE(QFile::remove(folder.path("config.ini")));

    xserver.kill();
    xserver.waitForFinished(5000);
    ASSERT_TRUE(process.waitForFinished(10000)) << "still running 10 s after its display went";
    output = process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(process.exitCode(), 1) << output.toStdString();
    EXPECT_TRUE(output.contains("velmot: the connection to the display is gone; velmot saves and ends."))
        << output.toStdString();
    EXPECT_EQ(folder.read("playlist.velmot"), QFile::encodeName(folder.path("clip.avi")) + "\r\n");
    EXPECT_TRUE(folder.read("config.ini").contains("START_VELMOT=1")) << folder.read("config.ini").toStdString();
}

// The video window comes back where it was and as large, and a place off
// every screen comes back onto one.
TEST_F(Program, TheVideoWindowComesBackWhereItWas)
{
    ASSERT_TRUE(WriteVideo(folder.path("clip.avi"), 20));
    const auto xdotool = [](const QStringList &args) {
        QProcess tool;
        tool.start("xdotool", args);
        tool.waitForFinished(5000);
        return tool.readAllStandardOutput().trimmed();
    };
    // Plays the film, finds the video window, runs `change` on it and ends
    // the program as a desktop does; gives the window's geometry as xdotool tells it.
    const auto run = [&](const std::function<void(const QByteArray &window)> &change) {
        QProcess process;
        folder.prepare(process);
        process.setArguments({folder.path("clip.avi")});
        process.start();
        if (!process.waitForStarted(5000)) return QByteArray("(did not start)");
        // Until the film's window shows, 20 s at most.
        QByteArray window;
        QElapsedTimer shown;
        shown.start();
        while (window.isEmpty() && !shown.hasExpired(20000) && !process.waitForFinished(250))
            window = xdotool({"search", "--onlyvisible", "--name", "^Video$"}).split('\n').value(0);
        QThread::msleep(500);  // placed and laid out
        const QByteArray geometry = window.isEmpty() ? QByteArray("(no video window)")
                                                     : xdotool({"getwindowgeometry", window}).split('\n').mid(1).join(' ');
        if (!window.isEmpty()) change(window);
        QThread::msleep(500);
        ::kill(pid_t(process.processId()), SIGTERM);
        process.waitForFinished(10000);
        return geometry.simplified();
    };

    folder.write("config.ini", "[START]\nMAIN_WINDOW_VISIBLE=1\nPLAYLIST_VISIBLE=0\n"
                               "LEFT_VIDEO_WINDOW=300\nTOP_VIDEO_WINDOW=200\nWIDTH_VIDEO_WINDOW=400\nHEIGHT_VIDEO_WINDOW=300\n");
    EXPECT_EQ(run([&](const QByteArray &window) {
                  xdotool({"windowmove", window, "520", "260"});
                  xdotool({"windowsize", window, "480", "360"});
              }),
              "Position: 300,200 (screen: 0) Geometry: 400x300");
    const QByteArray config = folder.read("config.ini");
    for (const char *key : {"LEFT_VIDEO_WINDOW=520", "TOP_VIDEO_WINDOW=260", "WIDTH_VIDEO_WINDOW=480", "HEIGHT_VIDEO_WINDOW=360"})
        EXPECT_TRUE(config.contains(key)) << key << " in\n" << config.toStdString();
    EXPECT_EQ(run([](const QByteArray &) {}), "Position: 520,260 (screen: 0) Geometry: 480x360");

    // Saved on a screen that is gone: back on this one, wholly.
    folder.write("config.ini", "[START]\nMAIN_WINDOW_VISIBLE=1\nPLAYLIST_VISIBLE=0\n"
                               "LEFT_VIDEO_WINDOW=5000\nTOP_VIDEO_WINDOW=-3000\nWIDTH_VIDEO_WINDOW=400\nHEIGHT_VIDEO_WINDOW=300\n");
    const QByteArray shown = run([](const QByteArray &) {});
    const QRegularExpression onScreen(QStringLiteral("^Position: (\\d+),(\\d+) .*Geometry: 400x300$"));
    const QRegularExpressionMatch match = onScreen.match(QString::fromUtf8(shown));
    ASSERT_TRUE(match.hasMatch()) << shown.toStdString();
    EXPECT_LT(match.captured(1).toInt(), 5000 - 400);
}

TEST_F(Program, AStartThatCannotCompleteEndsWithStatusOneAndWritesNothing)
{
    folder.write("config.ini", "[OPTIONS]\nLANGUAGE=9\n");
    // The error box waits for the user; the desktop's end request ends it.
    EXPECT_EQ(runAndSignal(SIGTERM), 1);
    EXPECT_EQ(folder.read("config.ini"), "[OPTIONS]\nLANGUAGE=9\n");
    EXPECT_FALSE(folder.exists("playlist.velmot"));
}

// OpenGL and its compiler cost tens of megabytes: only a picture loads them.
TEST_F(Program, NoOpenGLIsLoadedWithoutAPicture)
{
    folder.write("config.ini", "[START]\nMAIN_WINDOW_VISIBLE=1\nPLAYLIST_VISIBLE=1\n");
    EXPECT_EQ(GlLibrariesAfter(2500, {}, true), QStringList()) << "nothing loaded";

    ASSERT_TRUE(WriteWav(folder.path("tone.wav"), 6.0));
    EXPECT_EQ(GlLibrariesAfter(3000, {folder.path("tone.wav")}, false), QStringList()) << "a WAV playing";
    EXPECT_TRUE(folder.read("playlist.velmot").contains("tone.wav"));
}

// Under Wayland the picture comes through the render API: weston, nested on
// the test's X display, draws what velmot gives it, and the screen shows it.
// The places Wayland does not tell are not saved.
TEST_F(Program, AFilmShowsItsPictureUnderWayland)
{
    if (QStandardPaths::findExecutable("weston").isEmpty()) GTEST_SKIP() << "needs weston";
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess weston;
    QProcessEnvironment westonEnv = QProcessEnvironment::systemEnvironment();
    westonEnv.insert("XDG_RUNTIME_DIR", runtime.path());
    weston.setProcessEnvironment(westonEnv);
    weston.start("weston", {"--backend=x11-backend.so", "--width=1000", "--height=700", "--socket=velmot-test",
                            "--idle-time=0", "--no-config"});
    ASSERT_TRUE(weston.waitForStarted(5000));
    QElapsedTimer up;
    up.start();
    while (!QFile::exists(runtime.path() + "/velmot-test") && up.elapsed() < 10000) QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(runtime.path() + "/velmot-test")) << weston.readAllStandardError().toStdString();

    folder.write("config.ini", "[START]\nMAIN_WINDOW_VISIBLE=1\nPLAYLIST_VISIBLE=0\n");
    ASSERT_TRUE(WriteVideo(folder.path("clip.avi"), 20));
    QProcess process;
    folder.prepare(process);
    QProcessEnvironment env = process.processEnvironment();
    env.remove("DISPLAY");
    env.insert("QT_QPA_PLATFORM", "wayland");
    env.insert("WAYLAND_DISPLAY", "velmot-test");
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    process.setProcessEnvironment(env);
    process.setArguments({folder.path("clip.avi")});
    process.start();
    ASSERT_TRUE(process.waitForStarted(5000));
    process.waitForFinished(4000);
    ASSERT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().toStdString();
    QProcess shot;
    shot.start("import", {"-window", "root", "-depth", "8", "rgb:-"});
    ASSERT_TRUE(shot.waitForFinished(10000));
    const QByteArray rgb = shot.readAllStandardOutput();
    ::kill(pid_t(process.processId()), SIGTERM);
    process.waitForFinished(10000);
    output = process.readAllStandardError();
    weston.terminate();
    weston.waitForFinished(5000);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
    // The test picture's magenta bar: nothing else on the screen has it.
    int magenta = 0;
    for (int i = 0; i + 2 < rgb.size(); i += 3)
        magenta += uchar(rgb[i]) > 180 && uchar(rgb[i + 1]) < 70 && uchar(rgb[i + 2]) > 180;
    EXPECT_GT(magenta, 3000) << "the picture is on the screen";
    const QByteArray config = folder.read("config.ini");
    const QRegularExpression kept(QStringLiteral("^LEFT_MAIN_WINDOW=100\\r?\\n(.*\\n)*TOP_MAIN_WINDOW=100\\r?$"),
                                  QRegularExpression::MultilineOption);
    EXPECT_TRUE(kept.match(QString::fromUtf8(config)).hasMatch())
        << "the places read at the start, not made-up ones:\n" << config.toStdString();
}

// Without a GPU, OpenGL could only be emulated: a film goes to the screen as
// X11 images, and Mesa's software renderer is never loaded.
TEST_F(Program, AFilmWithoutAGpuLoadsNoOpenGL)
{
    if (!QDir(QStringLiteral("/dev/dri"), QStringLiteral("renderD*"), QDir::Name, QDir::System).entryList().isEmpty())
        GTEST_SKIP() << "this machine has a GPU: its output is OpenGL";
    ASSERT_TRUE(WriteVideo(folder.path("clip.avi"), 4.0));
    folder.write("config.ini", "[START]\nMAIN_WINDOW_VISIBLE=1\nPLAYLIST_VISIBLE=0\n");
    EXPECT_EQ(GlLibrariesAfter(3000, {folder.path("clip.avi")}, false), QStringList()) << output.toStdString();
}

// The same program shows a video's picture: on the screen, not only loaded.
// Also when started without standard input: the media engine's probe of its
// video outputs closes descriptor 0, which must not be one of the program's.
TEST_F(Program, AVideoShowsItsPicture)
{
    folder.write("config.ini", "[START]\nMAIN_WINDOW_VISIBLE=1\n");
    ASSERT_TRUE(WriteVideo(folder.path("clip.avi"), 20));
    for (const bool withoutInput : {false, true}) {
        SCOPED_TRACE(withoutInput ? "started without standard input" : "started with standard input");
        QProcess process;
        process.setWorkingDirectory(QDir::rootPath());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        process.setProcessEnvironment(env);
        if (withoutInput) process.setChildProcessModifier([] { ::close(0); });
        process.start(folder.path("velmot"), {folder.path("clip.avi")});
        ASSERT_TRUE(process.waitForStarted(5000));
        process.waitForFinished(3000);
        ASSERT_EQ(process.state(), QProcess::Running);
        // The video window stands at the top left corner, 640 x 480, with the
        // 4:3 test picture over all of it; its colour bars are bright.
        QProcess shot;
        shot.start("import", {"-window", "root", "-crop", "640x480+0+0", "-depth", "8", "rgb:-"});
        ASSERT_TRUE(shot.waitForFinished(10000));
        const QByteArray rgb = shot.readAllStandardOutput();
        ::kill(pid_t(process.processId()), SIGTERM);
        process.waitForFinished(10000);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        ASSERT_EQ(rgb.size(), 640 * 480 * 3) << "screen read";
        int bright = 0;
        for (int i = 0; i + 2 < rgb.size(); i += 3) {
            const int gray = (uchar(rgb[i]) * 11 + uchar(rgb[i + 1]) * 16 + uchar(rgb[i + 2]) * 5) / 32;
            bright += gray > 100;
        }
        EXPECT_GT(bright, 640 * 480 / 4) << "a quarter of the window at least is the lit picture";
    }
}

}  // namespace
