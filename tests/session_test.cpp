// The real program in a desktop session of the test's own (a private
// dbus-daemon): driven by playerctl on real media, and one player per
// settings folder, to which a second start hands its files.
#include "MediaFiles.h"
#include "PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QUrl>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <memory>

namespace {

const QString MprisName = QStringLiteral("org.mpris.MediaPlayer2.velmot");

template <class Check>
bool WaitFor(Check check, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!check()) {
        if (clock.elapsed() > ms) return false;
        QThread::msleep(50);
    }
    return true;
}

class Session : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"))
            << "needs a display: run it through scripts/test, which starts Xvfb";
        ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
        // Installed as a package installs it: settings in $XDG_CONFIG_HOME/velmot/.
        const QString build = QStringLiteral(VELMOT_BINARY_DIR);
        ASSERT_TRUE(QDir().mkpath(path("bin")) && QDir().mkpath(path("share/velmot/res")));
        ASSERT_TRUE(QFile::copy(build + "/velmot", path("bin/velmot")));
        QFile::setPermissions(path("bin/velmot"), QFile::ReadOwner | QFile::ExeOwner);
        for (const QString &name : QDir(build + "/res").entryList(QDir::Files))
            QFile::copy(build + "/res/" + name, path("share/velmot/res/" + name));
        QDir().mkpath(path("media"));
        for (const char *name : {"media/one.flac", "media/two.ogg"}) ASSERT_TRUE(WriteSilence(path(name), 30));
        probe = bus.connect(QStringLiteral("probe"));
    }
    void TearDown() override
    {
        for (auto &p : players) {
            if (p->state() == QProcess::NotRunning) continue;
            ::kill(pid_t(p->processId()), SIGTERM);
            if (!p->waitForFinished(10000)) p->kill();
        }
    }

    QString path(const QString &relative) const { return dir.path() + "/" + relative; }
    QByteArray fileUrl(const char *relative) const
    {
        return "file://" + QFile::encodeName(path(relative)).toPercentEncoding("/");
    }

    // Starts velmot from the media folder with `configHome`; `busAddress`
    // empty for the test's bus.
    QProcess *start(const QStringList &args, const QString &configHome = "config1",
                    const QString &busAddress = QString())
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.insert("XDG_CONFIG_HOME", path(configHome));
        env.insert("XDG_CACHE_HOME", path("cache"));
        env.insert("DBUS_SESSION_BUS_ADDRESS", busAddress.isEmpty() ? bus.address() : busAddress);
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(path("media"));
        process->setStandardOutputFile(path(QStringLiteral("out%1.txt").arg(players.size())));
        process->setStandardErrorFile(path(QStringLiteral("err%1.txt").arg(players.size())));
        process->start(path("bin/velmot"), args);
        process->waitForStarted(5000);
        players.push_back(std::move(process));
        return players.back().get();
    }
    // Ends a player as the desktop does; its exit status.
    int end(QProcess *p)
    {
        ::kill(pid_t(p->processId()), SIGTERM);
        if (!p->waitForFinished(10000)) return -200;
        return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -300;
    }
    // Looks whether the process has ended (without an event loop, only a wait tells).
    static bool running(QProcess *p)
    {
        if (p->state() == QProcess::Running) p->waitForFinished(1);
        return p->state() == QProcess::Running;
    }
    QByteArray read(const QString &relative) const
    {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // A property of a player's Player interface, read from the bus.
    QVariant property(const QString &name, const char *property)
    {
        QDBusMessage get = QDBusMessage::createMethodCall(name, "/org/mpris/MediaPlayer2",
                                                          "org.freedesktop.DBus.Properties", "Get");
        get << QStringLiteral("org.mpris.MediaPlayer2.Player") << QString::fromLatin1(property);
        const QDBusMessage reply = probe.call(get, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage) return {};
        return reply.arguments().first().value<QDBusVariant>().variant();
    }
    QVariantMap metadata(const QString &name = MprisName)
    {
        return qdbus_cast<QVariantMap>(property(name, "Metadata").value<QDBusArgument>());
    }
    QString url(const QString &name = MprisName) { return metadata(name).value("xesam:url").toString(); }
    QString status(const QString &name = MprisName) { return property(name, "PlaybackStatus").toString(); }
    // The track plays, open: a track still opening is "Playing" too, but has
    // no length yet, and a seek then is refused.
    bool playing(const QString &name, const char *relative)
    {
        return WaitFor([&] {
            return status(name) == "Playing" && url(name) == fileUrl(relative) &&
                   metadata(name).contains("mpris:length");
        });
    }

    // playerctl on the test's bus; its output, trimmed.
    QString playerctl(const QStringList &args) { return Playerctl(bus.address(), "velmot", args); }

    QTemporaryDir dir;
    PrivateBus bus;
    QDBusConnection probe{QString()};
    std::vector<std::unique_ptr<QProcess>> players;
};

