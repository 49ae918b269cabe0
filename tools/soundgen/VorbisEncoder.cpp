#include "VorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

// A fixed stream serial number keeps the output the same bytes on every build.
constexpr int kSerial = 0x42524f4d;

void append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Hands every finished block to the stream and collects the pages it completes.
void drain(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::vector<uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page))
                append(out, page);
        }
    }
}

} // namespace

bool VorbisEncoder::encode(const std::vector<int16_t>& samples, int sampleRate, float quality,
                           std::vector<uint8_t>& out) {
    out.clear();
    if (samples.empty()) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // The headers stand on pages of their own, so that the sound starts on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page))
        append(out, page);

    const size_t chunk = 4096;
    for (size_t pos = 0; pos < samples.size(); pos += chunk) {
        const size_t n = std::min(chunk, samples.size() - pos);
        float** buffer = vorbis_analysis_buffer(&dsp, int(n));
        for (size_t i = 0; i < n; ++i)
            buffer[0][i] = float(samples[pos + i]) / 32768.0f;
        vorbis_analysis_wrote(&dsp, int(n));
        drain(dsp, block, stream, out);
    }
    // No more samples: the encoder ends the stream and marks its last page.
    vorbis_analysis_wrote(&dsp, 0);
    drain(dsp, block, stream, out);
    while (ogg_stream_flush(&stream, &page))
        append(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return !out.empty();
}
