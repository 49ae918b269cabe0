#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>

bool Mp3Encoder::encode(const std::vector<int16_t>& samples, int sampleRate, int kbps,
                        std::vector<uint8_t>& out) {
    lame_t lame = lame_init();
    if (!lame) return false;
    lame_set_in_samplerate(lame, sampleRate);
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    // The Info tag in the first frame tells decoders how many padding samples the encoder added at each
    // end, so that a looping tune joins without a gap.
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    const int chunk = 8192;
    std::vector<unsigned char> buffer(size_t(1.25 * chunk + 7200));
    out.clear();
    bool ok = true;
    for (size_t pos = 0; pos < samples.size() && ok; pos += chunk) {
        const int n = int(std::min<size_t>(chunk, samples.size() - pos));
        // LAME takes non-const pointers but does not write through them.
        auto* pcm = const_cast<short*>(reinterpret_cast<const short*>(samples.data() + pos));
        const int written = lame_encode_buffer(lame, pcm, pcm, n, buffer.data(), int(buffer.size()));
        if (written < 0)
            ok = false;
        else
            out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    if (ok) {
        const int written = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
        if (written < 0)
            ok = false;
        else
            out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    if (ok) {
        // LAME left the first frame empty for the tag; fill it in now that the lengths are known.
        std::vector<unsigned char> tag(2880);
        const size_t size = lame_get_lametag_frame(lame, tag.data(), tag.size());
        if (size > 0 && size <= out.size()) std::copy(tag.begin(), tag.begin() + long(size), out.begin());
    }
    lame_close(lame);
    return ok && !out.empty();
}
