#pragma once
// When the display goes away (the X server ends, XWayland restarts), the
// toolkit ends the process with exit(1), and Xlib does the same on every
// thread that has a connection of its own, such as the media engine's
// picture output. What the user has must be saved on the way out, once, and
// by the interface thread alone: two threads in exit() at once corrupt the
// heap.
#include <functional>

// While the returned guard lives, an exit because the display connection
// broke runs `save` on the interface thread (the one calling this) before
// the process ends. Another thread whose connection breaks waits for the
// interface thread's exit instead of starting its own.
class DisplayLossSave {
public:
    explicit DisplayLossSave(std::function<void()> save);
    ~DisplayLossSave();
    DisplayLossSave(const DisplayLossSave &) = delete;
    DisplayLossSave &operator=(const DisplayLossSave &) = delete;
};
