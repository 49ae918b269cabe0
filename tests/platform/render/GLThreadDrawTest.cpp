// The GL backend with its context on a render thread, as the desktop host runs it, and inline on the test's
// own thread: each case runs both ways and must give the same pixels. A frame handed over is still being
// drawn while the test goes on, so what follows endFrame (a texture deleted and its name reused, a region
// replaced, a shader compiled, a read-back, the shutdown) must come after the frame's draws.
#include "OffscreenGL.h"
#include "TestVertex.h"

#include "plat/GLBackend.h"
#include "plat/GLThread.h"
#include "plat/Renderer.h"
#include "plat/ShaderProgram.h"
#include "plat/Texture2D.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace plat {
namespace {

constexpr int W = 480, H = 857;
const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

using test::at;

void quad(Renderer& renderer, const DrawState& state, const Rect& r, Color4B color = kWhite) {
    const Vertex v[6] = {
        at(r.getMinX(), r.getMinY(), color, 0, 1), at(r.getMaxX(), r.getMinY(), color, 1, 1),
        at(r.getMinX(), r.getMaxY(), color, 0, 0), at(r.getMinX(), r.getMaxY(), color, 0, 0),
        at(r.getMaxX(), r.getMinY(), color, 1, 1), at(r.getMaxX(), r.getMaxY(), color, 1, 0)};
    renderer.submit(state, Affine::identity(), v, 6);
}

// A 2 x 2 picture of one colour, a texture of its own.
RefPtr<Texture2D> solid(Color4B c) {
    const uint8_t rgba[16] = {c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a};
    return RefPtr<Texture2D>(Texture2D::createWithRGBA(2, 2, rgba));
}

class GLThreadDrawTest : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() {
        gl = std::make_unique<OffscreenGL>(W, H, "render thread test");
        ASSERT_TRUE(gl->ready()) << gl->error();
        window = SDL_GL_GetCurrentWindow();
        context = SDL_GL_GetCurrentContext();
    }
    static void TearDownTestSuite() { gl.reset(); }
    void SetUp() override {
        ASSERT_TRUE(gl->ready());
        if (GetParam()) {
            SDL_GL_MakeCurrent(window, nullptr);
            ASSERT_TRUE(GLThread::instance().start([] { SDL_GL_MakeCurrent(window, context); },
                                                   [] { SDL_GL_MakeCurrent(window, nullptr); }));
        }
        backend = gl->installBackend();
        ASSERT_NE(backend, nullptr);
    }
    void TearDown() override { shutDown(); }
    // Drops the backend and hands the context back to the test's thread.
    void shutDown() {
        renderer.setBackend(nullptr);
        backend = nullptr;
        if (!GLThread::instance().running()) return;
        GLThread::instance().stop();
        SDL_GL_MakeCurrent(window, context);
    }

