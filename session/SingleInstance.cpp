#include "session/SingleInstance.h"

#include "playback/PlaybackControl.h"
#include "platform/FolderListing.h"
#include "session/RemoteOpen.h"

#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <ctime>
#include <unistd.h>

namespace {
// The running player answers at once and opens the files afterwards; one
// that has not answered by then is hung, and this start runs by itself.
constexpr int HandOverTimeoutMs = 3000;
// The request says until when it may be carried out: a player that wakes up
// later (it was stopped, or swapped out) drops it, as this start has run by
// itself meanwhile. Earlier than the wait's end, so that an answer sent at
// the deadline still arrives in time.
constexpr int HandOverDeadlineMs = 2500;

// Milliseconds of the system's monotonic clock, the same in every process.
qint64 MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
// A player that is ending frees its name once it has saved its files, and
// one that has just taken it may not yet have its object in place: look
// again this often, for no longer than this.
constexpr int NotReadyWaitMs = 50;
constexpr int NotReadyLimitMs = 10000;

void RegisterTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<QByteArrayList>();
        return true;
    }();
    (void)registered;
}
}  // namespace

QString InstanceBusName(const QString &configDir)
{
    const QFileInfo folder(configDir);
    const QString canonical = folder.canonicalFilePath().isEmpty() ? folder.absoluteFilePath()
                                                                    : folder.canonicalFilePath();
    const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256);
    return QStringLiteral("org.velmot.Settings.f") + QString::fromLatin1(digest.first(16).toHex());
}

QList<QByteArray> ArgumentsForHandOver(const QList<QByteArray> &arguments)
{
    QList<QByteArray> absolute;
    for (const QByteArray &argument : arguments)
        absolute.append(IsStreamUrl(argument) || argument.isEmpty() ? argument : AbsolutePath(argument));
    return absolute;
}

StartRole ClaimOrHandOver(QDBusConnection bus, const QString &busName, const QList<QByteArray> &arguments)
{
    if (!bus.isConnected() || !bus.interface()) return StartRole::Alone;
    RegisterTypes();
    QElapsedTimer waited;
    waited.start();
    while (!waited.hasExpired(NotReadyLimitMs)) {
        const auto claim = bus.interface()->registerService(busName, QDBusConnectionInterface::DontQueueService,
                                                            QDBusConnectionInterface::DontAllowReplacement);
        if (!claim.isValid()) return StartRole::Alone;
        if (claim.value() == QDBusConnectionInterface::ServiceRegistered) return StartRole::First;

        QDBusMessage call = QDBusMessage::createMethodCall(busName, QString::fromLatin1(InstanceService::ObjectPath),
                                                           QString::fromLatin1(InstanceService::Interface),
                                                           QStringLiteral("Open"));
        call << QVariant::fromValue(arguments) << MonotonicMs() + HandOverDeadlineMs;
        const QDBusMessage reply = bus.call(call, QDBus::Block, HandOverTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage) return StartRole::HandedOver;
        const QString error = reply.errorName();
        // Starting at this very moment (its object comes next), or ending
        // (its name is free once it has saved what it saves).
        if (error == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
            error == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
            error == QLatin1String(InstanceService::EndingError)) {
            QThread::msleep(NotReadyWaitMs);
            continue;
        }
        // Gone between the claim and the call, or while the call waited for
        // a player that was ending: take its place.
        if (error != QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") &&
            error != QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            return StartRole::Alone;
    }
    return StartRole::Alone;
}

InstanceService::InstanceService(RemoteOpen &opener, QDBusConnection bus) : opener_(opener), bus_(std::move(bus))
{
    RegisterTypes();
}

InstanceService::~InstanceService()
{
    if (registered_) bus_.unregisterObject(QString::fromLatin1(ObjectPath));
}

bool InstanceService::Register()
{
    registered_ = bus_.registerObject(QString::fromLatin1(ObjectPath), this, QDBusConnection::ExportAllSlots);
    return registered_;
}

void InstanceService::Open(const QByteArrayList &arguments, qint64 deadline)
{
    // Only a start of the same user may give the player files.
    const auto uid = connection().interface()->serviceUid(message().service());
    if (!uid.isValid() || uid.value() != ::getuid()) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("velmot takes files from its own user only"));
        return;
    }
    // A player that is saving on its way out would never open them: the
    // start waits and takes its place.
    if (!opener_.Accepting()) {
        sendErrorReply(QString::fromLatin1(EndingError), QStringLiteral("velmot is ending"));
        return;
    }
    // Too late: the start has run by itself, and two players would play.
    if (MonotonicMs() > deadline) {
        sendErrorReply(QString::fromLatin1(TooLateError), QStringLiteral("the start no longer waits"));
        return;
    }
    // Nobody waits for it any more.
    if (!connection().interface()->isServiceRegistered(message().service())) {
        setDelayedReply(true);
        return;
    }
    // Answered before it is carried out: the start ends as soon as it can.
    setDelayedReply(true);
    connection().send(message().createReply());
    opener_.Open(arguments, true);
}
