#pragma once
// Writes short sine tones as WAV and MP3 files so the audio tests need no stored sound fixtures.

#include <string>

namespace soundfiles {

// A mono 16-bit WAV of `seconds` at 22050 Hz.
bool writeWav(const std::string& path, float seconds);
// The same tone encoded to MP3 with LAME.
bool writeMp3(const std::string& path, float seconds);

} // namespace soundfiles
