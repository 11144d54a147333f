// The media-player interface as the desktop drives it: playerctl on a
// private session bus, against the three real windows with the fake engine.
// What it changes must show in the state and in the main window's frame.
#include "FrameFixture.h"
#include "PrivateBus.h"
#include "playback/Navigation.h"
#include "playback/PlaybackControl.h"
#include "session/MprisService.h"
#include "session/MprisView.h"
#include "session/RemoteOpen.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QProcess>
#include <QTest>
#include <cstdio>

namespace {

// Waits here while this process goes on answering the bus. (Not with an
// event loop of its own: the close of the player ends every loop for good.)
void Wait(int ms)
{
    QTest::qWait(ms);
}

// What the desktop hears from the player.
class Listener : public QObject {
    Q_OBJECT
public:
    // One map for each signal about the player interface, in order of arrival. Changes told for
    // other interfaces are left out, so the tests can count entries exactly.
    QList<QVariantMap> changes;
    QList<qlonglong> seeks;

public Q_SLOTS:
    // The parameter types have to match the SLOT() strings used when connecting, which are looked
    // up at run time. The third argument, the names of properties told without a value, is not
    // kept.
    void changed(const QString &interface, const QVariantMap &properties, const QStringList &)
    {
        if (interface == QLatin1String("org.mpris.MediaPlayer2.Player")) changes.append(properties);
    }
    // Positions travel over the bus in microseconds.
    void seeked(qlonglong position) { seeks.append(position); }
};

// Runs the player and its bus service in this process and talks to them from outside, through
// playerctl or the probe connection. Media ticks are given by hand with tick(), and they are what
// lets the service notice changes made elsewhere, so a test has to tick before it expects a
// signal.
class Mpris : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checked first, since every connection below needs the daemon.
        ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
        for (const char *name : {"a.wav", "b.wav", "c.wav"}) f.folder.write(name, "RIFF");
        f.startStill();
        connection = bus.connect(QStringLiteral("player"));
        opener = std::make_unique<RemoteOpen>(*f.player);
        service = std::make_unique<MprisService>(*f.player, *opener, connection);
        ASSERT_TRUE(service->Connect());
        // The service does not watch the state by itself: this hook has it compare after a tick
        // and announce what differs.
        f.player->AfterMediaTick = [this] { service->NoticeChanges(); };
        // A second connection makes the probe a separate peer, so its calls and signals cross the
        // bus as another program's would.
        probe = bus.connect(QStringLiteral("probe"));
    }
    void TearDown() override
    {
        // The service works on the player by reference, so it goes before the player is stopped.
        service.reset();
        f.stop();
    }

    PlayerState &s() { return f.state(); }
    // Tracks are kept as bytes, so expected names are encoded as the file system has them.
    QByteArray path(const char *name) { return QFile::encodeName(f.folder.path(name)); }
    // The list a, b, c, its first track playing as after a start with them.
    void playList()
    {
        ImportCommandLine(*f.player, {path("a.wav"), path("b.wav"), path("c.wav")});
        tick();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(s().PlayState, PlaybackState::Playing);
    }
    void tick() { MediaTick(*f.player); }

    // playerctl on the test's bus; its output, trimmed.
    QString playerctl(const QStringList &args) { return Playerctl(bus.address(), "velmot", args, &lastError); }

    // One call to the player's object; the reply's arguments.
    QDBusMessage call(const QString &interface, const QString &method, const QVariantList &args = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service->Name(), MprisService::ObjectPath,
                                                              interface, method);
        message.setArguments(args);
        // The object that answers lives in this very thread, so a blocking call would wait for a
        // reply nobody could send. qWaitFor handles events until the reply is in. After ten
        // seconds without one, the result is an empty message with no arguments.
        QDBusPendingCall pending = probe.asyncCall(message);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 10000)) return {};
        return pending.reply();
    }
    QVariant property(const char *name)
    {
        const QDBusMessage reply = call("org.freedesktop.DBus.Properties", "Get",
                                        {"org.mpris.MediaPlayer2.Player", QString::fromLatin1(name)});
        // Get wraps its result in a D-Bus variant, which is taken off here. A reply without
        // arguments gives an invalid QVariant.
        return reply.arguments().isEmpty() ? QVariant() : reply.arguments().first().value<QDBusVariant>().variant();
    }
    QVariantMap metadata()
    {
        // A dictionary inside a variant arrives still marshalled as a QDBusArgument, so it has to
        // be cast before its keys can be read.
        return qdbus_cast<QVariantMap>(property("Metadata").value<QDBusArgument>());
    }

    FrameFixture f;
    PrivateBus bus;
    // QDBusConnection has no default constructor, so both members hold a placeholder until SetUp
    // assigns the real connections.
    QDBusConnection connection{QString()};
    QDBusConnection probe{QString()};
    // Declared before the service, which refers to it, and therefore destroyed after it.
    std::unique_ptr<RemoteOpen> opener;
    std::unique_ptr<MprisService> service;
    QString lastError;
};

