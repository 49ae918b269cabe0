/*
 * Renders a label and a particle system through the real GL backend and judges them by the pixels
 * read back. One offscreen context serves the whole suite, and each test installs a backend on it.
 * A test builds a node, draws it alone as one frame, and then queries single canvas points from
 * the stored pixels, so drawing must come before the first query.
 */
#include "OffscreenGL.h"

#include "plat/GLBackend.h"
#include "plat/Label.h"
#include "plat/ParticleSystem.h"
#include "plat/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using plat::RefPtr;

constexpr int W = 480, H = 857;

// Labels and particles drawn by the real GL backend on an offscreen context and read back.
class MediaGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gl_ = std::make_unique<OffscreenGL>(W, H, "media test");
        ASSERT_TRUE(gl_->ready()) << gl_->error();
    }
    static void TearDownTestSuite() { gl_.reset(); }
    void SetUp() override {
        ASSERT_TRUE(gl_->ready());
        backend_ = gl_->installBackend();
        ASSERT_NE(backend_, nullptr);
    }

    void drawFrame(plat::Node* node) {
        plat::Renderer& renderer = plat::Renderer::getInstance();
        renderer.beginFrame(W, H);
        node->visit(renderer, plat::Affine::identity());
        renderer.endFrame();
        int w = 0, h = 0;
        ASSERT_TRUE(backend_->readPixels(w, h, pixels_));
        ASSERT_EQ(w, W);
        ASSERT_EQ(h, H);
        // With this variable set, each drawn frame is also saved as a PNG named after the test,
        // for looking at by eye.
        if (const char* dir = std::getenv("BROOM_SHOT_DIR")) {
            plat::saveCanvasPng(std::string(dir) + "/" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        }
    }
    // Canvas point, y up.
    plat::Color4B pixel(int x, int y) const {
        // The rows read back start at the top while canvas y starts at the bottom: y = 0 is row
        // 856 and y = 856 is row 0.
        const size_t i = (size_t(H - 1 - y) * W + size_t(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    static bool lit(const plat::Color4B& c) { return c.r + c.g + c.b > 200; }

    static inline std::unique_ptr<OffscreenGL> gl_;
    plat::GLBackend* backend_ = nullptr;
    std::vector<uint8_t> pixels_;
};

TEST_F(MediaGLTest, YellowLabelIsUprightAndInsideItsBox) {
    RefPtr<plat::Label> label(plat::Label::create("T", "Arial", 120));
    label->setColor({255, 255, 0});
    label->setPosition(240, 428);
    drawFrame(label.get());
    const plat::Size size = label->getContentSize();
    const int x0 = int(240 - size.width / 2), x1 = int(240 + size.width / 2);
    const int y0 = int(428 - size.height / 2), y1 = int(428 + size.height / 2);
    // A "T": its bar makes the upper rows of the glyph wider than the stem below.
    int widestTop = 0, widestBottom = 0, outside = 0;
    for (int y = 0; y < H; ++y) {
        int count = 0;
        for (int x = 0; x < W; ++x) {
            const plat::Color4B c = pixel(x, y);
            if (!lit(c)) continue;
            // One pixel of slack on each side allows for rounding of the box and for soft edges.
            const bool inBox = x >= x0 - 1 && x <= x1 + 1 && y >= y0 - 1 && y <= y1 + 1;
            outside += !inBox;
            ++count;
            // Strong red with hardly any blue is yellow; an untinted white glyph would fail here.
            if (c.r > 200) {
                EXPECT_LT(c.b, 60) << x << "," << y;
            }
        }
        // A band of an eighth of the height on either side of the centre is left out, so bar and
        // stem are measured apart. Larger y is higher up.
        if (y > 428 + size.height / 8) widestTop = std::max(widestTop, count);
        if (y < 428 - size.height / 8) widestBottom = std::max(widestBottom, count);
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(widestTop, 2 * widestBottom);
    // Without this, an empty lower half would satisfy the check above.
    EXPECT_GT(widestBottom, 0);
}

TEST_F(MediaGLTest, SoftDotParticlesGlowAroundTheEmitter) {
    plat::ParticleSettings s;
    s.maxParticles = 200;
    s.emissionRate = 400;
    s.life = 1;
    s.angleVar = 180;
    s.speed = 120;
    s.startSize = 24;
    s.endSize = 4;
    s.startColor = {1, 0.4f, 0.8f, 1};
    s.endColor = {0.3f, 0.2f, 1, 0};
    s.blend = {plat::blend::SRC_ALPHA, plat::blend::ONE};
    // Directions are random over the full circle, so a fixed seed makes each run draw the same
    // picture.
    srand48(3);
    RefPtr<plat::ParticleSystem> system(plat::ParticleSystem::createWithSettings(s));
    system->setPosition(240, 428);
    for (int i = 0; i < 30; ++i)
        system->step(1.0f / 60);
    // 30 steps of 1/60 s make half a second: 400 a second gives the full 200 particles, and at
    // speed 120 the first have gone about 60. The two dark points below are more than 300 away.
    drawFrame(system.get());
    EXPECT_TRUE(lit(pixel(240, 428)));
    EXPECT_FALSE(lit(pixel(20, 20)));
    EXPECT_FALSE(lit(pixel(240, 800)));
}

} // namespace
