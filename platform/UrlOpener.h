#pragma once
// Opening a page or a folder with the desktop's own program for it, without
// waiting for it. Tests record the address instead.
#include <QList>
#include <QUrl>

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void Open(const QUrl &url) = 0;
};

class DesktopUrlOpener final : public UrlOpener {
public:
    void Open(const QUrl &url) override;
};

class FakeUrlOpener final : public UrlOpener {
public:
    void Open(const QUrl &url) override { Opened.append(url); }
    QList<QUrl> Opened;
};