TEST_F(Mpris, ThePlayerTakesItsNameAndSaysWhatItIs)
{
    EXPECT_EQ(service->Name(), "org.mpris.MediaPlayer2.velmot");
    const QDBusMessage identity = call("org.freedesktop.DBus.Properties", "GetAll", {"org.mpris.MediaPlayer2"});
    // value(0) gives an invalid QVariant if no reply came, so the expectations below fail instead
    // of the index.
    const QVariantMap root = qdbus_cast<QVariantMap>(identity.arguments().value(0).value<QDBusArgument>());
    EXPECT_EQ(root.value("Identity").toString(), "velmot");
    EXPECT_EQ(root.value("DesktopEntry").toString(), "velmot");
    EXPECT_TRUE(root.value("CanQuit").toBool());
    EXPECT_TRUE(root.value("CanRaise").toBool());
    EXPECT_EQ(root.value("SupportedUriSchemes").toStringList(), QStringList({"file", "http", "https", "mms"}));
    const QStringList types = root.value("SupportedMimeTypes").toStringList();
    for (const char *type : {"audio/mpeg", "audio/x-wav", "video/x-matroska", "audio/flac"})
        EXPECT_TRUE(types.contains(type)) << type << " in " << types.join(' ').toStdString();
    // .ts names a Qt translation too: no type the player opens.
    for (const QString &type : types)
        EXPECT_TRUE(type.startsWith("audio/") || type.startsWith("video/") || type.contains("mpegurl") ||
                    type == "application/xspf+xml")
            << type.toStdString();

    // A second player in the session takes a name of its own.
    RemoteOpen otherOpener(*f.player);
    // A bus name has one owner at a time. On its own connection this service finds the plain name
    // taken and falls back to one that carries the process id.
    MprisService other(*f.player, otherOpener, bus.connect("other"));
    ASSERT_TRUE(other.Connect());
    EXPECT_EQ(other.Name(), QStringLiteral("org.mpris.MediaPlayer2.velmot.instance%1").arg(::getpid()));
}

