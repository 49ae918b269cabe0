#pragma once
// Writes every touch that reaches the game as a touch script ("FRAME ID PHASE X Y" lines, see TouchScript.h)
// after a header of '#' lines ("# seed N", "# time T", "# save HEX") that TouchScript::parse skips and
// TouchScript::readHeader reads, and before a last line "# frames N".
// Coordinates are written with nine significant digits, so a replay reads back the very same floats.

#include "TouchScript.h"

#include <cstdio>
#include <string>

class TouchRecorder {
public:
    TouchRecorder() = default;
    ~TouchRecorder();
    TouchRecorder(const TouchRecorder&) = delete;
    TouchRecorder& operator=(const TouchRecorder&) = delete;

    // Creates (or empties) the file and writes the header; false and a log line when it cannot be written.
    bool open(const std::string& path, const RecordingHeader& header);
    bool isOpen() const { return file_ != nullptr; }
    void write(const ScriptedTouch& touch);
    // Ends the recording with its length, "# frames N" (the steps the run took), so that a replay stops
    // where the run did.
    void finish(int frames);
    // Flushes and closes; false when anything could not be written.
    bool close();

    // One line of the script, without its newline.
    static std::string formatLine(const ScriptedTouch& touch);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
};
