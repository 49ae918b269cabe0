#pragma once
// Per-frame measurements for --stats: CPU time of each frame's work, draws and GL draws, peak memory, and
// the start-up times (from the start of the process to the end of the first drawn frame, and of the first
// drawn frame of the game's main menu).

#include <string>

class FrameStats {
public:
    // One frame: its CPU time in milliseconds and the renderer's counts for it.
    void addFrame(double cpuMs, int draws, int glDraws);

    int frames() const { return frames_; }
    double meanMs() const { return frames_ ? totalMs_ / frames_ : 0.0; }
    double worstMs() const { return worstMs_; }
    // Draws and GL draws are averaged over all frames.
    double meanDraws() const { return frames_ ? double(totalDraws_) / frames_ : 0.0; }
    double meanGlDraws() const { return frames_ ? double(totalGlDraws_) / frames_ : 0.0; }

    // Milliseconds from the start of the process to now.
    static double msSinceStart();
    // Start-up marks; only the first of each counts. Negative: not reached.
    void markFirstFrame(double ms) {
        if (firstFrameMs_ < 0) firstFrameMs_ = ms;
    }
    void markMenu(double ms) {
        if (menuMs_ < 0) menuMs_ = ms;
    }
    bool menuMarked() const { return menuMs_ >= 0; }

    // "stats: frames=N mean_ms=… worst_ms=… draws=… gl_draws=… peak_rss_kb=…", then first_frame_ms=… and
    // menu_ms=… once they were reached.
    std::string formatLine(long peakRssKb) const;
    // The process's peak resident set size so far, in kilobytes (getrusage).
    static long peakRssKb();

private:
    int frames_ = 0;
    double totalMs_ = 0, worstMs_ = 0;
    long long totalDraws_ = 0, totalGlDraws_ = 0;
    double firstFrameMs_ = -1, menuMs_ = -1;
};
