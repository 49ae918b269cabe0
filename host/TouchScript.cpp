#include "TouchScript.h"

#include "plat/Log.h"

#include <algorithm>
#include <cmath>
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

// One line into an event; false when a field is missing, malformed, out of range or followed by extra text.
bool parseLine(const std::string& line, ScriptedTouch& out) {
    std::istringstream in(line);
    long frame = -1, id = -1;
    std::string phase, extra;
    double x = 0, y = 0;
    if (!(in >> frame >> id >> phase >> x >> y)) return false;
    if (in >> extra) return false;
    if (frame < 0 || frame > 1000000000L || id < 0 || id > 1000000L) return false;
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    if (!parsePhase(phase, out.phase)) return false;
    out.frame = int(frame);
    out.id = int(id);
    out.x = float(x);
    out.y = float(y);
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
    while (std::getline(lines, line)) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        if (line[first] != '#') {
            touchesBegun = true;
            continue;
        }
        std::istringstream words(line.substr(first + 1));
        std::string key;
        words >> key;
        if (key == "frames") {
            int frames = 0;
            if (words >> frames && frames > 0) header.frames = frames;
        } else if (touchesBegun) {
            continue;
        } else if (key == "seed") {
            long seed = 0;
            if (words >> seed) {
                header.seed = seed;
                seedFound = true;
            }
        } else if (key == "time") {
            long long time = 0;
            if (words >> time) header.time = time;
        }
    }
    return seedFound;
}
