#pragma once
// Turns the window's minimise, restore and focus events into one "entered background" and one "will enter
// foreground" per visit, however many of those events the window manager sends.

#include <functional>

class Lifecycle {
public:
    Lifecycle(std::function<void()> onBackground, std::function<void()> onForeground);

    // Minimised or focus lost: reports once until the next return.
    void hidden();
    // Restored or focus gained: reports once, only after a report of the background.
    void shown();
    bool inBackground() const { return background_; }

private:
    std::function<void()> onBackground_, onForeground_;
    bool background_ = false;
};
