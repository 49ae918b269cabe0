// Runs of small quads that the GL backend draws as points: the pixels must be those of the triangles, and the
// frame's order must hold around them. Each frame is drawn twice on SDL's offscreen driver, with the point
// path off and on, and the read-back canvases compared.
#include "LogCapture.h"
#include "OffscreenGL.h"
#include "TestVertex.h"

#include "plat/GLBackend.h"
#include "plat/Renderer.h"
#include "plat/ShaderCache.h"
#include "plat/ShaderProgram.h"
#include "plat/Texture2D.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace plat {
namespace {

constexpr int W = 480, H = 857;

// One quad as a node submits it: a w x h rectangle about its own origin, placed by `toWorld`, sampling the
// texture's [u0, u1] x [v0, v1].
struct Quad {
    Affine toWorld;
    float w = 14, h = 10;
    Color4B color;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

Affine placed(float x, float y, float degrees, float sx, float sy, float shear = 0) {
    const float r = degrees * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
    const Affine rotate{c, s, -s, c, x, y};
    const Affine scale{sx, 0, shear * sx, sy, 0, 0};
    return rotate * scale;
}

void submitQuad(Renderer& renderer, const DrawState& state, const Quad& q) {
    const float x0 = -q.w / 2, x1 = q.w / 2, y0 = -q.h / 2, y1 = q.h / 2;
    auto at = [&](float x, float y, float u, float v) {
        Vertex vertex;
        vertex.x = x;
        vertex.y = y;
        vertex.color = q.color;
        vertex.u = u;
        vertex.v = v;
        return vertex;
    };
    const Vertex bl = at(x0, y0, q.u0, q.v1), br = at(x1, y0, q.u1, q.v1), tl = at(x0, y1, q.u0, q.v0),
                 tr = at(x1, y1, q.u1, q.v0);
    const Vertex v[6] = {bl, br, tl, tl, br, tr};
    renderer.submit(state, q.toWorld, v, 6);
}

class PointSpriteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gl = std::make_unique<OffscreenGL>(W, H, "point sprite test");
        ASSERT_TRUE(gl->ready()) << gl->error();
    }
    static void TearDownTestSuite() { gl.reset(); }
    void SetUp() override {
        ASSERT_TRUE(gl->ready());
        backend = gl->installBackend();
        ASSERT_NE(backend, nullptr);
        glViewport(0, 0, W, H);
        // Texels that change in every channel, alpha included, by up to a quarter of the range from one to
        // the next: a texture coordinate off by a tenth of a texel shows, while the driver's rounding of its
        // filter weights (a 256th of a texel) stays within a step.
        std::vector<uint8_t> rgba(16 * 16 * 4);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                uint8_t* t = &rgba[size_t(y * 16 + x) * 4];
                const float a = 170 + 80 * std::sin(float(x) * 0.7f - float(y) * 0.4f);
                t[0] = uint8_t(a * (0.5f + 0.45f * std::sin(float(x) * 0.9f + float(y) * 0.3f)));
                t[1] = uint8_t(a * (0.5f + 0.45f * std::cos(float(x) * 0.4f - float(y) * 0.8f)));
                t[2] = uint8_t(a * (0.5f + 0.45f * std::sin(float(x * y) * 0.15f)));
                t[3] = uint8_t(a);
            }
        }
        texture = Texture2D::createShared(16, 16, rgba.data(), true);
        state.texture = texture.get();
    }

    // The canvas after one frame of `quads` in one batch, with the point path on or off.
    std::vector<uint8_t> draw(const std::vector<Quad>& quads, bool points, int* pointSprites = nullptr,
                              int* drawCalls = nullptr) {
        backend->setPointSprites(points);
        Renderer& renderer = Renderer::getInstance();
        renderer.beginFrame(W, H);
        for (const Quad& q : quads)
            submitQuad(renderer, state, q);
        renderer.endFrame();
        if (pointSprites) *pointSprites = backend->pointSpritesThisFrame();
        if (drawCalls) *drawCalls = backend->drawCallsThisFrame();
        // The whole framebuffer, not only the viewport: nothing may land outside it either.
        std::vector<uint8_t> rgba(size_t(W) * H * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    static inline std::unique_ptr<OffscreenGL> gl;
    GLBackend* backend = nullptr;
    RefPtr<Texture2D> texture;
    DrawState state;
};

// How two canvases may differ and still be the same picture: the driver rounds its filter weights to 8 bits,
// so a texture coordinate a millionth apart may move a channel a step on each axis; and where a corner's
// float transform lands within a rounding of the rasteriser's sub-pixel grid, a pixel centre that close to an
// edge may fall either side.
constexpr int kRounding = 2;

// The pixels whose channels differ by more than rounding.
int strays(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return int(a.size() + b.size());
    int count = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        int worst = 0;
        for (size_t k = 0; k < 4; ++k)
            worst = std::max(worst, std::abs(int(a[i + k]) - int(b[i + k])));
        count += worst > kRounding;
    }
    return count;
}

// The same pixels as far as rounding goes: at most one stray pixel for every 16 quads.
::testing::AssertionResult samePixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                      size_t quads) {
    const int count = strays(a, b);
    if (size_t(count) * 16 <= quads) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " pixels differ by more than " << kRounding;
}