TEST_F(Mpris, PlayPauseStopAndPlayAreTheButtonsOfTheMainWindow)
{
    playList();
    EXPECT_EQ(playerctl({"status"}), "Playing");
    f.render(MainScreen::Player);
    // Compares 36 by 36 pixels of the drawn window with the look the skin holds for it. The
    // playing look is at x = 434; paused and stopped share the one at x = 0.
    EXPECT_TRUE(SameBlock(f.frame(), {171, 99}, f.skin, {434, 160}, 36, 36)) << "the playing look";

    struct Step {
        const char *command;
        PlaybackState state;
        const char *status;
        Spot playButton;  // its look in the skin
        const char *engineCall;
    };
    // The steps build on each other: each starts in the state the one before it left, so their
    // order matters. Play reaches the engine as "Run" from paused and from stopped alike.
    const Step steps[] = {
        {"play-pause", PlaybackState::Paused, "Paused", {0, 160}, "Pause"},
        {"play-pause", PlaybackState::Playing, "Playing", {434, 160}, "Run"},
        {"pause", PlaybackState::Paused, "Paused", {0, 160}, "Pause"},
        {"play", PlaybackState::Playing, "Playing", {434, 160}, "Run"},
        {"stop", PlaybackState::Stopped, "Stopped", {0, 160}, "Stop"},
        {"play", PlaybackState::Playing, "Playing", {434, 160}, "Run"},
    };
    for (const Step &step : steps) {
        // Emptied for each step, so that the expected call must come from this command and not
        // from an earlier "Run" or "Pause".
        f.fakeEngines.Log.clear();
        playerctl({step.command});
        EXPECT_EQ(s().PlayState, step.state) << step.command;
        EXPECT_TRUE(f.fakeEngines.Log.contains(step.engineCall))
            << step.command << ": " << f.fakeEngines.Log.join(", ").toStdString();
        EXPECT_EQ(playerctl({"status"}), step.status) << step.command;
        f.render(MainScreen::Player);
        EXPECT_TRUE(SameBlock(f.frame(), {171, 99}, f.skin, step.playButton, 36, 36)) << step.command;
    }
    EXPECT_EQ(s().CurrentFile, path("a.wav")) << "the same track throughout";
    // Play while playing and pause while paused change nothing.
    f.fakeEngines.Log.clear();
    playerctl({"play"});
    playerctl({"pause"});
    playerctl({"pause"});
    // Of the three commands only the first pause finds something to do, so the log holds one
    // entry.
    EXPECT_EQ(f.fakeEngines.Log, QStringList({"Pause"}));
}

TEST_F(Mpris, ATrackThatOpensIsPlayingAndStopCallsItOff)
{
    playList();
    // The fake engine leaves the opening of this file unfinished, which holds the player between
    // two tracks for as long as the test needs.
    f.fakeEngines.Script.Pending.append(path("b.wav"));
    // Counts the log entries that mention "Render", the engine call that begins an open.
    const auto opens = [&] { return f.fakeEngines.Log.filter("Render").size(); };
    playerctl({"next"});
    ASSERT_TRUE(s().OpenPending);
    EXPECT_EQ(playerctl({"status"}), "Playing") << "as the main window shows it";
    f.fakeEngines.Log.clear();
    playerctl({"play"});
    EXPECT_TRUE(s().OpenPending);
    EXPECT_EQ(opens(), 0) << "the open is not begun again";

    // Stop and play-pause call the open off, as the main window's buttons do.
    for (const char *command : {"stop", "play-pause"}) {
        // In the first round the open is still pending and play leaves it alone. In the second
        // round stop has called it off, so play has to begin it anew before play-pause can end it.
        playerctl({"play"});
        ASSERT_TRUE(s().OpenPending) << command;
        playerctl({command});
        EXPECT_FALSE(s().OpenPending) << command;
        EXPECT_EQ(s().PlayState, PlaybackState::Stopped) << command;
        EXPECT_EQ(playerctl({"status"}), "Stopped") << command;
    }
}

TEST_F(Mpris, NextAndPreviousStepThroughTheListAsTheButtonsDo)
{
    playList();
    // Set before the step, because the script is what the engine for the next track goes by.
    f.fakeEngines.Script.Duration = 90;  // b is longer
    playerctl({"next"});
    EXPECT_EQ(s().CurrentFile, path("b.wav"));
    EXPECT_EQ(s().SelectedTrack, 1) << "the list follows";
    EXPECT_EQ(playerctl({"metadata", "xesam:title"}), "b.wav");
    // No tick has run since the step, so the length of 90 s must come with the open itself; the 60
    // s of the first track would still show otherwise.
    EXPECT_EQ(metadata().value("mpris:length").toLongLong(), 90000000) << "its own length before the next tick";
    // The first of the two goes from b to a, the second wraps from a to c.
    playerctl({"previous"});
    playerctl({"previous"});
    EXPECT_EQ(s().CurrentFile, path("c.wav")) << "back from the first wraps to the last";
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    playerctl({"next"});
    EXPECT_EQ(s().CurrentFile, path("a.wav")) << "and on from the last to the first";
}

