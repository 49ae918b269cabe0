/*
 * Latches the background state and flips it before the callback runs, so repeated events, even
 * from within that callback, report nothing new.
 */
#include "Lifecycle.h"

#include <utility>

Lifecycle::Lifecycle(std::function<void()> onBackground, std::function<void()> onForeground)
    : onBackground_(std::move(onBackground)), onForeground_(std::move(onForeground)) {}

void Lifecycle::hidden() {
    if (background_) return;
    background_ = true;
    if (onBackground_) onBackground_();
}

void Lifecycle::shown() {
    if (!background_) return;
    background_ = false;
    if (onForeground_) onForeground_();
}