    // The colour at canvas point (x, y), y up, of the frame drawn last.
    Color4B pixel(int x, int y) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(backend->readPixels(w, h, rgba));
        EXPECT_EQ(w, W);
        const size_t i = (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4;
        return Color4B{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }

    static inline std::unique_ptr<OffscreenGL> gl;
    static inline SDL_Window* window = nullptr;
    static inline SDL_GLContext context = nullptr;
    Renderer& renderer = Renderer::getInstance();
    GLBackend* backend = nullptr;
};

TEST_P(GLThreadDrawTest, ATextureDeletedAfterItsFrameAndItsNameTakenAgainLeavesThatFrameAsDrawn) {
    RefPtr<Texture2D> red = solid(kRed);
    const uint32_t redName = red->getName();
    DrawState state;
    state.texture = red.get();
    renderer.beginFrame(W, H);
    quad(renderer, state, Rect(0, 0, 240, 857));
    renderer.endFrame();
    // Counted when recorded: the figures belong to the frame just handed over, drawn or not yet.
    EXPECT_EQ(renderer.lastFrameStats().glDraws, 1);
    // Gone while the frame may still be drawn, and its name taken again by a green picture, as drivers that
    // hand freed names out again do (GL ES lets a name be bound without asking for it).
    red.reset();
    const uint8_t greenTexels[16] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    GLThread::instance().run([&] {
        glBindTexture(GL_TEXTURE_2D, redName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, greenTexels);
    });
    EXPECT_EQ(pixel(100, 100), kRed);
    EXPECT_EQ(pixel(300, 100), kBlack);
    EXPECT_EQ(backend->drawCallsThisFrame(), 1);
    RefPtr<Texture2D> green = solid(kGreen);
    state.texture = green.get();
    renderer.beginFrame(W, H);
    quad(renderer, state, Rect(240, 0, 240, 857));
    renderer.endFrame();
    GLThread::instance().run([&] { glDeleteTextures(1, &redName); });
    EXPECT_EQ(pixel(100, 100), kBlack);
    EXPECT_EQ(pixel(300, 100), kGreen);
}

TEST_P(GLThreadDrawTest, DrawsRecordedBeforeAChangeToTheirTextureInTheSameFrameSampleItAsItWas) {
    RefPtr<Texture2D> picture = solid(kRed);
    DrawState state;
    state.texture = picture.get();
    RefPtr<Texture2D> doomed = solid(kBlue);
    DrawState doomedState;
    doomedState.texture = doomed.get();
    renderer.beginFrame(W, H);
    quad(renderer, state, Rect(0, 0, 100, 100));
    quad(renderer, doomedState, Rect(0, 200, 100, 100));
    // Replaced and deleted between draws of one frame: what was recorded before draws the old texels.
    const uint8_t greenTexels[16] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    backend->updateTextureRegion(picture->getName(), 0, 0, 2, 2, greenTexels);
    doomed.reset();
    RefPtr<Texture2D> after = solid(kWhite);
    DrawState afterState;
    afterState.texture = after.get();
    quad(renderer, state, Rect(200, 0, 100, 100));
    quad(renderer, afterState, Rect(200, 200, 100, 100));
    renderer.endFrame();
    EXPECT_EQ(pixel(50, 50), kRed);
    EXPECT_EQ(pixel(50, 250), kBlue);
    EXPECT_EQ(pixel(250, 50), kGreen);
    EXPECT_EQ(pixel(250, 250), kWhite);
}

TEST_P(GLThreadDrawTest, PixelsHandedToATextureMayBeReusedByTheCallerAtOnce) {
    std::vector<uint8_t> rgba(64 * 64 * 4, 255);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i + 1] = rgba[i + 2] = 0;
    RefPtr<Texture2D> red(Texture2D::createWithRGBA(64, 64, rgba.data()));
    RefPtr<Texture2D> greenPage(Texture2D::createWithRGBA(64, 64, rgba.data()));
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = 0, rgba[i + 1] = 255;
    backend->updateTextureRegion(greenPage->getName(), 0, 0, 64, 64, rgba.data());
    // The caller's memory is written over (and could be gone) before the render thread uploads from it.
    std::fill(rgba.begin(), rgba.end(), uint8_t(0));
    DrawState state;
    state.texture = red.get();
    DrawState pageState;
    pageState.texture = greenPage.get();
    renderer.beginFrame(W, H);
    quad(renderer, state, Rect(0, 0, 100, 100));
    quad(renderer, pageState, Rect(200, 0, 100, 100));
    renderer.endFrame();
    EXPECT_EQ(pixel(50, 50), kRed);
    EXPECT_EQ(pixel(250, 50), kGreen);
}

TEST_P(GLThreadDrawTest, AShaderCompiledWhileAFrameIsInFlightLeavesThatFrameAndDrawsTheNext) {
    renderer.beginFrame(W, H);
    // Enough shots for a run of points, so the frame in flight has the point program bound in the middle.
    for (int i = 0; i < 2 * GLBackend::POINT_RUN; ++i)
        quad(renderer, DrawState(), Rect(float(i % 16) * 30, float(i / 16) * 30, 20, 20), kRed);
    quad(renderer, DrawState(), Rect(0, 600, 100, 100), kGreen);
    renderer.endFrame();
    std::string error;
    const RefPtr<ShaderProgram> program = test::blueProgram(error);
    ASSERT_TRUE(program) << error;
    EXPECT_GE(program->getMvpLocation(), 0);
    EXPECT_EQ(pixel(10, 10), kRed);
    EXPECT_EQ(pixel(25, 25), kBlack);
    EXPECT_EQ(pixel(50, 650), kGreen);
    EXPECT_EQ(backend->pointSpritesThisFrame(), 2 * GLBackend::POINT_RUN + 1); // the green square too
    DrawState custom;
    custom.program = program.get();
    renderer.beginFrame(W, H);
    quad(renderer, DrawState(), Rect(0, 0, 100, 100), kRed);
    quad(renderer, custom, Rect(200, 0, 100, 100), kRed);
    renderer.endFrame();
    EXPECT_EQ(pixel(50, 50), kRed);
    EXPECT_EQ(pixel(250, 50), kBlue);
}

TEST_P(GLThreadDrawTest, AFrameStillInFlightAtShutdownIsDrawnBeforeTheContextIsHandedBack) {
    renderer.beginFrame(W, H);
    quad(renderer, DrawState(), Rect(0, 0, 480, 857), kGreen);
    renderer.endFrame();
    shutDown();
    // Inline as well as after the thread is gone, the context is current here with the frame in it.
    ASSERT_EQ(SDL_GL_GetCurrentContext(), context);
    uint8_t rgba[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ((Color4B{rgba[0], rgba[1], rgba[2], rgba[3]}), kGreen);
}

INSTANTIATE_TEST_SUITE_P(RenderThread, GLThreadDrawTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "OnARenderThread" : "Inline";
                         });

} // namespace
} // namespace plat