TEST_F(Mpris, NothingToPlayMeansNothingHappensAndTheCapabilitiesSaySo)
{
    ASSERT_TRUE(s().Tracks.isEmpty());
    for (const char *name : {"CanPlay", "CanPause", "CanGoNext", "CanGoPrevious", "CanSeek"})
        EXPECT_FALSE(property(name).toBool()) << name;
    EXPECT_TRUE(property("CanControl").toBool());
    for (const char *command : {"play", "play-pause", "next", "previous", "stop"}) playerctl({command});
    // With an empty list the commands must stop before an engine is even made.
    EXPECT_EQ(f.fakeEngines.Created, 0);
    EXPECT_EQ(s().PlayState, PlaybackState::Stopped);
    // With no current track the id is the path that the MPRIS standard reserves for this, as the
    // id may not be left empty.
    EXPECT_EQ(metadata().value("mpris:trackid").value<QDBusObjectPath>().path(),
              "/org/mpris/MediaPlayer2/TrackList/NoTrack");

    // The same questions with a list loaded, to show that the answers follow the state and are not
    // fixed.
    playList();
    for (const char *name : {"CanPlay", "CanPause", "CanGoNext", "CanGoPrevious", "CanSeek"})
        EXPECT_TRUE(property(name).toBool()) << name;
    playerctl({"stop"});
    EXPECT_FALSE(property("CanPause").toBool()) << "the pause button does nothing while stopped";
    EXPECT_TRUE(property("CanPlay").toBool());
}

TEST_F(Mpris, VolumeGoesToTheNearestOfTheEightLevels)
{
    struct Case {
        const char *set;
        int level;
    };
    // The level is the value times 7, rounded: 0.07 gives 0.49 and so 0, 0.08 gives 0.56 and so 1,
    // 0.92 gives 6.44 and so 6, 0.93 gives 6.51 and so 7. The tie at 0.5, which is 3.5, goes up to
    // 4. Values above 1 end at level 7.
    const Case cases[] = {{"0.0", 0}, {"0.5", 4}, {"0.07", 0}, {"0.08", 1}, {"0.93", 7}, {"0.92", 6},
                          {"1.0", 7}, {"0.3", 2}, {"2.5", 7}};
    for (const Case &c : cases) {
        playerctl({"volume", c.set});
        EXPECT_EQ(s().VolumeLevel, c.level) << c.set;
        // What is read back is the level reached and not the value sent: after 0.5 it is 4 / 7,
        // about 0.571429. The tolerance allows for the digits lost in playerctl's text.
        EXPECT_NEAR(playerctl({"volume"}).toDouble(), c.level / 7.0, 1e-6) << c.set;
        f.render(MainScreen::Player);
        // The seven cells stand 7 pixels apart from x = 51. At level 4 those at 51, 58, 65 and 72
        // are lit and the other three dark.
        for (int cell = 0; cell < 7; ++cell)
            EXPECT_TRUE(SameBlock(f.frame(), {51 + 7 * cell, 27}, f.skin,
                                  cell < c.level ? Spot{324, 168} : Spot{324, 160}, 5, 8))
                << c.set << " cell " << cell;
    }
    // The next media tick gives the engine the level, as after the volume bar.
    playList();
    // 0.43 times 7 is 3.01, so level 3.
    playerctl({"volume", "0.43"});
    tick();
    EXPECT_EQ(f.fakeEngines.Last->Volume, -1200) << "level 3, in hundredths of a decibel";
}

