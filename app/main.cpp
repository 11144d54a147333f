#include "app/Application.h"
#include "app/DesktopPlayer.h"
#include "platform/Clock.h"
#include "platform/DisplayLoss.h"
#include "platform/MessageBoxes.h"
#include "platform/MpvEngine.h"
#include "platform/MpvLibrary.h"
#include "platform/PointerPosition.h"
#include "platform/PowerControl.h"
#include "platform/ProgramFolder.h"
#include "platform/ScreenSaver.h"
#include "platform/SignalWatcher.h"
#include "platform/UrlOpener.h"
#include "platform/UserDialogs.h"
#include "session/MprisService.h"
#include "session/RemoteOpen.h"
#include "session/SingleInstance.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

const char Usage[] =
    "Usage: %s [FILE | FOLDER | PLAYLIST.velmot]...\n"
    "A small media player for audio and video files and http: / https: / mms: streams.\n"
    "\n"
    "Named files, folders and playlists replace the playlist and start playing:\n"
    "each supported file is added, each folder with the supported files of all\n"
    "its sub-folders, and each .velmot playlist with its lines. Without them the\n"
    "playlist of the last run comes back.\n"
    "\n"
    "While a velmot with the same settings folder runs in the desktop session, a\n"
    "start hands it the names and ends: that player plays them. Without names it\n"
    "is brought to the front.\n"
    "\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"
    "\n"
    "A file whose name starts with \"-\" is named as ./-name.\n";

// Runs `step` once the first window has been painted: that paint must not
// wait for what the step loads or asks.
class AfterFirstPaint : public QObject {
public:
    explicit AfterFirstPaint(std::function<void()> step) : step(std::move(step)) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { step(); });
        }
        return false;
    }

private:
    std::function<void()> step;
};

}  // namespace

int main(int argc, char **argv)
{
    // Before anything opens a file or a connection.
    ReserveStandardDescriptors();

    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(Usage, argv[0]);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("velmot %s\n", VELMOT_VERSION);
            return 0;
        }
    }

    // Skinned windows place themselves, which only X11 allows: prefer XWayland.
    const bool chosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!chosen && !qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
    if (!chosen && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "velmot: no display to show its windows on.\n"
                     "Start it inside a desktop session, or on a virtual one:\n"
                     "  xvfb-run -a -s \"-screen 0 1280x800x24\" %s [FILES...]\n",
                     argv[0]);
        return 1;
    }

    // A player with the same settings folder runs in this session: it takes
    // the files, and this start ends, before the windows' libraries load.
    // (Toolkit options such as -display are handed over as names too.)
    const Locations where = LocateFolders(ProgramFolder());
    QDBusConnection bus = QDBusConnection::sessionBus();
    QList<QByteArray> handedOver;
    for (int i = 1; i < argc; ++i) handedOver.append(QByteArray(argv[i]));
    const StartRole role = ClaimOrHandOver(bus, InstanceBusName(where.ConfigDir), ArgumentsForHandOver(handedOver));
    if (role == StartRole::HandedOver) return 0;

    // Without native windows to hand to the media engine (Wayland), it renders
    // in a context of its own whose textures the video window draws. On X11 it
    // draws into the window itself, and nothing loads OpenGL before a picture.
    if (qgetenv("QT_QPA_PLATFORM") != "xcb") QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    VelmotApplication app(argc, argv);
    // The media engine reads numbers the C way whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    // Every window's icon: the desktop's (the installed one, in its theme),
    // or the one beside the program.
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("velmot"), QIcon(where.DataDir + "res/velmot.svg")));

    QtMessageBoxes boxes;
    MpvEngineFactory engines;
    QtUserDialogs dialogs;
    QtPointerPosition pointer;
    DBusScreenSaver screenSaver;
    SystemClock clock;
    LogindPowerControl power;
    DesktopUrlOpener urls(bus);
    DesktopPlayer player(where, Services{boxes, engines, dialogs, pointer, screenSaver, clock, power, urls});
    // The toolkit has taken its own options out of argv; the rest are paths, as bytes.
    for (int i = 1; i < argc; ++i) player.Arguments.append(QByteArray(argv[i]));
    // Later starts' files, and those the desktop's media controls open.
    RemoteOpen opener(player);
    InstanceService instance(opener, bus);
    if (role == StartRole::First) instance.Register();
    MprisService mpris(player, opener, bus);

    // Watched from before the start: a folder named on the command line is
    // scanned during it, and the desktop may ask the player to end meanwhile.
    // A request while a start-up error is shown ends the program with that error;
    // after a request no box waits for an answer.
    SignalWatcher endWatcher;
    bool endRequested = false;
    const auto requestEnd = [&] {
        boxes.StopAsking();
        if (player.HasMainWindow()) {
            player.CloseProgram();
        } else {
            endRequested = true;
            QCoreApplication::exit(1);
        }
    };
    QObject::connect(&endWatcher, &SignalWatcher::endRequested, &app, requestEnd);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, requestEnd);
    // The media engine loads when there are tracks to play (a player started
    // with an empty list does not hold it before the user adds one), and the
    // desktop's media controls come.
    AfterFirstPaint afterFirstPaint([&] {
        // With tracks in the list, a play is likely: the engine and a core
        // are made ready meanwhile, so that the first click sounds at once.
        if (player.State.PendingStart || !player.State.Tracks.isEmpty()) engines.Prepare();
        if (mpris.Connect()) player.AfterMediaTick = [&mpris] { mpris.NoticeChanges(); };
    });
    app.installEventFilter(&afterFirstPaint);
    if (!player.Start()) return 1;
    if (endRequested) player.CloseProgram();

    // Closed already during the start (in a scan): the loop would never end.
    if (!player.Closed()) {
        const DisplayLossSave saveWhenTheDisplayGoes([&player] { player.SaveNow(); });
        app.exec();
    }
    player.Shutdown();
    return 0;
}