// Quads in a row that make a run of points, and a few more.
constexpr int kRun = GLBackend::POINT_RUN;
constexpr int kLong = kRun + 8;

// One shape at every place of a grid eight wide, each a little turned, coloured and placed off the pixel
// grid, so that edges fall between pixel centres in every way.
std::vector<Quad> grid(float degrees, float sx, float sy, float shear, float w, float h, int count = kLong) {
    std::vector<Quad> quads;
    for (int i = 0; i < count; ++i) {
        Quad q;
        q.w = w;
        q.h = h;
        const float x = 30 + float(i % 8) * 55 + float(i) * 0.137f,
                    y = 40 + float(i / 8) * (800.0f / float((count + 7) / 8)) + float(i) * 0.291f;
        q.toWorld = placed(x, y, degrees + float(i) * 5.3f, sx, sy, shear);
        q.color = Color4B{uint8_t(255 - i), uint8_t(160 + i / 2), 255, uint8_t(255 - i)};
        // A part of the picture, as a sprite's tile samples its sheet.
        q.u0 = 0.125f * float(i % 3);
        q.v0 = 0.0625f * float(i % 5);
        q.u1 = q.u0 + 0.5f + 0.0625f * float(i % 4);
        q.v1 = q.v0 + 0.625f;
        quads.push_back(q);
    }
    return quads;
}

// Upright quads of odd sizes on whole units, so every edge runs through pixel centres, in rows that share
// edges, some mirrored: which side of an edge keeps its pixels must be the triangles' rule.
std::vector<Quad> edgesOnPixelCentres() {
    std::vector<Quad> quads;
    for (int i = 0; i < 80; ++i) {
        Quad q;
        q.w = 15;
        q.h = 9;
        const float sx = i % 3 == 0 ? -1.0f : 1.0f, sy = i % 5 == 0 ? -1.0f : 1.0f;
        q.toWorld = placed(40 + float(i % 16) * 15, 100 + float(i / 16) * 9 + float(i / 32) * 40, 0, sx, sy);
        q.color = Color4B{uint8_t(255 - i * 3), 255, uint8_t(100 + i), 255};
        quads.push_back(q);
    }
    return quads;
}

TEST_F(PointSpriteTest, RunsOfTurnedScaledAndMirroredQuadsGiveTheTrianglesPixels) {
    struct Case {
        const char* name;
        std::vector<Quad> quads;
    };
    const Case cases[] = {
        {"upright", grid(0, 1, 1, 0, 14, 10)},
        {"turned", grid(33, 1, 1, 0, 14, 10)},
        {"scaled", grid(-71, 2.6f, 1.7f, 0, 14, 10)},
        {"mirrored", grid(12, -1.4f, 1.2f, 0, 14, 10)},
        {"flipped", grid(200, 1.1f, -0.9f, 0, 14, 10)},
        {"sheared", grid(5, 1, 1, 0.4f, 16, 12)},
        {"tiny", grid(45, 0.3f, 0.35f, 0, 14, 10)},
        {"large", grid(80, 6, 6, 0, 14, 10)},
        {"edges on pixel centres", edgesOnPixelCentres()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int points = -1;
        const std::vector<uint8_t> triangles = draw(c.quads, false, &points);
        EXPECT_EQ(points, 0);
        const std::vector<uint8_t> sprites = draw(c.quads, true, &points);
        EXPECT_EQ(points, int(c.quads.size()));
        EXPECT_TRUE(samePixels(triangles, sprites, c.quads.size()));
    }
}

TEST_F(PointSpriteTest, TheCanvasStretchedOntoAnotherViewportGivesTheTrianglesPixels) {
    // Scaled to three quarters and set off from the framebuffer's corner: points must not spill out of it.
    std::vector<Quad> quads = grid(21, 1.3f, 1.3f, 0, 14, 10);
    for (int i = 0; i < 8; ++i) {
        Quad edge; // centres either side of the canvas edge, squares reaching past it
        edge.toWorld = placed(i % 2 ? 4.0f - float(i) : 476.0f + float(i), 100.0f + float(i) * 90, 40, 2, 2);
        quads.push_back(edge);
    }
    backend->setViewport(37, 51, W * 3 / 4, H * 3 / 4);
    int points = 0;
    const std::vector<uint8_t> triangles = draw(quads, false);
    const std::vector<uint8_t> sprites = draw(quads, true, &points);
    backend->setViewport(0, 0, 0, 0);
    EXPECT_EQ(points, int(quads.size()));
    EXPECT_TRUE(samePixels(triangles, sprites, quads.size()));
}

TEST_F(PointSpriteTest, OnlyShortFittingQuadsOfTheBuiltinProgramBecomePoints) {
    std::vector<Quad> base = grid(0, 1, 1, 0, 14, 10);
    struct Case {
        const char* name;
        std::vector<Quad> quads;
        int points;
    };
    std::vector<Case> cases;
    cases.push_back({"a long run", base, kLong});
    cases.push_back({"a run too short for a draw of its own",
                     std::vector<Quad>(base.begin(), base.begin() + kRun - 1), 0});
    std::vector<Quad> laser = grid(45, 1, 1, 0, 6, 200);
    cases.push_back({"turned long lasers", laser, 0});
    cases.push_back({"quads past the driver's point size", grid(0, 40, 40, 0, 14, 10), 0});
    std::vector<Quad> cut = base;
    for (int i = 0; i < 8; ++i) // the last eight: centres just off the canvas, partly on it
        cut[size_t(kLong - 8 + i)].toWorld = placed(-3, 100.0f + float(i) * 90, 0, 1, 1);
    cases.push_back({"quads cut by the canvas edge, their centres beyond it", cut, kLong});
    std::vector<Quad> gone = base;
    for (int i = 0; i < 8; ++i)
        gone[size_t(i) * 8].toWorld = placed(-100, 100.0f + float(i) * 90, 0, 1, 1);
    cases.push_back({"quads wholly off the canvas", gone, kLong});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int points = -1;
        const std::vector<uint8_t> triangles = draw(c.quads, false);
        const std::vector<uint8_t> sprites = draw(c.quads, true, &points);
        EXPECT_EQ(points, c.points);
        EXPECT_TRUE(samePixels(triangles, sprites, c.quads.size()));
    }
}

