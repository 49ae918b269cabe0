// Real drawing with the GL backend on SDL's offscreen driver, checked by reading the canvas back.
#include "FileContents.h"
#include "LogCapture.h"
#include "OffscreenGL.h"
#include "TestVertex.h"

#include "plat/GLBackend.h"
#include "plat/Log.h"
#include "plat/Renderer.h"
#include "plat/ShaderCache.h"
#include "plat/ShaderProgram.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace plat {
namespace {

// The canvas and the framebuffer have the same size, so outside the scaled viewport test one
// canvas unit is one pixel.
constexpr int W = 480, H = 857;

using test::at;

// Two triangles covering the canvas rectangle, texture v = 0 at the top.
void quad(Renderer& renderer, const DrawState& state, const Rect& r, Color4B color) {
    const Vertex v[6] = {
        at(r.getMinX(), r.getMinY(), color, 0, 1), at(r.getMaxX(), r.getMinY(), color, 1, 1),
        at(r.getMinX(), r.getMaxY(), color, 0, 0), at(r.getMinX(), r.getMaxY(), color, 0, 0),
        at(r.getMaxX(), r.getMinY(), color, 1, 1), at(r.getMaxX(), r.getMaxY(), color, 1, 0)};
    renderer.submit(state, Affine::identity(), v, 6);
}

// One offscreen GL context serves the whole suite, and SetUp installs a backend on it for each
// test. A test draws between beginFrame and endFrame and only then calls pixel(), which reads the
// canvas back once and keeps the copy.
class GLBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gl = std::make_unique<OffscreenGL>(W, H, "render test");
        ASSERT_TRUE(gl->ready()) << gl->error();
    }
    static void TearDownTestSuite() { gl.reset(); }
    void SetUp() override {
        // Checked again here because a failed assertion in SetUpTestSuite may not keep the tests
        // from running, and they would then use a context that never came up.
        ASSERT_TRUE(gl->ready());
        backend = gl->installBackend();
        ASSERT_NE(backend, nullptr);
        // Capture starts after the backend is installed, so that anything logged by the
        // installation stays out of the tests that expect exactly one line.
        captured.emplace();
    }
    void TearDown() override { captured.reset(); }

    // The colour at canvas point (x, y), y up, after the frame was drawn.
    Color4B pixel(int x, int y) {
        // The first call fixes the frame that later calls see. A test that draws a second frame
        // must clear `pixels` before asking again; googletest makes a new fixture object for each
        // test, so the copy never carries over.
        if (pixels.empty()) {
            int w = 0, h = 0;
            EXPECT_TRUE(backend->readPixels(w, h, pixels));
            EXPECT_EQ(w, W);
            EXPECT_EQ(h, H);
        }
        // The rows come back top first while y counts from the bottom, hence the flip: pixel(10,
        // 10) is row 846, and its red byte is at (846 * 480 + 10) * 4 = 1624360.
        const size_t i = (size_t(H - 1 - y) * W + size_t(x)) * 4;
        return Color4B{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    static inline std::unique_ptr<OffscreenGL> gl;
    Renderer& renderer = Renderer::getInstance();
    GLBackend* backend = nullptr;
    std::vector<uint8_t> pixels;
    std::optional<LogCapture> captured;
};

// Linear filtering may leave a channel a step or two off.
::testing::AssertionResult near(Color4B actual, Color4B expected) {
    // The channels arrive as int, so the differences can go negative instead of wrapping. The
    // limit is inclusive: 252 passes for 255, 251 does not.
    auto close = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got " << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a);
}

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

TEST_F(GLBackendTest, DrawsAColouredQuadWhereTheCanvasSaysAndClearsTheRest) {
    renderer.beginFrame(W, H);
    quad(renderer, DrawState(), Rect(0, 0, 240, 857), kRed);
    renderer.endFrame();
    EXPECT_EQ(pixel(10, 10), kRed);
    EXPECT_EQ(pixel(239, 856), kRed);
    EXPECT_EQ(pixel(241, 10), kBlack);
    EXPECT_EQ(renderer.lastFrameStats().glDraws, 1);
}

TEST_F(GLBackendTest, SamplesTexturesTopRowFirst) {
    const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    RefPtr<Texture2D> texture = Texture2D::createWithRGBA(2, 2, rgba);
    ASSERT_NE(texture->getName(), 0u);
    DrawState state;
    state.texture = texture.get();
    renderer.beginFrame(W, H);
    // Each texel covers 100 units, so the points checked lie almost on texel centres. Pixel 50 has
    // its centre at 50.5, 0.005 of a texel past the middle, which lets in about 1 of 255 from the
    // next texel; near() absorbs that.
    quad(renderer, state, Rect(0, 0, 200, 200), kWhite);
    renderer.endFrame();
    EXPECT_TRUE(near(pixel(50, 150), kRed));    // top left
    EXPECT_TRUE(near(pixel(150, 150), kGreen)); // top right
    EXPECT_TRUE(near(pixel(50, 50), kBlue));    // bottom left
    EXPECT_TRUE(near(pixel(150, 50), kWhite));  // bottom right
}

TEST_F(GLBackendTest, BlendsWithTheBatchBlendFunction) {
    renderer.beginFrame(W, H);
    quad(renderer, DrawState(), Rect(0, 0, 480, 857), kRed);
    DrawState alpha;
    alpha.blend = BlendFunc{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
    // Alpha 128 keeps 127/255 of the red below and adds 128/255 of the blue, giving about 127 and
    // 128.
    quad(renderer, alpha, Rect(0, 0, 240, 857), Color4B{0, 0, 255, 128});
    DrawState additive;
    additive.blend = BlendFunc{blend::ONE, blend::ONE};
    quad(renderer, additive, Rect(240, 0, 240, 857), Color4B{0, 255, 0, 255});
    renderer.endFrame();
    const Color4B mixed = pixel(100, 100);
    EXPECT_NEAR(mixed.r, 127, 2);
    EXPECT_NEAR(mixed.b, 128, 2);
    EXPECT_EQ(pixel(300, 100), (Color4B{255, 255, 0, 255}));
    // A change of blend function ends the batch, so three quads make three draws.
    EXPECT_EQ(renderer.lastFrameStats().glDraws, 3);
}

TEST_F(GLBackendTest, ScissorLimitsDrawingInCanvasUnitsOnAScaledViewport) {
    // The canvas stretched onto half the framebuffer: canvas units are half a pixel.
    backend->setViewport(0, 0, W / 2, (H + 1) / 2);
    renderer.beginFrame(W, H);
    // The viewport is 240 x 429 pixels, so this region ends at 200 * 240 / 480 = 100 pixels across
    // and 400 * 429 / 857, about 200.2, up. The checks stay a pixel clear of those edges, where
    // rounding could go either way.
    renderer.pushScissor(Rect(0, 0, 200, 400));
    quad(renderer, DrawState(), Rect(0, 0, 480, 857), kGreen);
    renderer.popScissor();
    renderer.endFrame();
    int w = 0, h = 0;
    // Read directly, as pixel() insists on a full-size canvas, and before the viewport changes
    // back, as the size returned follows it.
    ASSERT_TRUE(backend->readPixels(w, h, pixels));
    // The viewport is put back ahead of the checks below, so that a failed ASSERT can't leave it
    // at half size.
    backend->setViewport(0, 0, W, H);
    renderer.beginFrame(W, H);
    renderer.endFrame();
    backend->setViewport(0, 0, 0, 0);
    ASSERT_EQ(w, W / 2);
    auto green = [&](int x, int y) {
        return pixels[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4 + 1] == 255;
    };
    EXPECT_TRUE(green(99, 5));
    EXPECT_FALSE(green(101, 5));
    EXPECT_TRUE(green(5, 199));
    EXPECT_FALSE(green(5, 201));
}

TEST_F(GLBackendTest, CustomProgramsGetTheCanvasProjection) {
    std::string error;
    const RefPtr<ShaderProgram> program = test::blueProgram(error);
    ASSERT_TRUE(program) << error;
    DrawState state;
    state.program = program.get();
    renderer.beginFrame(W, H);
    // Submitted in red, so a blue pixel can only come from the custom program. The quad ends at
    // 150, which puts 120 inside and 160 outside if the projection is in canvas units.
    quad(renderer, state, Rect(100, 100, 50, 50), kRed);
    renderer.endFrame();
    EXPECT_EQ(pixel(120, 120), kBlue);
    EXPECT_EQ(pixel(160, 120), kBlack);
}

TEST_F(GLBackendTest, ShaderErrorsReturnFalseWithTheDriverLog) {
    RefPtr<ShaderProgram> program = ShaderProgram::create();
    const char* good = "void main() { gl_Position = vec4(0.0); }";
    EXPECT_FALSE(program->initWithByteArrays("void main() { this is not glsl }", "void main() {}"));
    EXPECT_FALSE(program->getLog().empty());
    ASSERT_EQ(captured->lines.size(), 1u);
    EXPECT_NE(captured->lines[0].find(program->getLog()), std::string::npos);
    EXPECT_EQ(program->getProgram(), 0u);
    // Link errors: a varying the vertex stage never declares.
    const char* needsVarying =
        "precision mediump float; varying vec4 v_missing; void main() { gl_FragColor = v_missing; }";
    // Each stage compiles by itself, so this succeeds; the missing varying shows only when link()
    // matches the two stages.
    ASSERT_TRUE(program->initWithByteArrays(good, needsVarying)) << program->getLog();
    // Emptied so that the count below covers the link alone.
    captured->lines.clear();
    EXPECT_FALSE(program->link());
    EXPECT_FALSE(program->isLinked());
    EXPECT_EQ(captured->lines.size(), 1u);
}

TEST_F(GLBackendTest, BuiltinProgramIsRegisteredAndReusedAcrossBackends) {
    ShaderProgram* builtin = ShaderCache::getInstance().getProgram("ShaderPositionTextureColor");
    ASSERT_NE(builtin, nullptr);
    EXPECT_TRUE(builtin->isLinked());
    EXPECT_NE(builtin->getProgram(), 0u);
    EXPECT_GE(builtin->getMvpLocation(), 0);
    RefPtr<ShaderProgram> custom = ShaderProgram::create();
    ASSERT_TRUE(custom->initWithByteArrays("void main() { gl_Position = vec4(0.0); }",
                                           "void main() { gl_FragColor = vec4(1.0); }"));
    ASSERT_TRUE(custom->link());
    // The fixture's `backend` still points at the one replaced here, so the rest of the test goes
    // through the cache and the programs only.
    renderer.setBackend(GLBackend::create());
    // The cache must keep the same object, or pointers to the builtin program taken earlier would
    // go stale with a change of backend.
    EXPECT_EQ(ShaderCache::getInstance().getProgram("ShaderPositionTextureColor"), builtin);
    EXPECT_TRUE(builtin->isLinked());
    EXPECT_NE(builtin->getProgram(), 0u);
    // A program made for the previous backend is not handed to GL again.
    EXPECT_EQ(custom->getProgram(), 0u);
}

TEST_F(GLBackendTest, SavesTheCanvasAsAPng) {
    renderer.beginFrame(W, H);
    // Only the top 57 units are blue, so an image saved upside down would fail both of the row
    // checks at the end.
    quad(renderer, DrawState(), Rect(0, 800, 480, 57), kBlue);
    renderer.endFrame();
    const auto path =
        std::filesystem::temp_directory_path() / ("render_canvas_" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(saveCanvasPng(path.string()));
    const std::vector<uint8_t> bytes = fileBytes(path.string());
    // Removed before the decoded picture is checked, so a failure there leaves no file behind. The
    // process id in the name keeps test runs side by side from sharing one.
    std::filesystem::remove(path);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), w, h, rgba));
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    EXPECT_EQ(rgba[2], 255); // the first row written is the top of the canvas
    EXPECT_EQ(rgba[(size_t(H) - 1) * W * 4 + 2], 0);
}

} // namespace
TEST_F(GLBackendTest, AnOpaqueDrawReplacesWhatIsUnderItAndTheNextDrawBlendsAgain) {
    renderer.beginFrame(W, H);
    quad(renderer, DrawState(), Rect(0, 0, 480, 857), kRed);
    DrawState opaque;
    // ONE, ZERO keeps nothing of the destination, the same result as drawing with blending off.
    opaque.blend = BlendFunc{blend::ONE, blend::ZERO};
    quad(renderer, opaque, Rect(0, 0, 240, 857), Color4B{0, 0, 200, 255});
    DrawState alpha;
    alpha.blend = BlendFunc{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
    quad(renderer, alpha, Rect(0, 0, 480, 100), Color4B{0, 255, 0, 128});
    renderer.endFrame();
    EXPECT_EQ(pixel(100, 400), (Color4B{0, 0, 200, 255}));
    EXPECT_EQ(pixel(300, 400), kRed);
    // Over the opaque quad, blue falls from 200 to 200 * 127 / 255, about 100. Had blending stayed
    // off, blue would be 0 and green 255.
    const Color4B overOpaque = pixel(100, 50), overRed = pixel(300, 50);
    EXPECT_NEAR(overOpaque.b, 100, 2) << "blending is back on after the opaque draw";
    EXPECT_NEAR(overOpaque.g, 128, 2);
    EXPECT_NEAR(overRed.r, 127, 2);
}

TEST_F(GLBackendTest, QuadsPastSixtyFiveThousandVerticesAndLooseTrianglesAllLand) {
    // 20,000 one-unit quads (80,000 corners, past what 16-bit indices reach from one base) in a column of
    // rows, each row's colour telling it apart, then a loose triangle and one more quad of another state.
    constexpr int kQuads = 20000;
    renderer.beginFrame(W, H);
    for (int i = 0; i < kQuads; ++i) {
        // Rows of 400 quads fill y = 0 to 49, so the red value y * 5 ends at 245 and still fits a
        // byte. The last quad, i = 19999, lands at (399, 49).
        const int x = i % 400, y = i / 400;
        quad(renderer, DrawState(), Rect(float(x), float(y), 1, 1), Color4B{uint8_t(y * 5), 0, 255, 255});
    }
    // The slanted side runs from (480, 400) to (400, 480): (410, 410) lies inside it and (470,
    // 470) beyond, so a triangle wrongly drawn as a full square would show.
    const Vertex triangle[3] = {at(400, 400, kGreen), at(480, 400, kGreen), at(400, 480, kGreen)};
    renderer.submit(DrawState(), Affine::identity(), triangle, 3);
    DrawState additive;
    additive.blend = BlendFunc{blend::ONE, blend::ONE};
    // Added to row 0, which is pure blue, this green gives the cyan expected at (0, 0).
    quad(renderer, additive, Rect(0, 0, 10, 10), kGreen);
    renderer.endFrame();
    EXPECT_EQ(pixel(0, 0), (Color4B{0, 255, 255, 255}));
    EXPECT_EQ(pixel(200, 20), (Color4B{100, 0, 255, 255}));
    EXPECT_EQ(pixel(399, 49), (Color4B{245, 0, 255, 255})) << "the last quad";
    EXPECT_EQ(pixel(200, 50), kBlack);
    EXPECT_EQ(pixel(410, 410), kGreen);
    EXPECT_EQ(pixel(470, 470), kBlack);
}

TEST_F(GLBackendTest, PackedPicturesDrawLikeLonePicturesWithNothingOfTheirNeighbours) {
    // A 4 x 4 picture of varied texels, magnified so linear filtering reaches its edges, drawn once from a
    // shared page (next to a bright neighbour placed just after it) and once from a texture of its own.
    std::vector<uint8_t> rgba(4 * 4 * 4), bright(4 * 4 * 4, 255);
    for (size_t i = 0; i < 16; ++i) {
        // No channel wraps over the 16 texels: red climbs from 40 to 220, green falls from 200 to
        // 65 and blue stays within 150. All stay below the neighbour's 255, so a leak would
        // brighten the edge.
        rgba[i * 4] = uint8_t(40 + i * 12);
        rgba[i * 4 + 1] = uint8_t(200 - i * 9);
        rgba[i * 4 + 2] = uint8_t((i % 4) * 50);
        rgba[i * 4 + 3] = 255;
    }
    RefPtr<Texture2D> shared = Texture2D::createShared(4, 4, rgba.data(), true);
    RefPtr<Texture2D> neighbour = Texture2D::createShared(4, 4, bright.data(), true);
    RefPtr<Texture2D> alone = Texture2D::createWithRGBA(4, 4, rgba.data(), true);
    ASSERT_NE(shared->getPage(), nullptr);
    // Without a common page there would be no neighbour to leak in, and the comparison below would
    // prove nothing.
    ASSERT_EQ(shared->getPage(), neighbour->getPage());
    DrawState fromPage, fromOwn;
    fromPage.texture = shared.get();
    fromOwn.texture = alone.get();
    renderer.beginFrame(W, H);
    // Each texel is 16 pixels wide here, so the outer 8 pixels lie past the centre of the edge
    // texels, where filtering reaches outside the picture.
    quad(renderer, fromPage, Rect(0, 0, 64, 64), kWhite);
    quad(renderer, DrawState(), Rect(0, 100, 64, 64), kGreen); // untextured, on the page's white texel
    quad(renderer, fromOwn, Rect(100, 0, 64, 64), kWhite);
    renderer.endFrame();
    for (int y = 0; y < 64; ++y) {
        // Both pictures are drawn at the same size 100 units apart, so each pixel is compared with
        // its twin, edges included.
        for (int x = 0; x < 64; ++x)
            ASSERT_TRUE(near(pixel(x, y), pixel(100 + x, y))) << x << "," << y;
    }
    EXPECT_EQ(pixel(0, 100), kGreen);
    EXPECT_EQ(pixel(63, 163), kGreen);
}

} // namespace plat
