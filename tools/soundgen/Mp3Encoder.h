#pragma once
// Encodes mono 16-bit samples to an MP3 byte stream with LAME.

#include <cstdint>
#include <vector>

class Mp3Encoder {
public:
    // False when LAME refuses the settings or the data.
    static bool encode(const std::vector<int16_t>& samples, int sampleRate, int kbps,
                       std::vector<uint8_t>& out);
};
