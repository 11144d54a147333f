#include "app/Player.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/MpvEngine.h"
#include "platform/MpvLibrary.h"
#include "platform/PointerPosition.h"
#include "platform/PowerControl.h"
#include "platform/ScreenSaver.h"
#include "platform/SignalWatcher.h"
#include "platform/UrlOpener.h"
#include "platform/UserDialogs.h"

#include <QByteArray>
#include <QEvent>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

const char Usage[] =
    "Usage: %s [FILE | FOLDER | PLAYLIST.velmot]...\n"
    "A small media player for audio and video files and http: / mms: streams.\n"
    "\n"
    "Named files, folders and playlists replace the playlist and start playing:\n"
    "each supported file is added, each folder with the supported files of all\n"
    "its sub-folders, and each .velmot playlist with its lines. Without them the\n"
    "playlist of the last run comes back.\n"
    "\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"
    "\n"
    "A file whose name starts with \"-\" is named as ./-name.\n";

// Starts loading the media engine once the first window has been painted,
// when a track waits to start: that paint must not wait for the engine's
// libraries, and a player started without tracks does not hold them in
// memory before the user opens one.
class AfterFirstPaint : public QObject {
public:
    explicit AfterFirstPaint(std::function<bool()> trackWaits) : trackWaits(std::move(trackWaits)) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, [this] {
                if (trackWaits()) PreloadMpvLibrary();
            });
        }
        return false;
    }

private:
    std::function<bool()> trackWaits;
};

}  // namespace

int main(int argc, char **argv)
{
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

    // The media engine renders in a context of its own whose textures the video window draws.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    VelmotApplication app(argc, argv);
    // The media engine reads numbers the C way whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");

    QtMessageBoxes boxes;
    MpvEngineFactory engines;
    QtUserDialogs dialogs;
    QtPointerPosition pointer;
    DBusScreenSaver screenSaver;
    SystemClock clock;
    LogindPowerControl power;
    DesktopUrlOpener urls;
    Player player(LocateFolders(QCoreApplication::applicationDirPath()),
                  Services{boxes, engines, dialogs, pointer, screenSaver, clock, power, urls});
    // The toolkit has taken its own options out of argv; the rest are paths, as bytes.
    for (int i = 1; i < argc; ++i) player.Arguments.append(QByteArray(argv[i]));

    // Watched from before the start: a folder named on the command line is
    // scanned during it, and the desktop may ask the player to end meanwhile.
    // A request while a start-up error is shown ends the program with that error;
    // after a request no box waits for an answer.
    SignalWatcher endWatcher;
    bool endRequested = false;
    const auto requestEnd = [&] {
        boxes.StopAsking();
        if (player.mainWindow) {
            player.CloseProgram();
        } else {
            endRequested = true;
            QCoreApplication::exit(1);
        }
    };
    QObject::connect(&endWatcher, &SignalWatcher::endRequested, &app, requestEnd);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, requestEnd);
    AfterFirstPaint afterFirstPaint([&player] { return player.State.PendingStart; });
    app.installEventFilter(&afterFirstPaint);
    if (!player.Start()) return 1;
    if (endRequested) player.CloseProgram();

    // Closed already during the start (in a scan): the loop would never end.
    if (!player.Closed()) app.exec();
    player.Shutdown();
    return 0;
}
