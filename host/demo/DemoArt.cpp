/*
 * Computes the demo's textures pixel by pixel and its chime sample by sample. The two texture
 * methods hand paint() a cache key, a size and a shading function, which runs only when the
 * texture cache holds nothing under that key. The chime is kept on disk instead: a regular file
 * already at its path is returned as it is, so a change to chimeWav() is heard only once the old
 * file is gone.
 */
#include "DemoArt.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"
#include "plat/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace plat {

namespace {

constexpr float kPi = 3.14159265f;

// Brightness at (x, y) in [-1, 1]^2: a round glow plus thin spikes along both axes.
float starLight(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    const float glow = std::exp(-r * r * 9.0f);
    const float core = std::exp(-r * r * 60.0f);
    // Each spike is thin across its axis and fades linearly along it. At y = 0.05 the first factor
    // is exp(-1), about 0.37; on a 64-pixel star that is 1.6 pixels off the axis.
    const float spikeX = std::exp(-y * y * 400.0f) * std::max(0.0f, 1.0f - std::fabs(x));
    const float spikeY = std::exp(-x * x * 400.0f) * std::max(0.0f, 1.0f - std::fabs(y));
    const float edge = std::clamp((1.0f - r) * 4.0f, 0.0f, 1.0f); // nothing reaches the quad's rim
    // The sum may pass 1: at the centre it is 0.7 + 1 + 1.2 = 2.9, so the clamp leaves a solid
    // white middle.
    return std::clamp((glow * 0.7f + core + (spikeX + spikeY) * 0.6f) * edge, 0.0f, 1.0f);
}

struct Rgba {
    float r, g, b, a;
};

// Draws a square texture pixel by pixel from a shader-like function, stored premultiplied.
Texture2D* paint(const char* key, int size, const std::function<Rgba(float x, float y)>& shade) {
    TextureCache& cache = TextureCache::getInstance();
    // Only the key is compared, not the size or the function, so two different pictures must not
    // share one.
    if (Texture2D* cached = cache.getTextureForKey(key)) return cached;
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            // Samples pixel centres: with size 64, column 0 gives -0.984 and column 63 gives
            // 0.984, so the picture is symmetric.
            const Rgba c = shade((col + 0.5f) / size * 2.0f - 1.0f, (row + 0.5f) / size * 2.0f - 1.0f);
            const float a = std::clamp(c.a, 0.0f, 1.0f);
            uint8_t* p = &rgba[(size_t(row) * size + col) * 4];
            // Colour is scaled by alpha before rounding, so no channel exceeds p[3];
            // half-transparent white is stored as 128 in all four bytes.
            p[0] = uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * a * 255.0f));
            p[1] = uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * a * 255.0f));
            p[2] = uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * a * 255.0f));
            p[3] = uint8_t(std::lround(a * 255.0f));
        }
    }
    Texture2D* texture = Texture2D::createWithRGBA(size, size, rgba.data(), true);
    if (texture) cache.addTexture(key, texture);
    return texture;
}

// A round gem: a dark rim at least two pixels wide, a lit face and a highlight at the top left.
Rgba buttonShade(float x, float y, bool pressed) {
    const float r = std::sqrt(x * x + y * y);
    // 44 is half of kButtonSize, so (1 - r) * 44 is the distance to the edge in pixels and the
    // fade spans two of them. A new button size needs a new factor here.
    const float coverage = std::clamp((1.0f - r) * 44.0f * 0.5f, 0.0f, 1.0f); // antialiased outer edge
    const float rimWidth = 0.12f;
    if (r > 1.0f - rimWidth) return {0.16f, 0.06f, 0.22f, coverage};
    const float light = pressed ? 1.0f : 0.8f;
    const float shade = 0.75f + 0.25f * (-y); // brighter towards the top (rows run downwards)
    const float highlight = std::exp(-((x + 0.35f) * (x + 0.35f) + (y + 0.4f) * (y + 0.4f)) * 14.0f);
    return {std::min(1.0f, (0.55f * shade + 0.6f * highlight) * light + (pressed ? 0.2f : 0.0f)),
            std::min(1.0f, (0.30f * shade + 0.6f * highlight) * light + (pressed ? 0.15f : 0.0f)),
            std::min(1.0f, (0.85f * shade + 0.6f * highlight) * light), coverage};
}

void putLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// A quarter-second two-note chime, 16-bit mono PCM in a WAV container.
std::vector<uint8_t> chimeWav() {
    constexpr int rate = 22050;
    constexpr int samples = rate / 4;
    std::vector<uint8_t> wav;
    // Copies exactly four characters, hence the trailing space in "fmt ".
    const auto text = [&](const char* s) { wav.insert(wav.end(), s, s + 4); };
    text("RIFF");
    // Counts the bytes after this field: 36 of header plus 5512 samples of two bytes, 11060 in
    // all.
    putLittleEndian(wav, 36 + samples * 2, 4);
    text("WAVE");
    text("fmt ");
    putLittleEndian(wav, 16, 4);
    putLittleEndian(wav, 1, 2); // PCM
    putLittleEndian(wav, 1, 2); // mono
    putLittleEndian(wav, rate, 4);
    putLittleEndian(wav, rate * 2, 4);
    putLittleEndian(wav, 2, 2);
    putLittleEndian(wav, 16, 2);
    text("data");
    putLittleEndian(wav, samples * 2, 4);
    for (int i = 0; i < samples; ++i) {
        const float t = float(i) / rate;
        const float frequency = t < 0.08f ? 1318.5f : 1975.5f; // E6 then B6
        // The volume rises from zero over 2.5 ms, so the sound does not start with a click, and
        // has decayed to about 3% at the quarter second.
        const float envelope = std::exp(-t * 14.0f) * std::min(1.0f, t * 400.0f);
        const float value = std::sin(2 * kPi * frequency * t) * envelope * 0.45f;
        putLittleEndian(wav, uint16_t(int16_t(std::lround(value * 32767.0f))), 2);
    }
    return wav;
}

} // namespace

Texture2D* DemoArt::star() {
    return paint("demo/star", kStarSize, [](float x, float y) {
        const float light = starLight(x, y);
        return Rgba{1, 1, 1, light};
    });
}

Texture2D* DemoArt::button(bool pressed) {
    return paint(pressed ? "demo/button-pressed" : "demo/button", kButtonSize,
                 [pressed](float x, float y) { return buttonShade(x, y, pressed); });
}

std::string DemoArt::chimePath() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path =
        fs::absolute(fs::path(FileUtils::getInstance().getWritablePath()) / "demo_chime.wav", ec);
    if (ec) {
        plat::log("DemoArt ~~ no writable directory for the chime: %s", ec.message().c_str());
        return {};
    }
    if (fs::is_regular_file(path, ec)) return path.string();
    const std::vector<uint8_t> wav = chimeWav();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    // A failed open ends up here too, since writing to a stream that is not open sets its failure
    // state.
    if (!file) {
        plat::log("DemoArt ~~ cannot write the chime (%s)", path.string().c_str());
        return {};
    }
    return path.string();
}

} // namespace plat
