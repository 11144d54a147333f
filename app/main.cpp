#include "app/Player.h"
#include "mainwindow/MainForm.h"
#include "platform/MessageBoxes.h"
#include "platform/MpvEngine.h"
#include "platform/SignalWatcher.h"

#include <QByteArray>
#include <clocale>
#include <cstdio>

int main(int argc, char **argv)
{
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
    Player player(LocateFolders(QCoreApplication::applicationDirPath()), boxes, engines);

    // Watch for the desktop's end requests from the start: one that comes while
    // the windows are being made is answered as soon as they exist, and one that
    // comes while a start-up error is shown ends the program with that error.
    SignalWatcher endWatcher;
    bool started = false;
    bool endRequested = false;
    auto requestEnd = [&] {
        if (started) {
            player.mainForm->RequestClose();
        } else {
            endRequested = true;
            QCoreApplication::exit(1);
        }
    };
    QObject::connect(&endWatcher, &SignalWatcher::endRequested, &app, requestEnd);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, requestEnd);

    if (!player.Start()) return 1;
    started = true;
    if (endRequested) player.mainForm->RequestClose();
    if (!player.mainForm->IsClosed()) app.exec();
    player.Shutdown();
    return 0;
}
