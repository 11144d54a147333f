#pragma once
// The player: its state, the services of the desktop it is given, and its
// heartbeat. What it needs of its windows it asks through PlayerWindows,
// whose calls the composition root (DesktopPlayer) fills in; every command
// of the program has the form void(Player &).
#include "app/Heartbeat.h"
#include "app/PlayerState.h"
#include "app/PlayerWindows.h"

#include <QString>
#include <QTimer>
#include <functional>

class Clock;
class MediaEngineFactory;
class MessageBoxes;
class PointerPosition;
class PowerControl;
class ScreenSaver;
class UrlOpener;
class UserDialogs;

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

class Player : public PlayerWindows {
public:
    Player(const Locations &where, const Services &services);
    virtual ~Player();

    // The whole start, in its order: the settings and the language are read,
    // the windows made, the playlist loaded, the main window shown and the
    // heartbeat started. False when start-up could not complete; the error
    // has been shown and nothing will be written.
    bool Start();
    // What the close of the main window keeps: the windows' visibility and the playlist.
    void SaveAtClose();
    // Stops the heartbeat, writes the remaining settings and lets go of the
    // media and the windows, last made first.
    void Shutdown();
    // The main window was closed: the program ends.
    bool Closed() const { return MainWindowClosed(); }

    // Called after each media tick, which notices every change of what is
    // played: the desktop's view of the player (its media-player service on
    // the session bus) follows the state from here. Empty when none listens.
    std::function<void()> AfterMediaTick;

    // The settings file was read at start (or was not there) and is open.
    bool SettingsWritable() const;

    // Something the user did may have changed what is kept: within
    // SaveAfterChangeMs the settings and the playlist are written, so that a
    // program that never gets to its close (a lost display, a kill, a power
    // cut) loses at most that much.
    void ChangeLikely();
    static constexpr int SaveAfterChangeMs = 1500;
    // Writes what the close writes, but the playlist only when it changed.
    void SaveNow();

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

    // The frame and media ticks; started by Start, stopped by Shutdown.
    Heartbeat Beat;

private:
    QTimer saveSoon_;
    // The close's first write of the settings was refused: the others are not tried.
    bool settingsRefusedAtClose_ = false;
    QList<QByteArray> savedTracks_;  // the list as last written
    bool tracksSaved_ = false;
};
