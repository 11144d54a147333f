#pragma once
// Files that come from outside while the player runs: a second start's
// arguments and the media-player interface's OpenUri. Each is opened as the
// program's own command line opens it, from the event loop once no folder
// scan runs, so that the caller hears back at once.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

class Player;

// The program's command line on a running player: the arguments replace the
// playlist and the first track plays; when none brings a track, nothing
// changes and what failed is reported.
void OpenLikeCommandLine(Player &player, const QList<QByteArray> &arguments);

class RemoteOpen : public QObject {
public:
    explicit RemoteOpen(Player &player);

    // Queued; `raise` brings the main window to the front afterwards (also
    // for no arguments at all).
    void Open(QList<QByteArray> arguments, bool raise);
    // False once the main window has closed: the player is ending.
    bool Accepting() const;

private:
    void RunWaiting();

    struct Request {
        QList<QByteArray> Arguments;
        bool Raise = false;
    };
    Player &player_;
    QList<Request> waiting_;
    QTimer runner_;
};
