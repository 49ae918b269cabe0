#pragma once
// The platform log: one printf-style function; every line goes to standard error.

#include <string>

namespace plat {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests and tools may capture lines instead of (or as well as) printing them.
using LogSink = void (*)(const char* line, void* user);
void setLogSink(LogSink sink, void* user);
void setLogToStderr(bool enabled);

// Shows an assertion box; on the desktop it becomes one log line "Assert error: <text>" and the game goes on.
void messageBox(const char* text, const char* title);

} // namespace plat
