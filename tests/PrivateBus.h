#pragma once
// A message bus of the test's own (dbus-daemon with the session
// configuration), so that desktop services are spoken to for real without
// touching the machine's buses.
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

class PrivateBus {
public:
    PrivateBus()
    {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000)) return;
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString &name : names_) QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    bool running() const { return !address_.isEmpty(); }
    QString address() const { return address_; }

    // A new connection to the bus, under a name of its own.
    QDBusConnection connect(const QString &name)
    {
        names_.append(name);
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

// playerctl for the player named `player` on the bus at `address`: its output
// and, in `errors` when given, what it wrote to standard error, both trimmed.
// Events are handled while it runs, so a player in this process can answer.
inline QString Playerctl(const QString &address, const QString &player, const QStringList &args,
                         QString *errors = nullptr)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", address);
    process.setProcessEnvironment(env);
    process.start("playerctl", QStringList{"--player=" + player} + args);
    if (!process.waitForStarted(5000)) return QStringLiteral("<playerctl did not start>");
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000))
        return QStringLiteral("<playerctl did not end>");
    if (errors) *errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
