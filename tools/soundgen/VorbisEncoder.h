#pragma once
// Encodes mono 16-bit samples to an Ogg Vorbis byte stream. Vorbis marks the exact first and last sample in
// the stream, so every decoder starts a sound on its first note and joins a looping tune without a gap.

#include <cstdint>
#include <vector>

class VorbisEncoder {
public:
    // False when the encoder refuses the settings or the data. Quality runs from -0.1 to 1.
    static bool encode(const std::vector<int16_t>& samples, int sampleRate, float quality,
                       std::vector<uint8_t>& out);
};
