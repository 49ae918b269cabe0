/*
 * Formats a message of any length into one line and hands it to standard error and to an optional
 * sink. Formatting happens outside the lock; the mutex guards the output and the settings. The
 * sink runs with that mutex held, so it must not call log or the setters itself.
 */
#include "plat/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace plat {
namespace {
LogSink g_sink = nullptr;
void* g_sinkUser = nullptr;
bool g_toStderr = true;
// The save writer logs from its own thread: one line at a time reaches standard error and the sink.
std::mutex g_emitMutex;
} // namespace

void setLogSink(LogSink sink, void* user) {
    const std::lock_guard<std::mutex> lock(g_emitMutex);
    g_sink = sink;
    g_sinkUser = user;
}

void setLogToStderr(bool enabled) {
    const std::lock_guard<std::mutex> lock(g_emitMutex);
    g_toStderr = enabled;
}

void log(const char* format, ...) {
    char stackBuffer[1024];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so a second pass over a long message needs its own copy.
    va_copy(copy, args);
    const int needed = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    va_end(args);
    std::string line;
    // vsnprintf returns the full length without the terminator: 1023 characters still fit, 1024
    // need the second pass with room for 1025 bytes.
    if (needed >= int(sizeof stackBuffer)) {
        line.resize(size_t(needed) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(size_t(needed));
    } else {
        line = needed > 0 ? std::string(stackBuffer, size_t(needed)) : std::string();
    }
    va_end(copy);
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    const std::lock_guard<std::mutex> lock(g_emitMutex);
    if (g_toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    if (g_sink) g_sink(line.c_str(), g_sinkUser);
}

void messageBox(const char* text, const char* title) {
    log("%s: %s", title ? title : "", text ? text : "");
}

} // namespace plat
