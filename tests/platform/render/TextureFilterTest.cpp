// Nearest and linear sampling of a texture with the GL backend, switched by the texture: hard texel edges
// where it is nearest, blends between texels where it is linear, kept across a new backend and honoured for
// what was drawn before a switch in the same frame.
#include "OffscreenGL.h"
#include "TestVertex.h"

#include "plat/FileUtils.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace plat {
namespace {

constexpr int W = 480, H = 857;
const uint8_t kBlackWhite[8] = {0, 0, 0, 255, 255, 255, 255, 255};

// The 2 x 1 texture stretched over (x, 0, 200, 100): texel 0 on the left half, texel 1 on the right.
void stretched(Texture2D* texture, float x) {
    const Color4B white{255, 255, 255, 255};
    const Vertex v[6] = {test::at(x, 0, white, 0, 1),       test::at(x + 200, 0, white, 1, 1),
                         test::at(x, 100, white, 0, 0),     test::at(x, 100, white, 0, 0),
                         test::at(x + 200, 0, white, 1, 1), test::at(x + 200, 100, white, 1, 0)};
    DrawState state;
    state.texture = texture;
    Renderer::getInstance().submit(state, Affine::identity(), v, 6);
}

class TextureFilterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gl = std::make_unique<OffscreenGL>(W, H, "filter test"); }
    static void TearDownTestSuite() { gl.reset(); }
    void SetUp() override {
        ASSERT_TRUE(gl->ready()) << gl->error();
        ASSERT_NE(gl->installBackend(), nullptr);
    }

    // Red of the pixel at canvas (x, 50) after the frame.
    int redAt(int x) {
        int w = 0, h = 0;
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(Renderer::getInstance().getBackend()->readPixels(w, h, pixels));
        return pixels[(size_t(H - 1 - 50) * W + size_t(x)) * 4];
    }
    // A blend just left of the middle of a stretched texture, and the texels' own colours either side.
    bool hardEdgeAt(int middle) { return redAt(middle - 10) == 0 && redAt(middle + 10) == 255; }
    bool blendedAt(int middle) {
        const int left = redAt(middle - 10);
        return left > 60 && left < 200;
    }

    static inline std::unique_ptr<OffscreenGL> gl;
};

TEST_F(TextureFilterTest, NearestSamplingKeepsTexelEdgesAndLinearBlendsThem) {
    RefPtr<Texture2D> texture = Texture2D::createWithRGBA(2, 1, kBlackWhite);
    EXPECT_FALSE(texture->isNearestFiltering());
    Renderer& renderer = Renderer::getInstance();
    renderer.beginFrame(W, H);
    stretched(texture.get(), 0);
    renderer.endFrame();
    EXPECT_TRUE(blendedAt(100));

    texture->setNearestFiltering(true);
    renderer.beginFrame(W, H);
    stretched(texture.get(), 0);
    renderer.endFrame();
    EXPECT_TRUE(hardEdgeAt(100));
}

TEST_F(TextureFilterTest, ATextureKeepsItsSamplingWhenUploadedForANewBackend) {
    RefPtr<Texture2D> texture = Texture2D::createWithRGBA(2, 1, kBlackWhite);
    texture->setNearestFiltering(true);
    // The context went and came back: the pictures are uploaded again.
    ASSERT_NE(gl->installBackend(), nullptr);
    texture->upload(2, 1, kBlackWhite);
    Renderer& renderer = Renderer::getInstance();
    renderer.beginFrame(W, H);
    stretched(texture.get(), 0);
    renderer.endFrame();
    EXPECT_TRUE(hardEdgeAt(100));
}

TEST_F(TextureFilterTest, ASwitchInTheMiddleOfAFrameLeavesWhatWasDrawnBeforeIt) {
    RefPtr<Texture2D> texture = Texture2D::createWithRGBA(2, 1, kBlackWhite);
    texture->setNearestFiltering(true);
    Renderer& renderer = Renderer::getInstance();
    renderer.beginFrame(W, H);
    stretched(texture.get(), 0);
    texture->setNearestFiltering(false);
    stretched(texture.get(), 250);
    renderer.endFrame();
    EXPECT_TRUE(hardEdgeAt(100));
    EXPECT_TRUE(blendedAt(350));
}

TEST_F(TextureFilterTest, APackedPictureSampledNearestLeavesItsPage) {
    // A content picture small enough for a shared page, read from a file as the content's pictures are.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("filter_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(writePng((dir / "bw.png").string(), 2, 1, kBlackWhite));
    FileUtils::getInstance().setContentRoot(dir.string());
    Texture2D* texture = TextureCache::getInstance().addImage("bw.png");
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->getPage(), nullptr);
    texture->setNearestFiltering(true);
    EXPECT_EQ(texture->getPage(), nullptr);
    Renderer& renderer = Renderer::getInstance();
    renderer.beginFrame(W, H);
    stretched(texture, 0);
    renderer.endFrame();
    EXPECT_TRUE(hardEdgeAt(100));
    TextureCache::getInstance().removeTextureForKey("bw.png");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace plat