TEST_F(PointSpriteTest, CornersOffAParallelogramOrOfMixedColoursStayTriangles) {
    // Each quad of the run has one corner changed; the renderer's quads are submitted as they are.
    const std::vector<Quad> base = grid(0, 1, 1, 0, 14, 10);
    const auto submitBent = [&](int corner, float dx, Color4B tint, float du) {
        Renderer& renderer = Renderer::getInstance();
        renderer.beginFrame(W, H);
        for (const Quad& q : base) {
            const float x = q.toWorld.tx, y = q.toWorld.ty;
            Vertex v[4];
            const float cx[4] = {-7, 7, -7, 7}, cy[4] = {-5, -5, 5, 5};
            for (int k = 0; k < 4; ++k) {
                v[k].x = x + cx[k];
                v[k].y = y + cy[k];
                v[k].color = q.color;
                v[k].u = cx[k] > 0 ? 1.0f : 0.0f;
                v[k].v = cy[k] > 0 ? 0.0f : 1.0f;
            }
            v[corner].x += dx;
            v[corner].u += du;
            if (!(tint == Color4B{})) v[corner].color = tint;
            const Vertex six[6] = {v[0], v[1], v[2], v[2], v[1], v[3]};
            renderer.submit(state, Affine::identity(), six, 6);
        }
        renderer.endFrame();
        return backend->pointSpritesThisFrame();
    };
    backend->setPointSprites(true);
    EXPECT_EQ(submitBent(3, 0, Color4B{}, 0), kLong) << "the unchanged run, for contrast";
    EXPECT_EQ(submitBent(3, 0.5f, Color4B{}, 0), 0) << "a corner moved";
    EXPECT_EQ(submitBent(1, 0, Color4B{}, 0.05f), 0) << "a texture coordinate moved";
    EXPECT_EQ(submitBent(2, 0, Color4B{255, 0, 0, 255}, 0), 0) << "a corner of another colour";
}

TEST_F(PointSpriteTest, BigQuadsBetweenRunsKeepTheirPlaceInTheFrame) {
    // Run A, a big quad over half of it, run B over the big quad, another big quad, then a run too short to
    // be points: all of one state, so one batch, cut into draws of points and triangles in submission order.
    std::vector<Quad> quads = grid(10, 1.5f, 1.5f, 0, 14, 10, kRun);
    Quad big;
    big.toWorld = placed(240, 300, 0, 30, 50);
    big.color = Color4B{40, 90, 200, 255};
    quads.push_back(big);
    std::vector<Quad> runB = grid(-25, 1.5f, 1.5f, 0, 14, 10, 2 * kRun - 1);
    for (Quad& q : runB)
        q.toWorld.tx += 20;
    quads.insert(quads.end(), runB.begin(), runB.begin() + kRun);
    big.toWorld = placed(300, 500, 0, 20, 30);
    big.color = Color4B{200, 60, 20, 255};
    quads.push_back(big);
    quads.insert(quads.end(), runB.begin() + kRun, runB.end());

    int points = 0, drawCalls = 0;
    const std::vector<uint8_t> triangles = draw(quads, false);
    const std::vector<uint8_t> sprites = draw(quads, true, &points, &drawCalls);
    EXPECT_EQ(points, 2 * kRun);
    EXPECT_EQ(drawCalls, 4) << "points, triangles, points, triangles";
    EXPECT_TRUE(samePixels(triangles, sprites, quads.size()));
}

TEST_F(PointSpriteTest, QuadsOfAnotherProgramStayTriangles) {
    std::string error;
    const RefPtr<ShaderProgram> program = test::blueProgram(error);
    ASSERT_TRUE(program) << error;
    state.program = program.get();
    int points = -1;
    draw(grid(0, 1, 1, 0, 14, 10), true, &points);
    EXPECT_EQ(points, 0);
}

} // namespace
} // namespace plat
