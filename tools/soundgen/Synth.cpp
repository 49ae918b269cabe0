/*
 * Mixes the voices of a score into one float buffer and turns that into 16-bit samples. render()
 * lays each voice over the same buffer through renderVoice(), which keeps the time and passes each
 * sounding note to renderTone() or renderDrum(). These add to the buffer and lengthen it when a
 * note reaches past its end. The noise generator's state is shared by all notes, so the order of
 * rendering affects the output bytes.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The phase counts whole cycles and only its fraction matters: 3.25 gives p = 0.25, where the
// triangle crosses zero. A wave name not tested here sounds as a sine.
double oscillator(const std::string& wave, double phase) {
    const double p = phase - std::floor(phase);
    if (wave == "square") return p < 0.5 ? 0.8 : -0.8;
    if (wave == "pulse") return p < 0.25 ? 0.8 : -0.8;
    if (wave == "triangle") return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    if (wave == "saw") return 2 * p - 1;
    return std::sin(2 * kPi * p);
}

} // namespace

// Unsigned overflow wraps by definition, which the generator relies on. Bits 8 to 23 are used, as
// the low bits of such a generator repeat quickly; they map 0..65535 to the range from -1 up to
// just under 1.
float Synth::noise() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return float((seed_ >> 8) & 0xffff) / 32768.0f - 1.0f;
}

void Synth::renderTone(const ScoreVoice& voice, int midi, double start, double length,
                       std::vector<float>& mix) {
    const size_t first = size_t(start * rate_);
    // The release is added after the note's length, so a tone may ring into the next one.
    const size_t count = size_t((length + voice.release) * rate_);
    if (mix.size() < first + count) mix.resize(first + count, 0.0f);
    double phase = 0;
    float low = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / rate_;
        const double progress = std::min(1.0, t / length);
        double semis = midi + voice.slide * progress;
        // The vibrato swings 5.5 times a second and grows to its full depth over the first quarter
        // of a second.
        if (voice.vibrato > 0) semis += voice.vibrato * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t * 4);
        const double freq = 440.0 * std::pow(2.0, (semis - 69) / 12.0);
        // Adding up the phase keeps the wave continuous while slide or vibrato changes the
        // frequency.
        phase += freq / rate_;
        // With an attack of 0 the test is false from the first sample, so there is no division by
        // zero.
        double env = t < voice.attack ? t / voice.attack : 1.0;
        if (t > length) env *= std::max(0.0, 1.0 - (t - length) / std::max(voice.release, 1e-4));
        double s = voice.wave == "noise" ? noise() : oscillator(voice.wave, phase);
        // A gentle low-pass takes the edge off the square waves.
        low += float((s - low) * 0.35);
        mix[first + i] += float(low * env * voice.volume);
    }
}

void Synth::renderDrum(int kind, double start, float volume, std::vector<float>& mix) {
    // A drum's length depends on its kind alone, not on the note's beats. Each decay below has
    // fallen to about 3 percent or less by then, which keeps the cut-off small.
    const double length = kind == 0 ? 0.25 : (kind == 1 ? 0.18 : 0.05);
    const size_t first = size_t(start * rate_);
    const size_t count = size_t(length * rate_);
    if (mix.size() < first + count) mix.resize(first + count, 0.0f);
    double phase = 0;
    float last = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / rate_;
        double s = 0;
        if (kind == 0) {
            // The kick's pitch drops from 155 Hz towards 45 Hz.
            const double freq = 45 + 110 * std::exp(-t * 30);
            phase += freq / rate_;
            s = std::sin(2 * kPi * phase) * std::exp(-t * 14);
        } else if (kind == 1) {
            phase += 190.0 / rate_;
            s = (0.6 * noise() + 0.4 * std::sin(2 * kPi * phase)) * std::exp(-t * 22);
        } else {
            const float n = noise();
            s = (n - last) * 0.5 * std::exp(-t * 70); // differencing keeps only the hiss
            last = n;
        }
        mix[first + i] += float(s * volume);
    }
}

void Synth::renderVoice(const ScoreVoice& voice, double secondsPerBeat, std::vector<float>& mix) {
    double time = 0;
    for (const auto& note : voice.notes) {
        const double length = note.beats * secondsPerBeat;
        // A rest only moves the time on. Tones sound for 92 percent of their length: a beat at 120
        // bpm lasts 0.5 s, the tone 0.46 s, and a release of 0.05 s ends 0.01 s into the next
        // note.
        if (note.midi >= 0) {
            if (voice.wave == "drums")
                renderDrum(note.midi, time, float(voice.volume), mix);
            else
                renderTone(voice, note.midi, time, length * 0.92, mix);
        }
        time += length;
    }
}

std::vector<int16_t> Synth::render(const Score& score) {
    std::vector<float> mix;
    const double secondsPerBeat = 60.0 / score.bpm();
    double longest = 0;
    for (const auto& voice : score.voices()) {
        renderVoice(voice, secondsPerBeat, mix);
        double beats = 0;
        for (const auto& n : voice.notes)
            beats += n.beats;
        longest = std::max(longest, beats * secondsPerBeat);
    }
    // Loops end exactly on the last beat, and what still rings past it (releases, drum decays) is laid over
    // the start, so that the join is as smooth as any other beat; effects keep a short tail instead.
    const size_t loop = size_t(longest * rate_);
    // The fold must come before the resize, which cuts off what rings past the end. With a loop of
    // 88200 samples, sample 88300 is added to sample 100. The test for loop > 0 avoids a modulo by
    // zero when there are no notes.
    if (score.tail() <= 0 && loop > 0) {
        for (size_t i = loop; i < mix.size(); ++i)
            mix[i % loop] += mix[i];
    }
    mix.resize(size_t((longest + score.tail()) * rate_), 0.0f);
    std::vector<int16_t> out(mix.size());
    // tanh stays within -1 and 1, so loud mixes bend towards 30000 instead of overflowing int16_t;
    // a mix value of 0.5 becomes about 16100.
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = int16_t(std::lround(std::tanh(mix[i] * 1.2) * 30000.0));
    return out;
}
