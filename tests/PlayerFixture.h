#pragma once
// The three real windows over a throw-away program folder, with error boxes
// recorded instead of shown.
#include "app/DesktopPlayer.h"
#include "app/Ticks.h"
#include "mainwindow/MainWindow.h"
#include "platform/FakeMediaEngine.h"
#include "platform/MessageBoxes.h"
#include "platform/Clock.h"
#include "platform/PointerPosition.h"
#include "platform/PowerControl.h"
#include "platform/UrlOpener.h"
#include "platform/ScreenSaver.h"
#include "platform/ScriptedDialogs.h"
#include "playlist/DefaultPlaylist.h"
#include "playlist/NameListModel.h"
#include "playlist/PlaylistCommands.h"
#include "playlist/PlaylistWindow.h"
#include "playlist/TrackImport.h"
#include "playlist/Tracks.h"
#include "video/VideoWindow.h"
#include "TestFolder.h"

#include <QApplication>
#include <QEventLoop>
#include <QListView>

struct PlayerFixture {
    TestFolder folder;
    RecordingMessageBoxes boxes;
    FakeMediaEngineFactory fakeEngines;
    MediaEngineFactory *engines = &fakeEngines;  // a test may put the real engine here
    ScriptedDialogs dialogs;
    FakePointerPosition pointer;  // where the mouse pointer is
    FakeScreenSaver screenSaver;
    FakeClock clock;
    FakePowerControl power;
    FakeUrlOpener urls;
    ScreenSaver *saver = &screenSaver;  // a test may put the real service here
    QList<QByteArray> arguments;  // the command line the player starts with
    std::unique_ptr<DesktopPlayer> player;

    // Starts the player as the program does; false when start-up stopped.
    bool start()
    {
        player = std::make_unique<DesktopPlayer>(Locations{folder.dir(), folder.dir()},
                                          Services{boxes, *engines, dialogs, pointer, *saver, clock, power, urls});
        player->Arguments = arguments;
        return player->Start();
    }
    // Starts with the heartbeat stopped: the test drives every tick itself.
    void startStill()
    {
        ASSERT_TRUE(start()) << boxes.Errors.join('\n').toStdString();
        player->Beat.Stop();
    }
    // Closes the main window and destroys the windows, as the end of the program does.
    void stop()
    {
        player->mainWindow->close();
        player->Shutdown();
    }
    PlayerState &state() { return player->State; }
    MainWindow &mainWindow() { return *player->mainWindow; }
    PlaylistWindow &playlistWindow() { return *player->playlistWindow; }
    VideoWindow &videoWindow() { return *player->videoWindow; }
    // The names the playlist window shows, top to bottom.
    QStringList shownNames()
    {
        QStringList shown;
        for (int row = 0; row < playlistWindow().nameModel->rowCount(); ++row)
            shown << playlistWindow().nameModel->index(row).data().toString();
        return shown;
    }
};
