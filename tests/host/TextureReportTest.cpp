// The texture report: the largest scale at which each texture reaches the canvas, however its triangles are
// turned or squeezed, what it names a texture by, what it flags, and that it passes frames on or keeps them.

#include "TextureReport.h"

#include "plat/RecordingBackend.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A texture of the given size without pixels (no backend draws it).
plat::RefPtr<plat::Texture2D> texture(int width, int height) {
    const std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 255);
    return plat::RefPtr<plat::Texture2D>(plat::Texture2D::createWithRGBA(width, height, pixels.data()));
}

// Two triangles drawing the texel rectangle (tx, ty, tw, th) of a w x h texture as the canvas parallelogram
// with corner `origin` and sides `across` (the texels' x) and `down` (their y).
std::vector<plat::Vertex> quad(int w, int h, float tx, float ty, float tw, float th, plat::Vec2 origin,
                               plat::Vec2 across, plat::Vec2 down) {
    auto corner = [&](float s, float t) {
        plat::Vertex v;
        v.x = origin.x + across.x * s + down.x * t;
        v.y = origin.y + across.y * s + down.y * t;
        v.u = (tx + tw * s) / float(w);
        v.v = (ty + th * t) / float(h);
        return v;
    };
    return {corner(0, 1), corner(1, 1), corner(0, 0), corner(0, 0), corner(1, 1), corner(1, 0)};
}

float largestScaleOf(const TextureReport& report, const std::string& name) {
    for (const TextureReport::Entry& e : report.entries())
        if (e.name == name) return e.largestScale;
    return -1;
}

TEST(TextureReport, MeasuresTheLargestScaleWhateverTheTurnOrSqueeze) {
    const float turn = float(M_PI) / 6;
    const struct {
        const char* what;
        plat::Vec2 across, down; // canvas sides of a 100 x 50 texel rectangle
        float scale;
    } cases[] = {
        {"as large as its texels", {100, 0}, {0, -50}, 1},
        {"at 0.3", {30, 0}, {0, -15}, 0.3f},
        {"mirrored at 0.3", {-30, 0}, {0, -15}, 0.3f},
        {"squeezed across only", {30, 0}, {0, -50}, 1},
        {"stretched down only", {100, 0}, {0, -100}, 2},
        {"turned a quarter at 0.5", {0, 50}, {25, 0}, 0.5f},
        {"turned 30 degrees at 0.4",
         {40 * std::cos(turn), 40 * std::sin(turn)},
         {20 * std::sin(turn), -20 * std::cos(turn)},
         0.4f},
    };
    for (const auto& c : cases) {
        TextureReport report(nullptr);
        const plat::RefPtr<plat::Texture2D> t = texture(200, 100);
        plat::DrawState state;
        state.texture = t.get();
        report.beginFrame(480, 857);
        const std::vector<plat::Vertex> v = quad(200, 100, 50, 20, 100, 50, {10, 400}, c.across, c.down);
        report.drawTriangles(state, nullptr, v.data(), int(v.size()));
        report.endFrame();
        ASSERT_EQ(report.entries().size(), 1u) << c.what;
        EXPECT_NEAR(report.entries()[0].largestScale, c.scale, 1e-3f) << c.what;
    }
}

