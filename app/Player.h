#pragma once
// The program: the state, the services of the desktop and the three windows,
// made in the order the start needs and let go in the order the end needs.
#include "app/PlayerState.h"
#include "app/PlayerWindows.h"

#include <QApplication>
#include <QString>
#include <memory>

class Clock;
class MediaEngineFactory;
class MessageBoxes;
class PointerPosition;
class PowerControl;
class ScreenSaver;
class UrlOpener;
class UserDialogs;
class MainWindow;
class PlaylistWindow;
class VideoWindow;

// Where the player finds its data and keeps its settings.
struct Locations {
    QString DataDir;    // holds res/; ends in "/"
    QString ConfigDir;  // holds config.ini and playlist.velmot; ends in "/"
};

// A portable copy keeps everything beside the program; an installed one reads
// <prefix>/share/velmot/ and keeps settings in $XDG_CONFIG_HOME/velmot/.
Locations LocateFolders(const QString &programDir);

// The services of the desktop the player is given: the real ones in the
// program, fakes where a test must not touch the real thing.
struct Services {
    MessageBoxes &boxes;
    MediaEngineFactory &engines;
    UserDialogs &dialogs;
    PointerPosition &pointer;
    ScreenSaver &screenSaver;
    Clock &clock;
    PowerControl &power;
    UrlOpener &urls;
};

class Player final : public PlayerWindows {
public:
    Player(const Locations &where, const Services &services);
    ~Player() override;

    // Makes the windows, loads the playlist and shows the main window. False
    // when start-up could not complete; the error has been shown and nothing
    // will be written.
    bool Start();
    // What the close of the main window keeps: the windows' visibility and the playlist.
    void SaveAtClose();
    // Writes the remaining settings and lets go of the media and the windows, last made first.
    void Shutdown();
    // The main window was closed: the program ends.
    bool Closed() const;
    // Shows the main window above the others and gives it the keys.
    void RaiseMainWindow();

    // Called after each media tick, which notices every change of what is
    // played: the desktop's view of the player (its media-player service on
    // the session bus) follows the state from here. Empty when none listens.
    std::function<void()> AfterMediaTick;

    // The settings file was read at start (or was not there) and is open.
    bool SettingsWritable() const;

    PlayerState State;

    // Services of the desktop.
    MessageBoxes &Boxes;
    MediaEngineFactory &Engines;
    UserDialogs &Dialogs;
    PointerPosition &Pointer;
    ScreenSaver &Saver;
    Clock &TimeOfDay;
    PowerControl &Power;
    UrlOpener &Urls;

    // The files, folders and playlists the program was started with, as bytes.
    QList<QByteArray> Arguments;

    // The windows; empty before the start and after the shutdown.
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<PlaylistWindow> playlistWindow;
    std::unique_ptr<VideoWindow> videoWindow;

    // PlayerWindows
    void ReplacingTracks(const std::function<void()> &replace) override;
    void RemovingTrack(int row, const std::function<void()> &remove) override;
    void TracksAppended() override;
    void ShowSelectedTrack() override;
    int SelectedRow() const override;
    int ShownRows() const override;
    bool MainWindowShown() const override;
    void ShowMainWindow(bool shown) override;
    bool PlaylistWindowShown() const override;
    void ShowPlaylistWindow(bool shown) override;
    bool VideoWindowShown() const override;
    void ShowVideoWindow(bool shown) override;
    void HideVideoPointer(bool hidden) override;
    QWidget *VideoSurface() const override;
    QPoint MessageCorner() const override;
    void ApplyCaptions() override;
    void SetTitles(const QString &main, const QString &playlist, const QString &video) override;
    void CloseProgram() override;
};

// The application object: an error that escapes a handler is shown in the
// "velmot" error box and the player goes on with the next event.
class VelmotApplication : public QApplication {
public:
    VelmotApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