TEST_F(Mpris, ShuffleIsThePlayTypeRandom)
{
    EXPECT_EQ(playerctl({"shuffle"}), "Off");
    EXPECT_EQ(playerctl({"loop"}), "Playlist") << "the circle goes on past the last track";
    playerctl({"shuffle", "On"});
    EXPECT_EQ(s().PlayType, PlayTypeRandom);
    EXPECT_EQ(playerctl({"shuffle"}), "On");
    f.render(MainScreen::Player);
    // Random and circle are one setting shown by two buttons, so both are compared each time: one
    // must go dark when the other lights up.
    EXPECT_TRUE(SameBlock(f.frame(), {497, 52}, f.skin, {347, 169}, 13, 9)) << "random lit";
    EXPECT_TRUE(SameBlock(f.frame(), {482, 52}, f.skin, {334, 160}, 13, 9)) << "circle dark";
    playerctl({"shuffle", "Off"});
    EXPECT_EQ(s().PlayType, PlayTypeCircle);
    f.render(MainScreen::Player);
    EXPECT_TRUE(SameBlock(f.frame(), {497, 52}, f.skin, {347, 160}, 13, 9)) << "random dark";
    EXPECT_TRUE(SameBlock(f.frame(), {482, 52}, f.skin, {334, 169}, 13, 9)) << "circle lit";
    // A play type the player does not know stops at the end of the list.
    s().PlayType = "STOP";
    // Loop is worked out from the play type, so an unknown one must still give a valid answer.
    EXPECT_EQ(playerctl({"loop"}), "None");
    // Set from the desktop: none, then the whole list again; one track over is refused.
    playerctl({"loop", "Playlist"});
    EXPECT_EQ(s().PlayType, PlayTypeCircle);
    playerctl({"loop", "None"});
    EXPECT_EQ(s().PlayType, PlayTypeOnce);
    EXPECT_EQ(playerctl({"loop"}), "None");
    playerctl({"loop", "Track"});
    // The refusal leaves the value set just before, and does not fall back to the circle.
    EXPECT_EQ(s().PlayType, PlayTypeOnce) << "unchanged";
}

TEST_F(Mpris, PositionIsReadAndSetInTheTrack)
{
    playList();
    // Moves the engine behind the player's back; the tick then takes the position over.
    f.fakeEngines.Last->Position_ = 12.5;
    tick();
    // playerctl adds the time since it last heard while the track plays.
    EXPECT_NEAR(playerctl({"position"}).toDouble(), 12.5, 0.5);
    // Asked for directly, the value is exact: 12.5 s in microseconds, with nothing added for time
    // passed.
    EXPECT_EQ(property("Position").toLongLong(), 12500000);

    struct Case {
        QStringList args;
        double position;  // where the engine is afterwards
    };
    // Each case starts where the one before it ended: 30, less 5 is 25, less 40 would be negative
    // and stops at 0, plus 10 is 10. The last is an absolute position beyond the end, so the
    // engine stays at 10.
    const Case cases[] = {
        {{"position", "30"}, 30},     // absolute
        {{"position", "5-"}, 25},     // back by five seconds
        {{"position", "40-"}, 0},     // not before the start
        {{"position", "10+"}, 10},    // forward
        {{"position", "75"}, 10},     // past the end of a 60 s track: ignored
    };
    for (const Case &c : cases) {
        playerctl(c.args);
        EXPECT_DOUBLE_EQ(f.fakeEngines.Last->Position_, c.position) << c.args.join(' ').toStdString();
        EXPECT_EQ(s().PlayState, PlaybackState::Playing) << c.args.join(' ').toStdString();
    }
    // 10 / 60 * 50 is 8.33, so cells 0 to 7 are lit, the last of them at x = 211.
    f.render(MainScreen::Player);
    // 10 s of 60 lights 8 of the 50 cells.
    for (int cell = 0; cell < 50; ++cell)
        EXPECT_TRUE(SameBlock(f.frame(), {162 + 7 * cell, 70}, f.skin,
                              cell < 8 ? Spot{329, 168} : Spot{329, 160}, 5, 8))
            << "progress cell " << cell;

    // A paused track stays paused where it was moved to.
    playerctl({"pause"});
    playerctl({"position", "20"});
    EXPECT_DOUBLE_EQ(f.fakeEngines.Last->Position_, 20);
    EXPECT_EQ(s().PlayState, PlaybackState::Paused);
    // A seek past the end is the next track.
    playerctl({"position", "50+"});
    EXPECT_EQ(s().CurrentFile, path("b.wav"));
}

