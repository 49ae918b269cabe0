#pragma once
// A score read from a text file: voices (instrument settings) and the notes each one plays.

#include <string>
#include <vector>

struct ScoreNote {
    int midi = -1;    // -1 is a rest; drum voices use 0 kick, 1 snare, 2 hat
    double beats = 1; // length in beats
};

struct ScoreVoice {
    std::string name;
    std::string wave = "square"; // square, pulse, triangle, saw, sine, noise, drums
    double volume = 0.2;
    double attack = 0.005;
    double release = 0.05;
    double slide = 0;   // pitch change over each note, in semitones
    double vibrato = 0; // vibrato depth in semitones
    std::vector<ScoreNote> notes;
};

class Score {
public:
    // Parses the score text; false and a message in error() when a line cannot be read.
    bool parse(const std::string& text);
    const std::string& error() const { return error_; }

    double bpm() const { return bpm_; }
    double tail() const { return tail_; }
    const std::vector<ScoreVoice>& voices() const { return voices_; }

private:
    bool parseSetting(ScoreVoice& voice, const std::string& key, const std::string& value);
    bool parseNotes(ScoreVoice& voice, const std::string& tokens, int lineNumber);
    static int noteNumber(const std::string& name);

    double bpm_ = 120;
    double tail_ = 0;
    std::vector<ScoreVoice> voices_;
    std::string error_;
};
