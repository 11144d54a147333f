#pragma once
// One player per settings folder in a desktop session. The first start takes
// a session-bus name made from its settings folder; a later start with the
// same folder hands its files to that player and ends, so that two players
// never sound at once nor write the same settings at their ends. Another
// settings folder, or no session bus, and each start stands alone.
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>

class RemoteOpen;

// The name on the session bus of the player keeping its settings in `configDir`:
// a digest of the folder's canonical path, so that each folder has its own.
QString InstanceBusName(const QString &configDir);

// The arguments as the running player should see them: paths absolute from
// this start's working folder, stream addresses as they are.
QList<QByteArray> ArgumentsForHandOver(const QList<QByteArray> &arguments);

enum class StartRole {
    Alone,       // no session bus: the player runs by itself
    First,       // this start holds the folder's name and runs the player
    HandedOver,  // the running player has the files; this start ends
};

// Takes the folder's name, or, when a player has it, hands that player the
// arguments (made absolute by the caller). Two starts at once cannot both
// win: the name is taken first, and the one refused hands over. A player
// that does not answer within 3 s is hung: this start then runs by itself,
// and the request's deadline keeps that player from carrying it out later.
StartRole ClaimOrHandOver(QDBusConnection bus, const QString &busName, const QList<QByteArray> &arguments);

// The first player's end of the hand-over, at /org/velmot/Instance.
class InstanceService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.velmot.Instance")
public:
    static constexpr const char *ObjectPath = "/org/velmot/Instance";
    static constexpr const char *Interface = "org.velmot.Instance";
    // The answer of a player that is ending: its name is free in a moment.
    static constexpr const char *EndingError = "org.velmot.Instance.Error.Ending";
    // The answer to a request that came after its deadline: not carried out.
    static constexpr const char *TooLateError = "org.velmot.Instance.Error.TooLate";

    InstanceService(RemoteOpen &opener, QDBusConnection bus);
    ~InstanceService() override;
    bool Register();

public Q_SLOTS:
    // A later start's arguments: opened as the command line opens them, and
    // the main window raised. Answers first; the files open from the event
    // loop. `deadline` is the system's monotonic clock in milliseconds: a
    // request read after it, or whose sender has gone, is dropped.
    void Open(const QByteArrayList &arguments, qint64 deadline);

private:
    RemoteOpen &opener_;
    QDBusConnection bus_;
    bool registered_ = false;
};
