/*
 * Gathers per-frame totals that formatLine() turns into one text line, leaving out start-up marks
 * that were never reached. Frame times are summed as they arrive, so no history is kept and the
 * mean is worked out only when asked.
 */
#include "FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {
// Taken before any other static initialiser of the program runs: the earliest moment our own code sees.
__attribute__((init_priority(101))) const std::chrono::steady_clock::time_point processStart =
    std::chrono::steady_clock::now();
} // namespace

double FrameStats::msSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart).count();
}

// Frames of 2 ms and 6 ms give a mean of 4 and a worst of 6.
void FrameStats::addFrame(double cpuMs, int draws, int glDraws) {
    ++frames_;
    totalMs_ += cpuMs;
    worstMs_ = std::max(worstMs_, cpuMs);
    totalDraws_ += draws;
    totalGlDraws_ += glDraws;
}

std::string FrameStats::formatLine(long peakRssKb) const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "stats: frames=%d mean_ms=%.3f worst_ms=%.3f draws=%.1f gl_draws=%.1f peak_rss_kb=%ld",
                  frames_, meanMs(), worstMs(), meanDraws(), meanGlDraws(), peakRssKb);
    // Copied out first, because the optional parts below reuse the same buffer.
    std::string out = line;
    if (firstFrameMs_ >= 0) {
        std::snprintf(line, sizeof line, " first_frame_ms=%.1f", firstFrameMs_);
        out += line;
    }
    if (menuMs_ >= 0) {
        std::snprintf(line, sizeof line, " menu_ms=%.1f", menuMs_);
        out += line;
    }
    return out;
}

long FrameStats::peakRssKb() {
    rusage usage{};
    // A failed query reports 0, so the stats line is still printed.
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss; // kilobytes on Linux
}
