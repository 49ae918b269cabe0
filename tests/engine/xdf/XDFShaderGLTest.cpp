// Shader loading on a real GL context (SDL's offscreen driver), where sources are compiled for real.
#include "LoaderTestSupport.h"
#include "OffscreenGL.h"

#include "engine/xdf/XDFModule.h"

#include "plat/ShaderCache.h"
#include "plat/ShaderProgram.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

#include <memory>

using loadertest::ScratchTree;

namespace {

// u_MVPMatrix feeds gl_Position, which keeps it active: a GLSL compiler may drop an unused
// uniform, and its location would then be -1.
const char* const kVertex = "attribute vec4 a_position;\nuniform mat4 u_MVPMatrix;\n"
                            "void main() { gl_Position = u_MVPMatrix * a_position; }\n";
const char* const kFragment = "precision mediump float;\nvoid main() { gl_FragColor = vec4(0.5); }\n";

class XDFShaderGLTest : public ::testing::Test {
protected:
    // One context serves the whole suite. If it is not ready, the assertion returns before
    // installBackend() runs.
    static void SetUpTestSuite() {
        gl = std::make_unique<OffscreenGL>(64, 64, "shader test");
        ASSERT_TRUE(gl->ready()) << gl->error();
        gl->installBackend();
    }
    // Programs are GL objects, so the cached ones are removed while the context still exists;
    // gl.reset() has to come last.
    static void TearDownTestSuite() {
        plat::ShaderCache::getInstance().removeProgram("grey");
        plat::ShaderCache::getInstance().removeProgram("broken");
        gl.reset();
    }
    // With this package set, bare names resolve below shader/, which is why the tests write
    // shader/grey.vsh and then ask for grey.
    void SetUp() override { XDFModule::package("shader"); }
    void TearDown() override { XDFModule::package(""); }

    static inline std::unique_ptr<OffscreenGL> gl;
    ScratchTree tree{"xdf_shader_gl"};
};

TEST_F(XDFShaderGLTest, ALoadedProgramIsCompiledAndLeftForTheCallerToLink) {
    tree.write("shader/grey.vsh", kVertex);
    tree.write("shader/grey.fsh", kFragment);
    plat::ShaderProgram* program = XDFModule::ccShader("grey");
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->isLinked());
    // Attribute locations take effect at link time, so they are bound before link(); uniform
    // locations can only be looked up after it.
    program->bindStandardAttributes();
    EXPECT_TRUE(program->link()) << program->getLog();
    program->updateUniforms();
    EXPECT_GE(program->getMvpLocation(), 0);
}

TEST_F(XDFShaderGLTest, PicturesLargerThanTheRendererCanHoldAreLoggedWithTheirPath) {
    // A 40000 x 1 strip exceeds every GL's texture limit (llvmpipe's is 16384) and would draw black.
    tree.writePng("shader/strip.png", 40000, 1);
    tree.writePng("shader/fits.png", 64, 1);
    LogCapture log;
    XDFModule::ccTexture("strip.png");
    XDFModule::ccTexture("fits.png");
    // This request names the path in full. strip.png is expected to log once per request, giving
    // the two lines counted below, while fits.png logs no size line.
    plat::TextureCache::getInstance().addImage("shader/strip.png");
    const std::vector<std::string> lines = log.linesStartingWith("Texture2D ~~");
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 is a starts-with check. The expected text stops before the limit
    // itself, as that number differs between renderers.
    EXPECT_EQ(lines[0].rfind("Texture2D ~~ picture (shader/strip.png) is 40000x1, more than the ", 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find("pixels a side this renderer can hold: it cannot be drawn"), std::string::npos);
    EXPECT_EQ(log.count("fits"), 1) << "only its load line";
    plat::TextureCache::getInstance().removeAllTextures();
}

TEST_F(XDFShaderGLTest, SourcesThatDoNotCompileAreReportedAndNotCached) {
    tree.write("shader/broken.vsh", kVertex);
    tree.write("shader/broken.fsh", "void main() { this is not glsl }");
    LogCapture log;
    EXPECT_EQ(XDFModule::ccShader("broken"), nullptr);
    EXPECT_EQ(log.count("XDFModule::ccShader -- load shader failed !!"), 1);
    EXPECT_EQ(log.count("XDFModule::ccShader -- load (broken)"), 0);
    EXPECT_EQ(plat::ShaderCache::getInstance().getProgram("broken"), nullptr);
}

TEST_F(XDFShaderGLTest, AFailedReloadKeepsTheCachedProgramObject) {
    tree.write("shader/grey.vsh", kVertex);
    tree.write("shader/grey.fsh", kFragment);
    plat::ShaderProgram* program = XDFModule::ccShader("grey");
    ASSERT_NE(program, nullptr);
    tree.write("shader/grey.fsh", "void main() { broken }");
    LogCapture log;
    EXPECT_EQ(XDFModule::ccShader("grey"), nullptr);
    EXPECT_EQ(log.count("load shader failed"), 1);
    // The failed load returned null, yet the earlier object is still the cached one, and the next
    // good load must hand back that same address.
    EXPECT_EQ(plat::ShaderCache::getInstance().getProgram("grey"), program);
    tree.write("shader/grey.fsh", kFragment);
    EXPECT_EQ(XDFModule::ccShader("grey"), program);
}

} // namespace
