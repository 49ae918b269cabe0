#pragma once
// Collects the platform log lines written while it lives; only one capture may be alive at a time.

#include "plat/Log.h"

#include <string>
#include <vector>

class LogCapture {
public:
    // Whether captured lines still reach standard error as well.
    enum class Stderr { Keep, Silence };

    explicit LogCapture(Stderr echo = Stderr::Keep) : silenced_(echo == Stderr::Silence) {
        if (silenced_) plat::setLogToStderr(false);
        plat::setLogSink(&LogCapture::collect, this);
    }
    ~LogCapture() {
        plat::setLogSink(nullptr, nullptr);
        if (silenced_) plat::setLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The number of captured lines that contain `text`.
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : lines)
            n += line.find(text) != std::string::npos;
        return n;
    }
    bool contains(const std::string& text) const { return count(text) > 0; }
    // The captured lines that are exactly `text`.
    int countEqual(const std::string& text) const {
        int n = 0;
        for (const std::string& line : lines)
            n += line == text;
        return n;
    }
    // The captured lines that begin with `prefix`, in order.
    std::vector<std::string> linesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (line.starts_with(prefix)) found.push_back(line);
        return found;
    }

    std::vector<std::string> lines;

private:
    static void collect(const char* line, void* user) {
        static_cast<LogCapture*>(user)->lines.emplace_back(line);
    }

    bool silenced_;
};