TEST_F(Session, PlayerctlDrivesTheProgramAndWhatItChangesIsSaved)
{
    QProcess *player = start({"one.flac", "two.ogg"});
    ASSERT_TRUE(playing(MprisName, "media/one.flac")) << read("err0.txt").toStdString();
    // What the start itself saves (its windows coming up) is written by now.
    QThread::msleep(2500);
    EXPECT_EQ(playerctl({"metadata", "xesam:title"}), "one.flac");
    EXPECT_NEAR(metadata().value("mpris:length").toLongLong(), 30000000, 100000);

    playerctl({"play-pause"});
    EXPECT_TRUE(WaitFor([&] { return status() == "Paused"; }));
    playerctl({"play-pause"});
    EXPECT_TRUE(WaitFor([&] { return status() == "Playing"; }));

    playerctl({"next"});
    EXPECT_TRUE(playing(MprisName, "media/two.ogg"));
    playerctl({"previous"});
    EXPECT_TRUE(playing(MprisName, "media/one.flac"));

    playerctl({"position", "10"});
    EXPECT_TRUE(WaitFor([&] {
        const double at = playerctl({"position"}).toDouble();
        return at >= 10 && at < 12;
    })) << playerctl({"position"}).toStdString();

    playerctl({"volume", "0.5"});
    EXPECT_TRUE(WaitFor([&] { return playerctl({"volume"}).startsWith("0.571"); }));
    playerctl({"shuffle", "On"});
    EXPECT_TRUE(WaitFor([&] { return playerctl({"shuffle"}) == "On"; }));
    // Kept soon, as after a click: a player killed now loses neither.
    EXPECT_TRUE(WaitFor([&] {
        const QByteArray config = read("config1/velmot/config.ini");
        return config.contains("VOLUME=4") && config.contains("PLAY_TYPE=RANDOM");
    })) << read("config1/velmot/config.ini").toStdString();

    EXPECT_EQ(end(player), 0);
    const QByteArray config = read("config1/velmot/config.ini");
    EXPECT_TRUE(config.contains("VOLUME=4")) << config.toStdString();
    EXPECT_TRUE(config.contains("PLAY_TYPE=RANDOM")) << config.toStdString();
}

