/*
 * Builds a whole sound file in memory, then puts it on disk in one write. Both writers start from
 * the same 16-bit mono samples out of tone(): the WAV path lays down a header and then the
 * samples, low byte first, while the MP3 path runs them through LAME. The output is opened only
 * once the bytes are complete, so a failed encode leaves the path untouched.
 */
#include "SoundFiles.h"

#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace soundfiles {

namespace {

constexpr int kRate = 22050;

std::vector<int16_t> tone(float seconds) {
    std::vector<int16_t> samples(size_t(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = int16_t(8000 * std::sin(2 * 3.14159265 * 440 * double(i) / kRate));
    }
    return samples;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose is called first so that the file is closed even after a short write. Its result
    // counts too, since buffered bytes may fail only then.
    return std::fclose(file) == 0 && ok;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

} // namespace

bool writeWav(const std::string& path, float seconds) {
    const std::vector<int16_t> samples = tone(seconds);
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // RIFF counts what follows its first 8 bytes. Half a second is 11025 samples, 22050 data
    // bytes, so 22086 here.
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    for (int16_t s : samples)
        put16(out, uint16_t(s));
    return writeBytes(path, out);
}

bool writeMp3(const std::string& path, float seconds) {
    std::vector<int16_t> samples = tone(seconds);
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 32);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    // LAME's worst case for one encode call is 1.25 times the samples plus 7200 bytes; the second
    // 7200 leaves room for the flush.
    std::vector<uint8_t> out(samples.size() * 5 / 4 + 7200 + 7200);
    int written = lame_encode_buffer(lame, samples.data(), samples.data(), int(samples.size()), out.data(),
                                     int(out.size()));
    if (written >= 0) {
        const int tail = lame_encode_flush(lame, out.data() + written, int(out.size()) - written);
        written = tail >= 0 ? written + tail : -1;
    }
    lame_close(lame);
    if (written < 0) return false;
    out.resize(size_t(written));
    return writeBytes(path, out);
}

} // namespace soundfiles
