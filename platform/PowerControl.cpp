#include "platform/PowerControl.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
QDBusMessage LogindCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                          QStringLiteral("/org/freedesktop/login1"),
                                          QStringLiteral("org.freedesktop.login1.Manager"), method);
}
}  // namespace

bool LogindPowerControl::Connected()
{
    if (!bus_) bus_ = QDBusConnection::systemBus();
    return bus_->isConnected();
}

bool LogindPowerControl::PowerOff()
{
    if (!Connected()) return false;
    QDBusMessage call = LogindCall(QStringLiteral("PowerOff"));
    call << false;  // not interactive
    // Waited for, briefly: the player closes right after, and the request must have left.
    return bus_->call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}

void LogindPowerControl::HoldSleep(bool held)
{
    if (held == sleepWanted_) return;
    sleepWanted_ = held;
    if (!held) {
        // Closing the descriptor ends the hold.
        sleepLock_ = QDBusUnixFileDescriptor();
        return;
    }
    if (!Connected()) return;
    QDBusMessage call = LogindCall(QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep:idle") << QStringLiteral("velmot") << QStringLiteral("Playing music")
         << QStringLiteral("block");
    auto *watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call, 10000), &waiting_);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [this](QDBusPendingCallWatcher *done) {
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *done;
        done->deleteLater();
        // Let go at once when the music stopped meanwhile, or a later
        // request answered first.
        if (reply.isError() || !sleepWanted_ || sleepLock_.isValid()) return;
        sleepLock_ = reply.value();
    });
}
