#pragma once
// Opening a page or a folder with the desktop's own program for it, without
// waiting for it. Tests record the address instead.
#include <QDBusConnection>
#include <QObject>
#include <QList>
#include <QUrl>
#include <functional>

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void Open(const QUrl &url) = 0;
    // Shows a local file or folder in the desktop's file manager, selected
    // in the folder that holds it.
    virtual void ShowInFileManager(const QUrl &item) = 0;
};

class DesktopUrlOpener final : public UrlOpener {
public:
    // `bus` is the session bus the file manager is asked on; `open` hands
    // an address to the desktop's opener (xdg-open's rules).
    explicit DesktopUrlOpener(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                              std::function<void(const QUrl &)> open = {});
    void Open(const QUrl &url) override;
    // Through the file manager's own service on the session bus
    // (org.freedesktop.FileManager1); where none answers, the folder is
    // opened as any address is.
    void ShowInFileManager(const QUrl &item) override;

private:
    QDBusConnection bus_;
    std::function<void(const QUrl &)> open_;
    // The watchers of the file manager's answers: they go with the opener.
    QObject waiting_;
};

class FakeUrlOpener final : public UrlOpener {
public:
    void Open(const QUrl &url) override { Opened.append(url); }
    void ShowInFileManager(const QUrl &item) override { Shown.append(item); }
    QList<QUrl> Opened;
    QList<QUrl> Shown;
};
