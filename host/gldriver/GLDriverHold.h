#pragma once
// Keeps the GL driver of an SDL context loaded until the process ends, and still stops it before exit.
//
// Sanitizer builds check for leaks as the process exits, and can only name the driver's own allocations
// while the driver's library is mapped. SDL unloads the driver when its last GL window closes, so a hold
// is taken on the library. That hold also keeps SDL from ending the EGL display, which would leave the
// driver's threads running through exit, where the leak checker has to stop every one of them; `release`
// ends the display itself, after pinning every loaded library in memory. In the browser both do nothing.

class GLDriverHold {
public:
    // Call with a context current: takes the hold and remembers that context's EGL display (none when SDL
    // made the context through another API).
    void take();
    // Call after the context and its window are gone: ends the display, so the driver joins its threads.
    void release();

private:
    using Terminate = unsigned (*)(void* display);
    void* display_ = nullptr;
    Terminate terminate_ = nullptr;
};
