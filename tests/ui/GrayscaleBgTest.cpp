/*
 * Checks the dimming rectangle's defaults and what it hands to the renderer. The drawing test
 * visits the node with a renderer of its own and reads the draw calls back from a recording
 * backend, so nothing needs a real screen.
 */
#include "module/shader/GrayscaleBg.h"

#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(GrayscaleBg, StartsBlackAtOpacity128CoveringTheCanvas) {
    plat::RefPtr<GrayscaleBg> bg(GrayscaleBg::create());
    EXPECT_EQ(bg->getColor(), (plat::Color3B{0, 0, 0}));
    EXPECT_EQ(bg->getOpacity(), 128);
    EXPECT_EQ(bg->getContentSize(), plat::Size(plat::kCanvasWidth, plat::kCanvasHeight));
    EXPECT_EQ(bg->getAnchorPoint(), plat::Vec2(0, 0));
    bg->setOpacityModifyRGB(true);
    EXPECT_FALSE(bg->isOpacityModifyRGB());
}

// The alpha drawn is 255 minus the opacity, so 180 gives 75 and a higher opacity means a lower
// alpha.
TEST(GrayscaleBg, DrawsOneUntexturedRectangleWithTheComplementedAlpha) {
    struct Case {
        uint8_t opacity;
        uint8_t alpha;
    };
    const std::vector<Case> cases = {{180, 75}, {128, 127}, {255, 0}, {0, 255}};
    auto backend = std::make_unique<plat::RecordingBackend>();
    // The renderer takes ownership of the backend below, so a plain pointer is kept for reading
    // its records; it is valid while the renderer lives.
    plat::RecordingBackend* recording = backend.get();
    plat::Renderer renderer;
    renderer.setBackend(std::move(backend));
    for (const Case& c : cases) {
        plat::RefPtr<GrayscaleBg> bg(GrayscaleBg::create());
        bg->setColor(plat::Color3B{10, 20, 30});
        bg->setOpacity(c.opacity);
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
        bg->visit(renderer, plat::Affine::identity());
        renderer.endFrame();
        ASSERT_EQ(recording->draws().size(), 1u) << int(c.opacity);
        const auto& draw = recording->draws()[0];
        EXPECT_EQ(draw.state.texture, nullptr);
        ASSERT_EQ(draw.vertices.size(), 6u);
        // The limits start far outside the canvas, so the first vertex replaces them.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const plat::Vertex& v : draw.vertices) {
            EXPECT_EQ(v.color, (plat::Color4B{10, 20, 30, c.alpha})) << int(c.opacity);
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
        EXPECT_EQ(minX, 0);
        EXPECT_EQ(minY, 0);
        EXPECT_EQ(maxX, plat::kCanvasWidth);
        EXPECT_EQ(maxY, plat::kCanvasHeight);
    }
}

} // namespace
