#pragma once
// Renders a score to mono 16-bit samples: simple oscillators with envelopes, a drum kit and a soft limiter.

#include "Score.h"

#include <cstdint>
#include <vector>

class Synth {
public:
    explicit Synth(int sampleRate) : rate_(sampleRate) {}
    std::vector<int16_t> render(const Score& score);

private:
    void renderVoice(const ScoreVoice& voice, double secondsPerBeat, std::vector<float>& mix);
    void renderTone(const ScoreVoice& voice, int midi, double start, double length, std::vector<float>& mix);
    void renderDrum(int kind, double start, float volume, std::vector<float>& mix);
    float noise();

    int rate_;
    uint32_t seed_ = 0x1234567u; // fixed so that the same score always gives the same bytes
};
