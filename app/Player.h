#pragma once
// The program: the state, the three windows in the order they are made, and
// the order in which they go.
#include "app/PlayerState.h"

#include <QApplication>
#include <QString>
#include <memory>

class MediaEngineFactory;
class MessageBoxes;
class UserDialogs;
class TmainForm;
class TplayForm;
class TcinemaForm;

// Where the player finds its data and keeps its settings.
struct Locations {
    QString DataDir;    // holds res/; ends in "/"
    QString ConfigDir;  // holds config.ini and playlist.velmot; ends in "/"
};

// A portable copy keeps everything beside the program; an installed one reads
// <prefix>/share/velmot/ and keeps settings in $XDG_CONFIG_HOME/velmot/.
Locations LocateFolders(const QString &programDir);

class Player {
public:
    Player(const Locations &where, MessageBoxes &boxes, MediaEngineFactory &engines, UserDialogs &dialogs);
    ~Player();

    // Creates the windows and shows the main one. False when start-up could
    // not complete; the error has been shown and nothing will be written.
    bool Start();
    // Destroys the windows, last made first; their destruction writes the settings.
    void Shutdown();

    PlayerState State;
    std::unique_ptr<TmainForm> mainForm;
    std::unique_ptr<TplayForm> playForm;
    std::unique_ptr<TcinemaForm> cinemaForm;

    // Services of the desktop.
    MessageBoxes &Boxes;
    MediaEngineFactory &Engines;
    UserDialogs &Dialogs;

    // The files, folders and playlists the program was started with, as bytes.
    QList<QByteArray> Arguments;
};

// The application object: an error that escapes a handler is shown in the
// "velmot" error box and the player goes on with the next event.
class VelmotApplication : public QApplication {
public:
    VelmotApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