TEST_F(Mpris, APositionForATrackNoLongerCurrentIsIgnored)
{
    playList();
    const QDBusObjectPath first = metadata().value("mpris:trackid").value<QDBusObjectPath>();
    playerctl({"next"});
    tick();
    const QDBusObjectPath second = metadata().value("mpris:trackid").value<QDBusObjectPath>();
    EXPECT_NE(first.path(), second.path());
    f.fakeEngines.Log.clear();
    // The wrapping fixes the D-Bus types as object path and 64-bit integer. A plain int would be
    // sent as 32 bits and not match the method's signature.
    call("org.mpris.MediaPlayer2.Player", "SetPosition",
         {QVariant::fromValue(first), QVariant::fromValue(qlonglong(20000000))});
    // The entries are joined so that the name is also found as part of a longer entry.
    EXPECT_FALSE(f.fakeEngines.Log.join(',').contains("SetPosition")) << f.fakeEngines.Log.join(", ").toStdString();
    call("org.mpris.MediaPlayer2.Player", "SetPosition",
         {QVariant::fromValue(second), QVariant::fromValue(qlonglong(20000000))});
    // The same call with the current id does move the track, so it was the old id that made the
    // first one fail.
    EXPECT_DOUBLE_EQ(f.fakeEngines.Last->Position_, 20);
}

TEST_F(Mpris, MetadataNamesTheCurrentTrack)
{
    // A name that is not UTF-8, made byte for byte.
    const QByteArray odd = QFile::encodeName(f.folder.path("")) + "\xC3\xA4 b\xFF.wav";
    std::FILE *file = std::fopen(odd.constData(), "w");
    ASSERT_TRUE(file);
    std::fclose(file);
    ImportCommandLine(*f.player, {odd, "http://radio.example/live.mp3"});
    tick();
    QVariantMap m = metadata();
    const QString id = m.value("mpris:trackid").value<QDBusObjectPath>().path();
    EXPECT_TRUE(id.startsWith("/org/velmot/track/")) << id.toStdString();
    EXPECT_EQ(m.value("mpris:length").toLongLong(), 60000000);
    EXPECT_EQ(m.value("xesam:url").toString(),
              "file://" + QString::fromLatin1(QFile::encodeName(f.folder.path("")).toPercentEncoding("/")) +
                  "%C3%A4%20b%FF.wav")
        << "each byte of the name as it is";
    // The title is text for display, so the invalid byte becomes U+FFFD, written here as EF BF BD.
    // The URL above keeps it as %FF.
    EXPECT_EQ(m.value("xesam:title").toString(), QString::fromUtf8("\xC3\xA4 b\xEF\xBF\xBD.wav"));
    EXPECT_EQ(TrackOfUri(m.value("xesam:url").toString()), odd) << "the URL leads back to the file";

    playerctl({"next"});
    EXPECT_EQ(s().CurrentIndex, 1) << lastError.toStdString();
    m = metadata();
    EXPECT_EQ(m.value("xesam:url").toString(), "http://radio.example/live.mp3");
    // For a stream too, the title is the last part of the address.
    EXPECT_EQ(m.value("xesam:title").toString(), "live.mp3");
    EXPECT_NE(m.value("mpris:trackid").value<QDBusObjectPath>().path(), id);
    std::remove(odd.constData());  // the temporary folder cannot name it
}

