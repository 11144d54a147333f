#include "platform/DisplayLoss.h"

#include <QGuiApplication>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

std::function<void()> pendingSave;
std::thread::id interfaceThread;

void SaveOnExit()
{
    std::function<void()> save = std::exchange(pendingSave, nullptr);
    if (!save || std::this_thread::get_id() != interfaceThread) return;
    std::fprintf(stderr, "velmot: the connection to the display is gone; velmot saves and ends.\n");
    save();
}

// Xlib's handler for a broken connection: the one the toolkit set, which
// reports it and exits. Kept to be called on the interface thread.
using IoErrorHandler = int (*)(void *display);
IoErrorHandler toolkitHandler = nullptr;

int OnConnectionBroken(void *display)
{
    if (std::this_thread::get_id() == interfaceThread) {
        if (toolkitHandler) return toolkitHandler(display);
        std::exit(1);
    }
    // The interface thread's own connection broke at the same moment and
    // it is ending the program; Xlib would exit here as soon as this returned.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    _exit(1);
}

// Xlib is there only on X11, loaded by the toolkit's platform plugin and the
// media engine: it is looked up, not linked.
void TakeXlibConnectionErrors()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    void *xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    using SetHandler = IoErrorHandler (*)(IoErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"))) {
        const IoErrorHandler previous = set(OnConnectionBroken);
        if (previous != OnConnectionBroken) toolkitHandler = previous;
    }
    dlclose(xlib);
}

}  // namespace

DisplayLossSave::DisplayLossSave(std::function<void()> save)
{
    interfaceThread = std::this_thread::get_id();
    pendingSave = std::move(save);
    static const bool registered = std::atexit(SaveOnExit) == 0;
    (void)registered;
    // A write to the display's closed socket is an error to report, not a
    // signal that ends the process before anything is saved.
    std::signal(SIGPIPE, SIG_IGN);
    TakeXlibConnectionErrors();
}

DisplayLossSave::~DisplayLossSave()
{
    pendingSave = nullptr;
}
