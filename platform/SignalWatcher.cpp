#include "platform/SignalWatcher.h"

#include <QMetaObject>

#include <cerrno>
#include <csignal>
#include <system_error>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// [0]: written by the signal handler (and by the destructor, to end the
// waiter); [1]: read by the waiter.
int pipeFds[2] = {-1, -1};
constexpr char StopByte = 0;
constexpr int Watched[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int number)
{
    const int saved = errno;
    const char byte = char(number);
    [[maybe_unused]] ssize_t n = ::write(pipeFds[0], &byte, 1);
    errno = saved;
}
}  // namespace

SignalWatcher::SignalWatcher(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeFds) != 0) return;
    ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    // The waiter takes no signals itself: they reach the threads that
    // already run, and the handler's byte wakes it.
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    for (int number : Watched) sigaddset(&blocked, number);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    try {
        waiter_ = std::thread([this] { Watch(); });
    } catch (const std::system_error &) {
        // No thread to hear them: the signals keep their default, ending the program.
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!waiter_.joinable()) return;

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // A second request of the same kind ends the program at once, should the
    // first one be held up (by a message box nobody answers, say).
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int number : Watched) ::sigaction(number, &action, nullptr);
}

SignalWatcher::~SignalWatcher()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (int number : Watched) ::sigaction(number, &action, nullptr);
    if (waiter_.joinable()) {
        const char stop = StopByte;
        // The pipe holds at most a few bytes of requests: the stop byte fits.
        [[maybe_unused]] ssize_t n = ::write(pipeFds[0], &stop, 1);
        waiter_.join();
    }
    for (int &fd : pipeFds) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void SignalWatcher::Watch()
{
    for (;;) {
        char byte = StopByte;
        const ssize_t n = ::read(pipeFds[1], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1 || byte == StopByte) return;
        // Delivered on the user-interface thread's next pass through its
        // events; dropped if the watcher is gone by then.
        const int number = int(byte);
        QMetaObject::invokeMethod(
            this, [this, number] { Q_EMIT endRequested(number); }, Qt::QueuedConnection);
    }
}
