#include "platform/ScreenSaver.h"

#include <QDBusMessage>

namespace {
const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
// Desktops differ in where they put the object; the first is the standard's.
const QStringList Paths = {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")};
// A desktop that does not answer within this is taken to have no service.
constexpr int CallTimeoutMs = 2000;
}  // namespace

QDBusConnection &DBusScreenSaver::Bus()
{
    if (!bus_) bus_ = QDBusConnection::sessionBus();
    return *bus_;
}

std::optional<uint32_t> DBusScreenSaver::Inhibit(const QString &application, const QString &reason)
{
    if (!Bus().isConnected()) return std::nullopt;
    for (const QString &path : Paths) {
        QDBusMessage call = QDBusMessage::createMethodCall(Service, path, Service, QStringLiteral("Inhibit"));
        call << application << reason;
        const QDBusMessage reply = Bus().call(call, QDBus::Block, CallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1) {
            path_ = path;
            return reply.arguments().first().toUInt();
        }
        // Only an object missing at this path is worth another try.
        if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownObject") &&
            reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            break;
    }
    return std::nullopt;
}

void DBusScreenSaver::UnInhibit(uint32_t cookie)
{
    if (path_.isEmpty() || !Bus().isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, path_, Service, QStringLiteral("UnInhibit"));
    call << cookie;
    // Waited for: at the end of the program the message must leave before the connection goes.
    Bus().call(call, QDBus::Block, CallTimeoutMs);
}

std::optional<uint32_t> FakeScreenSaver::Inhibit(const QString &application, const QString &reason)
{
    Log.append(QStringLiteral("Inhibit %1: %2").arg(application, reason));
    if (!Available) return std::nullopt;
    Held.append(++next_);
    return next_;
}

void FakeScreenSaver::UnInhibit(uint32_t cookie)
{
    Log.append(QStringLiteral("UnInhibit %1").arg(cookie));
    Held.removeOne(cookie);
}
