#pragma once
// A player started in a throw-away program folder that holds the data files
// the build made (languages and skins), as it starts from build/.
#include "app/DesktopPlayer.h"
#include "mainwindow/MainWindow.h"
#include "platform/FakeMediaEngine.h"
#include "platform/MessageBoxes.h"
#include "platform/Clock.h"
#include "platform/PointerPosition.h"
#include "platform/PowerControl.h"
#include "platform/UrlOpener.h"
#include "platform/ScreenSaver.h"
#include "platform/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <clocale>
#include <functional>
#include <memory>

// Runs the benchmarks inside the application object, then lets `done` close
// the player they shared. Off screen unless the benchmark needs a display.
inline int RunBenchmarks(int argc, char **argv, const std::function<void()> &done, bool offscreen = true)
{
    if (offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    done();
    return 0;
}

struct BenchPlayer {
    QTemporaryDir dir;
    RecordingMessageBoxes boxes;
    FakeMediaEngineFactory fakeEngines;
    MediaEngineFactory *engines = &fakeEngines;  // a benchmark may put the real engine here
    ScriptedDialogs dialogs;
    FakePointerPosition pointer;
    FakeScreenSaver screenSaver;
    FakeClock clock;
    FakePowerControl power;
    FakeUrlOpener urls;
    std::unique_ptr<DesktopPlayer> player;
    const QString root = makeFolder(dir);

    // Starts the windows with the heartbeat stopped: the benchmark drives the ticks.
    void start()
    {
        player = std::make_unique<DesktopPlayer>(Locations{root, root}, Services{boxes, *engines, dialogs, pointer, screenSaver, clock, power, urls});
        if (!player->Start()) qFatal("%s", qPrintable(boxes.Errors.join('\n')));
        player->Beat.Stop();
    }

private:
    static QString makeFolder(const QTemporaryDir &dir)
    {
        const QString root = dir.path() + QLatin1Char('/');
        QDir().mkpath(root + "res");
        const QString res = QStringLiteral(VELMOT_BINARY_DIR "/res/");
        for (const QString &name : QDir(res).entryList(QDir::Files)) QFile::copy(res + name, root + "res/" + name);
        return root;
    }
};
