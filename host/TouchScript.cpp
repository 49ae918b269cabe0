#include "TouchScript.h"

#include "plat/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

bool parsePhase(const std::string& word, TouchPhase& phase) {
    static const std::pair<const char*, TouchPhase> names[] = {{"down", TouchPhase::Down},
                                                               {"move", TouchPhase::Move},
                                                               {"up", TouchPhase::Up},
                                                               {"cancel", TouchPhase::Cancel}};
    for (const auto& [name, value] : names) {
        if (word == name) {
            phase = value;
            return true;
        }
    }
    return false;
}

// A whole word as an integer of type T; false when it is not one or does not fit T.
template <class T> bool parseWord(const std::string& word, T& out, int base = 10) {
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, out, base);
    return error == std::errc() && stop == end;
}

// A whole word as a decimal number, in the forms std::from_chars reads.
bool parseNumber(const std::string& word, double& out) {
#ifdef __cpp_lib_to_chars
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, out);
    return error == std::errc() && stop == end;
#else
    // The browser build's C++ library has no floating-point from_chars: strtod (in the C locale the game
    // never changes) reads the same words once the forms from_chars refuses are turned away first.
    if (word.empty() || word[0] == '+' || std::isspace((unsigned char)word[0]) ||
        word.find_first_of("xX") != std::string::npos)
        return false;
    errno = 0;
    char* stop = nullptr;
    out = std::strtod(word.c_str(), &stop);
    return errno != ERANGE && stop == word.c_str() + word.size();
#endif
}

// A coordinate must be a finite float, the type the touch carries: 1e39 is finite as a double only.
bool parseCoordinate(const std::string& word, float& out) {
    double value = 0;
    if (!parseNumber(word, value)) return false;
    if (!std::isfinite(value) || std::fabs(value) > double(FLT_MAX)) return false;
    out = float(value);
    return true;
}

// One line into an event; false when a field is missing, malformed, out of range or followed by extra text.
bool parseLine(const std::string& line, ScriptedTouch& out) {
    std::istringstream in(line);
    long frame = -1, id = -1;
    std::string phase, xWord, yWord, extra;
    float x = 0, y = 0;
    if (!(in >> frame >> id >> phase >> xWord >> yWord)) return false;
    if (in >> extra) return false;
    if (frame < 0 || frame > TouchScript::kMaxFrames || id < 0 || id > 1000000L) return false;
    if (!parseCoordinate(xWord, x) || !parseCoordinate(yWord, y)) return false;
    if (!parsePhase(phase, out.phase)) return false;
    out.frame = int(frame);
    out.id = int(id);
    out.x = x;
    out.y = y;
    return true;
}

} // namespace

TouchScript TouchScript::parse(const std::string& text, const std::string& sourceName) {
    TouchScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        ScriptedTouch event;
        if (!parseLine(line, event)) {
            plat::log("TouchScript ~~ %s:%d: bad line, expected 'FRAME ID down|move|up|cancel X Y' (%s)",
                      sourceName.c_str(), number, line.c_str());
            ++script.badLines_;
            continue;
        }
        script.events_.push_back(event);
    }
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
    return script;
}

bool TouchScript::load(const std::string& path, TouchScript& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        plat::log("TouchScript ~~ cannot read %s", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    out = parse(text.str(), path);
    return true;
}

std::vector<ScriptedTouch> TouchScript::eventsForFrame(int frame) const {
    const auto byFrame = [](const ScriptedTouch& e, int f) { return e.frame < f; };
    auto it = std::lower_bound(events_.begin(), events_.end(), frame, byFrame);
    std::vector<ScriptedTouch> result;
    for (; it != events_.end() && it->frame == frame; ++it)
        result.push_back(*it);
    return result;
}

bool TouchScript::readHeader(const std::string& text, RecordingHeader& header) {
    std::istringstream lines(text);
    std::string line;
    bool seedFound = false;
    bool touchesBegun = false;
    header.error.clear();
    while (std::getline(lines, line)) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        if (line[first] != '#') {
            touchesBegun = true;
            continue;
        }
        std::istringstream words(line.substr(first + 1));
        std::string key, value;
        words >> key >> value;
        if (key == "frames") {
            int frames = 0;
            if (parseWord(value, frames) && frames > 0 && frames <= kMaxFrames) header.frames = frames;
        } else if (touchesBegun) {
            continue;
        } else if (key == "seed") {
            // A seed the generator cannot take would replay another run: the recording is refused.
            if (!parseWord(value, header.seed)) {
                header.error = "'# seed " + value.substr(0, 40) + "' is not a seed the generator can take";
                return false;
            }
            seedFound = true;
        } else if (key == "time") {
            long long time = 0;
            if (parseWord(value, time)) header.time = time;
        } else if (key == "save") {
            unsigned long long hash = 0;
            if (parseWord(value, hash, 16)) header.saveHash = hash;
        }
    }
    if (!seedFound) header.error = "no '# seed N' line before its first touch";
    return seedFound;
}