TEST_F(Mpris, ChangesAreToldOnceWhenTheyHappenAndJumpsAsSeeks)
{
    Listener listener;
    // Connected before anything plays, so that the signals of the first track are heard as well.
    ASSERT_TRUE(probe.connect(QString(), MprisService::ObjectPath, "org.freedesktop.DBus.Properties",
                              "PropertiesChanged", &listener,
                              SLOT(changed(QString, QVariantMap, QStringList))));
    ASSERT_TRUE(probe.connect(QString(), MprisService::ObjectPath, "org.mpris.MediaPlayer2.Player", "Seeked",
                              &listener, SLOT(seeked(qlonglong))));
    playList();
    // Signals arrive through the bus some time after the tick. Every check below therefore waits
    // first, above all those that expect no signal.
    Wait(200);
    ASSERT_FALSE(listener.changes.isEmpty()) << "the start of the first track";
    EXPECT_EQ(listener.changes.last().value("PlaybackStatus").toString(), "Playing");
    listener.changes.clear();

    // Nothing changes, nothing is told.
    for (int i = 0; i < 5; ++i) tick();
    Wait(200);
    EXPECT_TRUE(listener.changes.isEmpty());
    EXPECT_TRUE(listener.seeks.isEmpty());

    // The volume button: told at the next tick, and only the volume.
    RaiseVolume(*f.player);
    // The first tick tells the change; the second must find nothing new.
    tick();
    tick();
    Wait(200);
    // Fatal, because the first entry is read right after it.
    ASSERT_EQ(listener.changes.size(), 1);
    EXPECT_EQ(listener.changes[0].keys(), QStringList({"Volume"}));
    EXPECT_DOUBLE_EQ(listener.changes[0].value("Volume").toDouble(), 5 / 7.0);
    listener.changes.clear();

    // A click on the progress bar moves the position: a seek.
    SeekToCell(*f.player, 26);
    tick();
    Wait(200);
    ASSERT_EQ(listener.seeks.size(), 1);
    // The 25 cells before cell 26 stand for 1.2 s each in a 60 s track, which makes 30 s.
    EXPECT_EQ(listener.seeks[0], 30000000);
    EXPECT_TRUE(listener.changes.isEmpty());
    listener.seeks.clear();

    // A seek from the desktop: told once.
    playerctl({"position", "10"});
    // The command has already told its jump; this tick must not take the new position for another
    // one.
    tick();
    Wait(200);
    ASSERT_EQ(listener.seeks.size(), 1) << "one Seeked per jump";
    EXPECT_EQ(listener.seeks[0], 10000000);
    listener.seeks.clear();
    listener.changes.clear();

    // Another track: its metadata with a new id, no seek.
    StepForward(*f.player);
    tick();
    Wait(200);
    ASSERT_EQ(listener.changes.size(), 1);
    const QVariantMap m = qdbus_cast<QVariantMap>(listener.changes[0].value("Metadata").value<QDBusArgument>());
    EXPECT_TRUE(m.value("xesam:url").toString().endsWith("/b.wav")) << m.value("xesam:url").toString().toStdString();
    // The id told in the signal has to be the one a later query gives, as clients send it back
    // with SetPosition.
    EXPECT_EQ(m.value("mpris:trackid").value<QDBusObjectPath>(),
              metadata().value("mpris:trackid").value<QDBusObjectPath>());
    // The position fell from 10 s back to the start of the new track, which must not count as a
    // jump.
    EXPECT_TRUE(listener.seeks.isEmpty());
}

