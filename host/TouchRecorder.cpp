/*
 * Writes touches as text lines through a C stdio stream. The stream pointer doubles as the open
 * state, and a failed write of a touch or of the length sets a flag that stays set until the next
 * open, so close can report it for the whole recording.
 */
#include "TouchRecorder.h"

#include "plat/Log.h"

namespace {

const char* phaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Down:
        return "down";
    case TouchPhase::Move:
        return "move";
    case TouchPhase::Up:
        return "up";
    case TouchPhase::Cancel:
        return "cancel";
    }
    return "cancel";
}

} // namespace

TouchRecorder::~TouchRecorder() {
    close();
}

bool TouchRecorder::open(const std::string& path, const RecordingHeader& header) {
    // The previous recording is closed before path_ changes, since close names path_ in its log
    // line.
    close();
    path_ = path;
    failed_ = false;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        plat::log("TouchRecorder ~~ cannot write %s", path.c_str());
        return false;
    }
    std::fprintf(file_, "# seed %ld\n", header.seed);
    if (header.time) std::fprintf(file_, "# time %lld\n", *header.time);
    if (header.saveHash) std::fprintf(file_, "# save %016llx\n", *header.saveHash);
    return true;
}

std::string TouchRecorder::formatLine(const ScriptedTouch& touch) {
    char line[128];
    std::snprintf(line, sizeof line, "%d %d %s %.9g %.9g", touch.frame, touch.id, phaseName(touch.phase),
                  double(touch.x), double(touch.y));
    return line;
}

void TouchRecorder::write(const ScriptedTouch& touch) {
    if (!file_) return;
    if (std::fprintf(file_, "%s\n", formatLine(touch).c_str()) < 0) failed_ = true;
}

void TouchRecorder::finish(int frames) {
    if (file_ && std::fprintf(file_, "# frames %d\n", frames) < 0) failed_ = true;
}

bool TouchRecorder::close() {
    if (!file_) return !failed_;
    // Stdio buffers its output, so a full disk may show only when fclose flushes the rest.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_) plat::log("TouchRecorder ~~ %s could not be written completely", path_.c_str());
    return !failed_;
}
