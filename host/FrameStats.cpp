#include "FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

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
    return line;
}

long FrameStats::peakRssKb() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss; // kilobytes on Linux
}
