#pragma once
// Collects the platform log lines written while it lives, instead of printing them.

#include "plat/Log.h"

#include <string>
#include <vector>

class LogCapture {
  public:
    LogCapture() {
        plat::setLogToStderr(false);
        plat::setLogSink(&LogCapture::sink, this);
    }
    ~LogCapture() {
        plat::setLogSink(nullptr, nullptr);
        plat::setLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

  private:
    static void sink(const char* line, void* user) {
        static_cast<LogCapture*>(user)->lines.emplace_back(line);
    }
};