TEST_F(Mpris, OpenUriDoesWhatTheCommandLineDoesWithOneArgument)
{
    playList();
    // The slashes are left out of the encoding so that the path keeps its parts.
    playerctl({"open", QString::fromLatin1("file://" + path("b.wav").toPercentEncoding("/"))});
    Wait(100);
    tick();
    // The opened file replaces the list of three and is not added to it.
    EXPECT_EQ(s().Tracks, QList<QByteArray>({path("b.wav")}));
    EXPECT_EQ(s().CurrentFile, path("b.wav"));
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    EXPECT_EQ(f.shownNames(), QStringList({"b.wav"}));

    // A folder brings its files; a scheme the player does not speak is refused.
    playerctl({"open", QString::fromLatin1("file://" + QFile::encodeName(f.folder.path("")).toPercentEncoding("/"))});
    Wait(100);
    tick();
    // The folder also holds the player's own files, but its three tracks alone enter the list.
    EXPECT_EQ(s().Tracks.size(), 3);
    // Sent through the probe and not through playerctl, because the type of the reply is what is
    // checked.
    const QDBusMessage refused = call("org.mpris.MediaPlayer2.Player", "OpenUri", {"ftp://example.org/a.wav"});
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    Wait(100);
    EXPECT_EQ(s().Tracks.size(), 3);

    // A name that brings no track changes nothing: the list, the track and its playing stay.
    playerctl({"next"});
    // The step before makes b the current track, so a list that was loaded again and started from
    // the top would show.
    const QByteArray playing = s().CurrentFile;
    f.fakeEngines.Log.clear();
    playerctl({"open", QString::fromLatin1("file://" + path("notes.txt"))});
    Wait(100);
    tick();
    EXPECT_EQ(s().Tracks.size(), 3);
    EXPECT_EQ(s().CurrentFile, playing);
    EXPECT_EQ(s().SelectedTrack, 1);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    // No new engine was made, so the track was not quietly started again.
    EXPECT_FALSE(f.fakeEngines.Log.contains("Create"));
}

TEST_F(Mpris, RaiseShowsTheMainWindowAndQuitClosesAsTheCloseBoxDoes)
{
    // Hidden first, so that Raise has something to bring back.
    f.player->ShowMainWindow(false);
    call("org.mpris.MediaPlayer2", "Raise");
    EXPECT_TRUE(f.player->MainWindowShown());
    call("org.mpris.MediaPlayer2", "Quit");
    // Gives the close time to run its course before its results are looked at.
    Wait(100);
    EXPECT_TRUE(f.player->Closed());
    EXPECT_TRUE(f.folder.exists("playlist.velmot")) << "saved as at every close";
}

// These two functions need neither a bus nor a player, so the test does without the fixture.
TEST(MprisValues, UrisAndTracksGoBothWays)
{
    struct Case {
        const char *uri;
        QByteArray track;  // empty: refused
    };
    // Percent codes become raw bytes, even those that are not UTF-8, and a letter written out
    // gives the same bytes as its code. The scheme is matched without regard to case but kept as
    // written. Refused are an unknown scheme, a file on another host and a bare path.
    const Case cases[] = {
        {"file:///music/a%20b.wav", "/music/a b.wav"},
        {"file:///music/%FF%C3%A4.mp3", "/music/\xFF\xC3\xA4.mp3"},
        {"file:///music/\xC3\xA4.mp3", "/music/\xC3\xA4.mp3"},
        {"http://radio.example/live?x=1", "http://radio.example/live?x=1"},
        {"MMS://radio.example/live", "MMS://radio.example/live"},
        {"ftp://example.org/a.mp3", ""},
        {"file://otherhost/music/a.mp3", ""},
        {"/music/a.mp3", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TrackOfUri(QString::fromUtf8(c.uri)), c.track) << c.uri;
        // The way back starts from the track and not from the URI, because one file can be written
        // as several URIs, with a letter either plain or encoded.
        if (!c.track.isEmpty()) EXPECT_EQ(TrackOfUri(UrlOfTrack(c.track)), c.track) << c.uri;
    }
}

}  // namespace

#include "mpris_test.moc"
