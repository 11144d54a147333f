#include "platform/UrlOpener.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>

DesktopUrlOpener::DesktopUrlOpener(const QDBusConnection &bus, std::function<void(const QUrl &)> open)
    : bus_(bus), open_(std::move(open))
{
    // Started apart from the player; whether the desktop found a program is not its concern.
    if (!open_) open_ = [](const QUrl &url) { QDesktopServices::openUrl(url); };
}

void DesktopUrlOpener::Open(const QUrl &url)
{
    open_(url);
}

void DesktopUrlOpener::ShowInFileManager(const QUrl &item)
{
    QDBusConnection &bus = bus_;
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(item.toLocalFile()).absolutePath());
    if (!bus.isConnected()) {
        Open(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{item.toString(QUrl::FullyEncoded)} << QString();
    // Never waited for: a file manager that is slow to start must not hold
    // the player. One that is not there (the call fails) leaves the opener.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 10000), &waiting_);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [this, folder](QDBusPendingCallWatcher *done) {
        if (done->isError()) Open(folder);
        done->deleteLater();
    });
}
