#pragma once
// Holding the desktop's screen saver off, as the freedesktop screen-saver
// service does it: a hold is asked for, its cookie kept and given back.
#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class ScreenSaver {
public:
    virtual ~ScreenSaver() = default;
    // The hold's cookie, or nothing when no desktop service took it.
    virtual std::optional<uint32_t> Inhibit(const QString &application, const QString &reason) = 0;
    virtual void UnInhibit(uint32_t cookie) = 0;
};

// org.freedesktop.ScreenSaver on a bus, the session bus unless told. A
// desktop without the service, or no bus at all, takes no hold, silently.
class DBusScreenSaver final : public ScreenSaver {
public:
    // The session bus, reached only when a hold is first asked for.
    DBusScreenSaver() = default;
    explicit DBusScreenSaver(QDBusConnection bus) : bus_(std::move(bus)) {}
    std::optional<uint32_t> Inhibit(const QString &application, const QString &reason) override;
    void UnInhibit(uint32_t cookie) override;

private:
    QDBusConnection &Bus();

    std::optional<QDBusConnection> bus_;
    QString path_;  // the object that took the hold
};

// Records the holds instead of asking a desktop.
class FakeScreenSaver final : public ScreenSaver {
public:
    std::optional<uint32_t> Inhibit(const QString &application, const QString &reason) override;
    void UnInhibit(uint32_t cookie) override;

    bool Available = true;       // a desktop service is there
    QList<uint32_t> Held;        // holds taken and not given back
    QStringList Log;             // "Inhibit <application>: <reason>", "UnInhibit <cookie>"

private:
    uint32_t next_ = 0;
};