// The desktop sees what the file's tags say and the album's picture beside
// it; an untagged file beside no picture shows its name and nothing else.
TEST_F(Session, TheDesktopSeesTheTagsAndTheCover)
{
    QDir().mkpath(path("media/album"));
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "anullsrc=channel_layout=mono:sample_rate=8000",
                            "-t", "30", "-metadata", "title=Blue Moon", "-metadata", "artist=The Testers", "-metadata",
                            "album=Signals", "-metadata", "track=3/12", path("media/album/tagged.ogg")});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0);
    QImage(8, 8, QImage::Format_RGB32).save(path("media/album/Folder.PNG"), "PNG");
    // A file that carries its own picture, in a folder without one.
    QDir().mkpath(path("media/single"));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path("picture.png"), "PNG"));
    ffmpeg.start("ffmpeg", {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "anullsrc=channel_layout=mono:sample_rate=8000",
                            "-i", path("picture.png"), "-map", "0", "-map", "1", "-t", "30", "-c:v", "png",
                            "-disposition:v", "attached_pic", path("media/single/art.mp3")});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0);

    QProcess *player = start({"album/tagged.ogg", "one.flac", "single/art.mp3"});
    ASSERT_TRUE(playing(MprisName, "media/album/tagged.ogg")) << read("err0.txt").toStdString();
    EXPECT_TRUE(WaitFor([&] { return metadata().value("xesam:title").toString() == "Blue Moon"; }))
        << metadata().value("xesam:title").toString().toStdString();
    const QVariantMap tagged = metadata();
    EXPECT_EQ(tagged.value("xesam:artist").toStringList(), QStringList{"The Testers"});
    EXPECT_EQ(tagged.value("xesam:album").toString(), "Signals");
    EXPECT_EQ(tagged.value("xesam:trackNumber").toInt(), 3);
    EXPECT_EQ(tagged.value("mpris:artUrl").toString(), "file://" + path("media/album/Folder.PNG"));

    playerctl({"next"});
    ASSERT_TRUE(playing(MprisName, "media/one.flac"));
    const QVariantMap plain = metadata();
    EXPECT_EQ(plain.value("xesam:title").toString(), "one.flac");
    for (const char *key : {"xesam:artist", "xesam:album", "xesam:trackNumber", "mpris:artUrl"})
        EXPECT_FALSE(plain.contains(key)) << key;

    // The file's own picture is written to the cache once and then told.
    playerctl({"next"});
    ASSERT_TRUE(playing(MprisName, "media/single/art.mp3"));
    EXPECT_TRUE(WaitFor([&] { return metadata().contains("mpris:artUrl"); }, 15000));
    const QUrl art(metadata().value("mpris:artUrl").toString());
    EXPECT_TRUE(art.toLocalFile().startsWith(path("cache/velmot/covers/"))) << art.toString().toStdString();
    const QImage cached(art.toLocalFile());
    ASSERT_FALSE(cached.isNull());
    EXPECT_EQ(cached.size(), QSize(16, 16));
    EXPECT_EQ(cached.pixelColor(8, 8).red(), 255) << "the picture itself";
    EXPECT_EQ(end(player), 0);
}

