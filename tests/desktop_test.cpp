// Desktop services spoken to for real, on a private message bus: the
// screen-saver hold as a desktop's service receives it.
#include "PlayerFixture.h"
#include "playback/PlaybackControl.h"
#include "PrivateBus.h"
#include "platform/PowerControl.h"
#include "platform/ScreenSaver.h"
#include "platform/UrlOpener.h"

#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QDBusUnixFileDescriptor>
#include <poll.h>
#include <unistd.h>

namespace {

// The desktop's screen-saver service, answering from a thread of its own
// while the player waits for it.
class SaverService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls()
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }

public Q_SLOTS:
    uint Inhibit(const QString &application, const QString &reason)
    {
        QMutexLocker lock(&mutex_);
        calls_ << QStringLiteral("Inhibit %1: %2").arg(application, reason);
        return 7;
    }
    void UnInhibit(uint cookie)
    {
        QMutexLocker lock(&mutex_);
        calls_ << QStringLiteral("UnInhibit %1").arg(cookie);
    }

private:
    QMutex mutex_;
    QStringList calls_;
};

// systemd-logind's manager, as far as switching off goes.
class LogindService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QStringList calls()
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }

    // Whether the last inhibitor handed out is still held: its descriptor
    // open in the player. logind's end of it sees the close as a hang-up.
    bool InhibitorHeld()
    {
        QMutexLocker lock(&mutex_);
        if (inhibitorEnd_ < 0) return false;
        pollfd end{inhibitorEnd_, POLLIN, 0};
        return ::poll(&end, 1, 0) == 0;
    }
    ~LogindService() override
    {
        if (inhibitorEnd_ >= 0) ::close(inhibitorEnd_);
    }

public Q_SLOTS:
    void PowerOff(bool interactive)
    {
        QMutexLocker lock(&mutex_);
        calls_ << QStringLiteral("PowerOff %1").arg(interactive ? "true" : "false");
    }
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode)
    {
        QMutexLocker lock(&mutex_);
        calls_ << QStringList{QStringLiteral("Inhibit"), what, who, why, mode}.join(' ');
        int ends[2];
        if (::pipe(ends) != 0) return {};
        if (inhibitorEnd_ >= 0) ::close(inhibitorEnd_);
        inhibitorEnd_ = ends[0];
        QDBusUnixFileDescriptor handed(ends[1]);  // a copy goes to the caller
        ::close(ends[1]);
        return handed;
    }

private:
    QMutex mutex_;
    QStringList calls_;
    int inhibitorEnd_ = -1;
};

class Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
        thread.start();
        service.moveToThread(&thread);
    }
    void TearDown() override
    {
        thread.quit();
        thread.wait();
    }
    // Offers the service at `path` under its well-known name.
    void Offer(const QString &path)
    {
        QDBusConnection connection = bus.connect(QStringLiteral("service"));
        ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        ASSERT_TRUE(connection.registerObject(path, &service, QDBusConnection::ExportAllSlots));
    }

    // A fake logind on the test's bus, answering from the service thread.
    void OfferLogind(QDBusConnection &connection, LogindService &logind)
    {
        logind.moveToThread(&thread);
        ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.login1")));
        ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                              QDBusConnection::ExportAllSlots));
    }

    void TakeAndGiveBack(const QString &path)
    {
        Offer(path);
        DBusScreenSaver saver(bus.connect(QStringLiteral("player")));
        const std::optional<uint32_t> cookie = saver.Inhibit("velmot", "Playing a video");
        ASSERT_TRUE(cookie.has_value());
        EXPECT_EQ(*cookie, 7u);
        saver.UnInhibit(*cookie);
        EXPECT_EQ(service.calls(), (QStringList{"Inhibit velmot: Playing a video", "UnInhibit 7"}));
    }

    PrivateBus bus;
    QThread thread;
    SaverService service;
};

TEST_F(Desktop, AHoldIsTakenAndGivenBackAtTheStandardPlace)
{
    TakeAndGiveBack(QStringLiteral("/org/freedesktop/ScreenSaver"));
}

TEST_F(Desktop, AHoldIsTakenAndGivenBackWhereOlderDesktopsKeepIt)
{
    TakeAndGiveBack(QStringLiteral("/ScreenSaver"));
}

TEST_F(Desktop, NoServiceOrNoBusTakesNoHoldAndDoesNotWait)
{
    QElapsedTimer clock;
    clock.start();
    DBusScreenSaver withoutService(bus.connect(QStringLiteral("player")));
    EXPECT_FALSE(withoutService.Inhibit("velmot", "Playing a video").has_value());
    withoutService.UnInhibit(1);  // nothing taken, nothing sent

    DBusScreenSaver withoutBus(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                             QStringLiteral("nowhere")));
    EXPECT_FALSE(withoutBus.Inhibit("velmot", "Playing a video").has_value());
    withoutBus.UnInhibit(1);
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
    EXPECT_LT(clock.elapsed(), 1500) << "a missing service answers at once";
    EXPECT_TRUE(service.calls().isEmpty());
}