TEST(TextureReport, KeepsEachTexturesLargestScaleAcrossDrawsAndFrames) {
    TextureReport report(nullptr);
    const plat::RefPtr<plat::Texture2D> shot = texture(64, 64), map = texture(128, 32);
    plat::TextureCache::getInstance().addTexture("r5/shot", shot.get());
    plat::DrawState state;
    const auto draw = [&](plat::Texture2D* t, float scale) {
        state.texture = t;
        const int w = t->getPixelsWide(), h = t->getPixelsHigh();
        const std::vector<plat::Vertex> v =
            quad(w, h, 0, 0, float(w), float(h), {0, 0}, {w * scale, 0}, {0, -h * scale});
        report.drawTriangles(state, nullptr, v.data(), int(v.size()));
    };
    report.beginFrame(480, 857);
    draw(shot.get(), 0.3f);
    draw(map.get(), 1);
    report.endFrame();
    report.beginFrame(480, 857);
    draw(shot.get(), 0.45f);
    draw(shot.get(), 0.2f);
    // Untextured triangles belong to no texture.
    state.texture = nullptr;
    const std::vector<plat::Vertex> plain = quad(1, 1, 0, 0, 1, 1, {0, 0}, {10, 0}, {0, -10});
    report.drawTriangles(state, nullptr, plain.data(), int(plain.size()));
    report.endFrame();
    plat::TextureCache::getInstance().removeTextureForKey("r5/shot");

    ASSERT_EQ(report.entries().size(), 2u);
    // A cached texture goes by its key, another by its size.
    EXPECT_NEAR(largestScaleOf(report, "r5/shot"), 0.45f, 1e-3f);
    EXPECT_NEAR(largestScaleOf(report, "(not cached 128x32)"), 1, 1e-3f);
    // Smallest first, so the pictures to make smaller lead the report.
    EXPECT_EQ(report.entries()[0].name, "r5/shot");
    EXPECT_EQ(report.entries()[0].triangles, 6);
}

TEST(TextureReport, FlagsTexturesUnderHalfTheirSizeAndListsCachedOnesNeverDrawn) {
    TextureReport report(nullptr);
    const plat::RefPtr<plat::Texture2D> small = texture(40, 40), half = texture(40, 40),
                                        unseen = texture(16, 64);
    plat::TextureCache& cache = plat::TextureCache::getInstance();
    cache.addTexture("t/small", small.get());
    cache.addTexture("t/half", half.get());
    cache.addTexture("t/unseen", unseen.get());
    plat::DrawState state;
    report.beginFrame(480, 857);
    for (const auto& [t, scale] : {std::pair{small.get(), 0.49f}, std::pair{half.get(), 0.5f}}) {
        state.texture = t;
        const std::vector<plat::Vertex> v =
            quad(40, 40, 0, 0, 40, 40, {0, 0}, {40 * scale, 0}, {0, -40 * scale});
        report.drawTriangles(state, nullptr, v.data(), int(v.size()));
    }
    report.endFrame();
    const std::string text = report.format();
    for (const char* key : {"t/small", "t/half", "t/unseen"})
        cache.removeTextureForKey(key);

    EXPECT_NE(text.find("texture: t/small 40x40 largest_scale=0.490 triangles=2 under_half\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("texture: t/half 40x40 largest_scale=0.500 triangles=2\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("texture: t/unseen 16x64 not_drawn\n"), std::string::npos) << text;
    EXPECT_NE(text.find("textures: drawn=2 under_half=1 not_drawn="), std::string::npos) << text;
}

TEST(TextureReport, PassesFramesOnUnlessToldToMeasureOnly) {
    auto inner = std::make_unique<plat::RecordingBackend>();
    plat::RecordingBackend* recording = inner.get();
    TextureReport report(std::move(inner));
    const plat::RefPtr<plat::Texture2D> t = texture(8, 8);
    plat::DrawState state;
    state.texture = t.get();
    const std::vector<plat::Vertex> v = quad(8, 8, 0, 0, 8, 8, {0, 0}, {8, 0}, {0, -8});
    const auto frame = [&] {
        report.beginFrame(480, 857);
        report.drawTriangles(state, nullptr, v.data(), int(v.size()));
        report.endFrame();
    };
    frame();
    EXPECT_EQ(recording->framesBegun(), 1);
    EXPECT_EQ(recording->draws().size(), 1u);
    report.setForwarding(false);
    frame();
    EXPECT_EQ(recording->framesBegun(), 1);
    EXPECT_EQ(recording->draws().size(), 1u);
    // Measured all the same.
    EXPECT_EQ(report.entries()[0].triangles, 4);
}

} // namespace