TEST_F(Session, ASecondStartHandsItsFilesToTheRunningPlayerAndEndsAtOnce)
{
    QProcess *first = start({"one.flac"});
    ASSERT_TRUE(playing(MprisName, "media/one.flac")) << read("err0.txt").toStdString();
    QThread::msleep(2500);  // the start's own save is behind it

    // A name relative to the second start's folder reaches the player made absolute.
    QProcess *second = start({"two.ogg"});
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(second->waitForFinished(5000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_LT(clock.elapsed(), 3000) << "ends at once";
    EXPECT_TRUE(playing(MprisName, "media/two.ogg"));
    // The new list is kept soon, before the player ends.
    EXPECT_TRUE(WaitFor([&] {
        return read("config1/velmot/playlist.velmot") == QFile::encodeName(path("media/two.ogg")) + "\r\n";
    })) << read("config1/velmot/playlist.velmot").toStdString();

    // Without arguments it only raises the player, which goes on as it was.
    QProcess *third = start({});
    ASSERT_TRUE(third->waitForFinished(5000));
    EXPECT_EQ(third->exitCode(), 0);
    QThread::msleep(300);
    EXPECT_EQ(url(), fileUrl("media/two.ogg"));
    EXPECT_EQ(status(), "Playing");

    // Arguments that bring no track change nothing.
    QProcess *fourth = start({"notes.txt"});
    ASSERT_TRUE(fourth->waitForFinished(5000));
    EXPECT_EQ(fourth->exitCode(), 0);
    QThread::msleep(300);
    EXPECT_EQ(url(), fileUrl("media/two.ogg"));

    ASSERT_TRUE(running(first));
    EXPECT_EQ(end(first), 0);
    EXPECT_EQ(read("config1/velmot/playlist.velmot"), QFile::encodeName(path("media/two.ogg")) + "\r\n")
        << "the second start's file replaced the list";
}

// A player that hangs (here stopped) keeps no later start waiting: that
// start runs by itself after 3 s, and the hung player, once it goes on,
// does not carry out the request it was too late for.
TEST_F(Session, AHungPlayerNeitherHoldsASecondStartNorActsOnItLater)
{
    QProcess *first = start({"one.flac"});
    ASSERT_TRUE(playing(MprisName, "media/one.flac")) << read("err0.txt").toStdString();
    ::kill(pid_t(first->processId()), SIGSTOP);

    QElapsedTimer clock;
    clock.start();
    QProcess *second = start({"two.ogg"});
    const QString secondName = MprisName + ".instance" + QString::number(second->processId());
    const bool secondPlays = WaitFor([&] { return running(second) && playing(secondName, "media/two.ogg"); }, 15000);
    std::printf("the second start played by itself after %lld ms\n", clock.elapsed());
    ::kill(pid_t(first->processId()), SIGCONT);
    ASSERT_TRUE(secondPlays) << read("err1.txt").toStdString();

    // Woken, the first goes on with its own track.
    QThread::msleep(1500);
    EXPECT_EQ(url(), fileUrl("media/one.flac")) << "the late request was dropped";
    EXPECT_EQ(status(), "Playing");
    EXPECT_TRUE(running(first));
}

TEST_F(Session, TwoStartsAtOnceLeaveOnePlayerWithTheFilesOfOne)
{
    QProcess *a = start({"one.flac"});
    QProcess *b = start({"two.ogg"});
    ASSERT_TRUE(WaitFor([&] { return !running(a) || !running(b); }, 15000)) << "one of them hands over";
    QProcess *ended = running(a) ? b : a;
    QProcess *player = running(a) ? a : b;
    EXPECT_EQ(ended->exitCode(), 0);
    // Both started at once: under a sanitizer and a loaded machine the one
    // that plays may take its time.
    EXPECT_TRUE(WaitFor([&] { return status() == "Playing"; }, 30000))
        << status().toStdString() << "\nfirst start:\n" << read("err0.txt").toStdString() << "\nsecond start:\n"
        << read("err1.txt").toStdString();
    // The one that handed over came second: its file is the one playing.
    EXPECT_EQ(url(), fileUrl(ended == b ? "media/two.ogg" : "media/one.flac"));
    QThread::msleep(500);
    EXPECT_TRUE(running(player));
}

TEST_F(Session, PlayersOfOtherSettingsFoldersRunSideBySideUntouched)
{
    QProcess *first = start({"one.flac"}, "config1");
    ASSERT_TRUE(playing(MprisName, "media/one.flac")) << read("err0.txt").toStdString();
    QProcess *second = start({"two.ogg"}, "config2");
    const QString secondName = QStringLiteral("%1.instance%2").arg(MprisName).arg(second->processId());
    EXPECT_TRUE(playing(secondName, "media/two.ogg")) << read("err1.txt").toStdString();
    EXPECT_TRUE(running(first));
    EXPECT_TRUE(running(second));
    EXPECT_EQ(url(), fileUrl("media/one.flac")) << "the first goes on with its own track";
    EXPECT_EQ(end(second), 0);
    EXPECT_EQ(end(first), 0);
    EXPECT_EQ(read("config1/velmot/playlist.velmot"), QFile::encodeName(path("media/one.flac")) + "\r\n");
    EXPECT_EQ(read("config2/velmot/playlist.velmot"), QFile::encodeName(path("media/two.ogg")) + "\r\n");
}

TEST_F(Session, WithoutASessionBusEachStartStandsAlone)
{
    const QString noBus = "unix:path=" + path("no-bus-here");
    QProcess *first = start({"one.flac"}, "config1", noBus);
    QProcess *second = start({"two.ogg"}, "config1", noBus);
    QThread::msleep(2000);
    EXPECT_TRUE(running(first)) << read("err0.txt").toStdString();
    EXPECT_TRUE(running(second)) << read("err1.txt").toStdString();
    EXPECT_FALSE(probe.interface()->isServiceRegistered(MprisName)) << "nothing reached the test's bus";
}

}  // namespace