// The whole way: a double-click on the picture, the hold on the bus, and its
// release when the program ends while full screen.
TEST_F(Desktop, TheVideoWindowHoldsTheScreenSaverOffUntilTheProgramEnds)
{
    Offer(QStringLiteral("/org/freedesktop/ScreenSaver"));
    DBusScreenSaver saver(bus.connect(QStringLiteral("player")));
    PlayerFixture f;
    f.saver = &saver;
    f.fakeEngines.Script.HasPicture = true;
    ASSERT_TRUE(f.start());
    f.folder.write("a.avi", "x");
    AddTrack(*f.player, QFile::encodeName(f.folder.path("a.avi")));
    TakeCurrentFile(f.state());
    PlayCurrent(*f.player);
    ASSERT_TRUE(f.videoWindow().isVisible());

    f.videoWindow().PictureDoubleClicked();
    EXPECT_EQ(service.calls(), QStringList{"Inhibit velmot: Playing a video"});
    f.stop();
    EXPECT_EQ(service.calls(), (QStringList{"Inhibit velmot: Playing a video", "UnInhibit 7"}));
}

// The request as the program makes it on the system bus; here on a bus of
// the test's own.
TEST_F(Desktop, TheSwitchOffRequestReachesLogindNotInteractive)
{
    LogindService logind;
    QDBusConnection connection = bus.connect(QStringLiteral("logind"));
    OfferLogind(connection, logind);
    LogindPowerControl power(bus.connect(QStringLiteral("player")));
    EXPECT_TRUE(power.PowerOff());
    EXPECT_EQ(logind.calls(), QStringList{"PowerOff false"});
    connection.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
    // The service's thread ends before the service does.
    thread.quit();
    thread.wait();
}

// The desktop's file manager, as its service on the session bus answers.
class FileManagerService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
public Q_SLOTS:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        shown << uris;
        shown << "startup id: " + startupId;
    }
};

// The settings folder opens in the file manager, the settings file picked
// out; without a file manager on the bus, the folder goes to the opener.
TEST(DesktopFileManager, ShowsTheItemOrHandsItsFolderToTheOpener)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    const QUrl item = QUrl::fromLocalFile(QStringLiteral("/home/someone/.config/velmot/config.ini"));
    QList<QUrl> opened;
    DesktopUrlOpener urls(bus.connect(QStringLiteral("player")), [&](const QUrl &url) { opened << url; });

    // An opener that is gone when the answer comes does nothing with it.
    QList<QUrl> openedLate;
    {
        DesktopUrlOpener gone(bus.connect(QStringLiteral("player")), [&](const QUrl &url) { openedLate << url; });
        gone.ShowInFileManager(item);
    }
    urls.ShowInFileManager(item);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 5000)) << "no file manager: the opener";
    QTest::qWait(100);
    EXPECT_EQ(openedLate, QList<QUrl>()) << "the answer to an opener that is gone";
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/someone/.config/velmot"))});

    FileManagerService manager;
    QDBusConnection connection = bus.connect(QStringLiteral("file manager"));
    ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                          QDBusConnection::ExportAllSlots));
    opened.clear();
    urls.ShowInFileManager(item);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.shown.isEmpty(); }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(manager.shown, (QStringList{"file:///home/someone/.config/velmot/config.ini", "startup id: "}));
    EXPECT_EQ(opened, QList<QUrl>()) << "the file manager answered: nothing else opens";
    connection.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
}

// The hold while music plays: a block inhibitor of sleep and idle, held by
// its descriptor and let go by closing it.
TEST_F(Desktop, SleepIsHeldOffThroughLogindUntilLetGo)
{
    LogindService logind;
    QDBusConnection connection = bus.connect(QStringLiteral("logind"));
    OfferLogind(connection, logind);
    {
        LogindPowerControl power(bus.connect(QStringLiteral("player")));
        power.HoldSleep(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return logind.InhibitorHeld(); }, 5000));
        EXPECT_EQ(logind.calls(), QStringList{"Inhibit sleep:idle velmot Playing music block"});
        power.HoldSleep(true);
        QTest::qWait(100);
        EXPECT_EQ(logind.calls().size(), 1) << "one hold at a time";
        power.HoldSleep(false);
        EXPECT_FALSE(logind.InhibitorHeld()) << "let go at once";

        // Let go before the answer came: the answer's hold is let go too.
        power.HoldSleep(true);
        power.HoldSleep(false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return logind.calls().size() == 2; }, 5000));
        QTest::qWait(200);
        EXPECT_FALSE(logind.InhibitorHeld());

        power.HoldSleep(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return logind.InhibitorHeld(); }, 5000));
    }
    // The last answer may still be on its way when the control goes: its
    // descriptor is closed as the answer comes in.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !logind.InhibitorHeld(); }, 5000)) << "the control gone, the hold is gone";

    // Gone before logind could answer at all: the answer finds no control,
    // and the hold it brings is let go.
    {
        LogindPowerControl power(bus.connect(QStringLiteral("player")));
        power.HoldSleep(true);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return logind.calls().size() == 4; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !logind.InhibitorHeld(); }, 5000)) << "an answer to a control that is gone";
    connection.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
    thread.quit();
    thread.wait();
}

TEST(DesktopWithoutLogind, ARefusedOrUnansweredRequestIsNoSuccess)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    LogindPowerControl power(bus.connect(QStringLiteral("nobody home")));
    EXPECT_FALSE(power.PowerOff());
}

}  // namespace

#include "desktop_test.moc"
