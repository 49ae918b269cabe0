#pragma once
// A replay of touches read from text: each line "FRAME ID PHASE X Y", PHASE one of down, move, up, cancel,
// X and Y in canvas units (origin bottom left, y up). Frames count from 0; events of frame N are delivered
// just before frame N runs. Blank lines and lines starting with '#' are ignored; a bad line is logged and
// skipped.

#include <optional>
#include <string>
#include <vector>

enum class TouchPhase { Down, Move, Up, Cancel };

struct ScriptedTouch {
    int frame = 0;
    int id = 0;
    TouchPhase phase = TouchPhase::Down;
    float x = 0, y = 0;
    bool operator==(const ScriptedTouch&) const = default;
};

// The header of a recording: '#' lines before its first touch, "# seed N" (the run's seed), "# time T"
// (the wall-clock moment the game was given, in seconds since the epoch) and "# save HEX" (a hash of the
// save store the run began with).
struct RecordingHeader {
    long seed = 0;
    std::optional<long long> time;
    std::optional<unsigned long long> saveHash{};
    // The steps the recorded run took, from the last "# frames N" line anywhere in the text.
    std::optional<int> frames{};
    // Why readHeader refused the text.
    std::string error{};
};

class TouchScript {
public:
    // Parses the text; `sourceName` names it in log lines. Events are kept in frame order (stable).
    static TouchScript parse(const std::string& text, const std::string& sourceName);
    // Reads and parses a file; false (and a log line) when it cannot be read.
    static bool load(const std::string& path, TouchScript& out);

    const std::vector<ScriptedTouch>& events() const { return events_; }
    // The events of one frame, in file order.
    std::vector<ScriptedTouch> eventsForFrame(int frame) const;
    int badLineCount() const { return badLines_; }
    // The frame of the last event; -1 when there is none.
    int lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }
    // Reads a recording's header and its length; false, with header.error saying why, when there is no
    // "# seed N" line before the first touch or a header value does not fit its type. A "# frames N" line
    // that is not a length from 1 to kMaxFrames is ignored.
    static bool readHeader(const std::string& text, RecordingHeader& header);

    // The largest frame number and length a script may give, as for --frames.
    static constexpr int kMaxFrames = 1000000000;

private:
    std::vector<ScriptedTouch> events_;
    int badLines_ = 0;
};
