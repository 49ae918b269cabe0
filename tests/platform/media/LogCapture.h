/*
 * Installs itself as the log sink on construction, and the static collector turns the user pointer
 * back into the object to append each line. The destructor clears the sink and restores no earlier
 * one, so two captures must not overlap.
 */
#pragma once
// Collects the platform log lines written while it is alive.

#include "plat/Log.h"

#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture() { plat::setLogSink(&LogCapture::collect, this); }
    ~LogCapture() { plat::setLogSink(nullptr, nullptr); }
    // The sink holds this object's address, which a copy would not share.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    int countContaining(const std::string& text) const {
        int n = 0;
        for (const std::string& line : lines_)
            n += line.find(text) != std::string::npos;
        return n;
    }

private:
    static void collect(const char* line, void* user) {
        static_cast<LogCapture*>(user)->lines_.push_back(line);
    }
    std::vector<std::string> lines_;
};
