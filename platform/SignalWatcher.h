#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the user-interface
// thread, so that the desktop asking the player to end runs its normal close.
#include <QObject>

#include <thread>

class SignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

Q_SIGNALS:
    void endRequested(int signalNumber);

private:
    void Watch();
    // Waits for the signal handler's bytes, so that the user-interface thread
    // has no descriptor of its own to poll on every tick.
    std::thread waiter_;
};
