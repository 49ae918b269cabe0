/*
 * Turns the text of a score into a tempo, a tail and a list of voices with their notes. parse()
 * takes the text line by line and lets the first word decide the kind of line; voice lines go on
 * to parseSetting() and note lines to parseNotes(), which asks noteNumber() for the pitches. A
 * voice line has to come before the lines with its notes, since they look the voice up by name.
 * The first line that cannot be read ends the parse with a message in error_.
 */
#include "Score.h"

#include <cctype>
#include <sstream>

namespace {

// Dropping the carriage return too lets text with Windows line ends read like any other.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

} // namespace

// Numbers follow MIDI, where c4 is 60: a4 gives 12 * (4 + 1) + 9 = 69. The lowest name that
// passes, cb0, gives 11, so the failure value -2 cannot be mistaken for a pitch or for the rest's
// -1.
int Score::noteNumber(const std::string& name) {
    static const int offsets[7] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    if (name.size() < 2) return -2;
    const char letter = char(std::tolower(name[0]));
    if (letter < 'a' || letter > 'g') return -2;
    int semis = offsets[letter - 'a'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semis;
        ++i;
    } else if (name[i] == 'b' && name.size() > 2) {
        --semis;
        ++i;
    }
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -2;
    const int octave = name[i] - '0';
    return 12 * (octave + 1) + semis;
}

bool Score::parseSetting(ScoreVoice& voice, const std::string& key, const std::string& value) {
    try {
        if (key == "wave")
            voice.wave = value;
        else if (key == "vol")
            voice.volume = std::stod(value);
        else if (key == "attack")
            voice.attack = std::stod(value);
        else if (key == "release")
            voice.release = std::stod(value);
        else if (key == "slide")
            voice.slide = std::stod(value);
        else if (key == "vibrato")
            voice.vibrato = std::stod(value);
        else
            return false;
    } catch (...) {
        // std::stod throws when the text does not start with a number or the number is out of
        // range.
        return false;
    }
    return true;
}

bool Score::parseNotes(ScoreVoice& voice, const std::string& tokens, int lineNumber) {
    std::istringstream in(tokens);
    std::string token;
    while (in >> token) {
        // Without a colon, substr(0, npos) takes the whole token as the pitch and the length stays
        // at one beat.
        const auto colon = token.find(':');
        const std::string pitch = token.substr(0, colon);
        double beats = 1;
        if (colon != std::string::npos) {
            try {
                beats = std::stod(token.substr(colon + 1));
            } catch (...) {
                // A length of -1 fails the check below, so "c4:" is reported like any other bad
                // note.
                beats = -1;
            }
        }
        ScoreNote note;
        note.beats = beats;
        if (pitch == "r")
            note.midi = -1;
        else if (voice.wave == "drums" && (pitch == "k" || pitch == "s" || pitch == "h"))
            note.midi = pitch == "k" ? 0 : (pitch == "s" ? 1 : 2);
        else
            note.midi = noteNumber(pitch);
        // The lower limit lets a rest (-1) through and stops the -2 of noteNumber(). Lengths must
        // be above zero because Synth divides by the length of a tone.
        if (note.midi < -1 || beats <= 0) {
            error_ = "line " + std::to_string(lineNumber) + ": bad note '" + token + "'";
            return false;
        }
        voice.notes.push_back(note);
    }
    return true;
}

// Nothing is reset here, so each text needs a fresh Score; a second call would add to the voices
// of the first.
bool Score::parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // A comment starts with '#' at the line start or after a blank; '#' inside a note is a sharp.
        const auto hash = line.find(" #");
        line = trim(line[0] == '#' ? "" : line.substr(0, hash));
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string head;
        words >> head;
        if (head == "bpm" || head == "tail") {
            double v = 0;
            // The tempo must be above zero because Synth divides by it; a tail of zero is allowed
            // and asks for a loop.
            if (!(words >> v) || v < 0 || (head == "bpm" && v <= 0)) {
                error_ = "line " + std::to_string(lineNumber) + ": bad " + head;
                return false;
            }
            (head == "bpm" ? bpm_ : tail_) = v;
        } else if (head == "voice") {
            ScoreVoice voice;
            words >> voice.name;
            std::string key, value;
            while (words >> key >> value) {
                if (!parseSetting(voice, key, value)) {
                    error_ = "line " + std::to_string(lineNumber) + ": bad setting '" + key + "'";
                    return false;
                }
            }
            voices_.push_back(voice);
        } else if (head.back() == ':') {
            const std::string name = head.substr(0, head.size() - 1);
            ScoreVoice* target = nullptr;
            // The pointer leads into voices_ and holds only until the next push_back, so it is
            // looked up anew for each note line.
            for (auto& v : voices_)
                if (v.name == name) target = &v;
            if (!target) {
                error_ = "line " + std::to_string(lineNumber) + ": unknown voice '" + name + "'";
                return false;
            }
            std::string rest;
            std::getline(words, rest);
            // Notes are appended, so a voice's tune can be spread over several lines.
            if (!parseNotes(*target, rest, lineNumber)) return false;
        } else {
            error_ = "line " + std::to_string(lineNumber) + ": cannot read '" + head + "'";
            return false;
        }
    }
    if (voices_.empty()) {
        error_ = "no voices";
        return false;
    }
    return true;
}
