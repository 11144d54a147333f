#include "platform/PowerControl.h"

#include <QDBusMessage>

bool LogindPowerControl::PowerOff()
{
    if (!bus_) bus_ = QDBusConnection::systemBus();
    if (!bus_->isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    call << false;  // not interactive
    // Waited for, briefly: the player closes right after, and the request must have left.
    return bus_->call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}
