// Draws the content through the game's own sprite and skeleton nodes on an offscreen GL context: every
// skeleton at the scale its user gives it, and sprite resources at the scales the code uses. Each must put
// pixels on the canvas around its place. The pictures are written to the build folder for a look.

#include "ContentFiles.h"
#include "ContentInventory.h"
#include "OffscreenGL.h"

#include "app/script/GameScriptBindings.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "engine/xdf/XDFModule.h"
#include "module/bone2d/node/BonySprite.h"

#include "plat/FileUtils.h"
#include "plat/Renderer.h"
#include "plat/Sprite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct Placement {
    std::string what; // a skeleton name, "#" and a sprite id, or "@" and a picture
    std::string animation;
    int action;
    float x, y, scale;
};

class ContentRender : public ::testing::Test {
protected:
    // One GL context and one load of the content serve every test of the suite.
    static void SetUpTestSuite() {
        gl_ = std::make_unique<OffscreenGL>(kWidth, kHeight, "content");
        if (!gl_->ready() || !gl_->installBackend()) return;
        ready_ = true;
        plat::FileUtils::getInstance().setContentRoot(contentfiles::root());
        GameScriptBindings::open();
        const auto start = std::chrono::steady_clock::now();
        XDFModule::package("r2");
        XDFModule::runScript("lib.lua");
        XDFModule::runScript("load_menu.lua");
        std::printf(
            "content: loading all content with GL textures took %.0f ms\n",
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    static void TearDownTestSuite() { gl_.reset(); }
    void SetUp() override {
        if (!ready_) GTEST_SKIP() << "no offscreen GL context: " << gl_->error();
    }

    // Draws the placements over a dark canvas, writes NAME.png and checks that each one drew something.
    void drawSheet(const std::string& name, const std::vector<Placement>& list, float seconds) {
        auto* resources = ResourcesManager::getInstance();
        std::vector<plat::RefPtr<plat::Node>> nodes;
        for (const auto& p : list) {
            plat::Node* node = nullptr;
            if (p.what[0] == '@') {
                node = plat::Sprite::create(p.what.substr(1));
                ASSERT_NE(node, nullptr) << p.what;
            } else if (p.what[0] == '#') {
                VkSpriteX* sprite = resources->getSpriteX(p.what.substr(1));
                ASSERT_NE(sprite, nullptr) << p.what;
                sprite->setAction(p.action);
                for (float t = 0; t < seconds; t += 1.0f / 60)
                    sprite->doUpdate(1.0f / 60);
                node = sprite;
            } else {
                BonySprite* sprite = resources->getSpine2D(p.what);
                ASSERT_NE(sprite, nullptr) << p.what;
                sprite->onEnter();
                sprite->setAnimation(p.animation);
                for (float t = 0; t < seconds; t += 1.0f / 60)
                    sprite->updateSprite(1.0f / 60);
                node = sprite;
            }
            node->setPosition(p.x, p.y);
            node->setScale(p.scale);
            nodes.emplace_back(node);
        }
        std::vector<uint8_t> full;
        ASSERT_TRUE(render(nodes, nodes.size(), full));
        EXPECT_TRUE(plat::saveCanvasPng(std::string(BROOM_BINARY_DIR) + "/" + name + ".png"));
        // Each placement is compared with the same sheet drawn without it, so that what others draw around
        // its place (the map background under everything) cannot stand in for a missing picture.
        for (size_t i = 0; i < list.size(); ++i) {
            std::vector<uint8_t> without;
            ASSERT_TRUE(render(nodes, i, without));
            const Placement& p = list[i];
            EXPECT_GT(changedAround(full, without, p.x, p.y), 20)
                << p.what << " drew nothing around (" << p.x << ", " << p.y << ")";
        }
        for (auto& n : nodes) {
            n->onExit();
            n->cleanup();
        }
    }

    // Draws every node but the one at `skipped` (none when it is past the end) and reads the canvas back.
    static bool render(const std::vector<plat::RefPtr<plat::Node>>& nodes, size_t skipped,
                       std::vector<uint8_t>& pixels) {
        plat::Renderer& renderer = plat::Renderer::getInstance();
        renderer.beginFrame(kWidth, kHeight);
        for (size_t i = 0; i < nodes.size(); ++i)
            if (i != skipped) nodes[i]->visit(renderer, plat::Affine::identity());
        renderer.endFrame();
        int width = 0, height = 0;
        return renderer.getBackend()->readPixels(width, height, pixels) && width == kWidth &&
               height == kHeight;
    }

    // Pixels within 100 units of (x, y), y up, that differ clearly between the two canvases: a square that
    // holds the largest looks of the sheets (the shield ring is 150 across and empty in its middle).
    static int changedAround(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, float px,
                             float py) {
        constexpr int kReach = 100;
        int changed = 0;
        for (int dy = -kReach; dy <= kReach; ++dy)
            for (int dx = -kReach; dx <= kReach; ++dx) {
                const int x = int(px) + dx, y = int(py) + dy;
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                const size_t at = size_t((kHeight - 1 - y) * kWidth + x) * 4;
                int difference = 0;
                for (int k = 0; k < 3; ++k)
                    difference += std::abs(int(a[at + k]) - int(b[at + k]));
                changed += difference > 60;
            }
        return changed;
    }

    static constexpr int kWidth = int(plat::kCanvasWidth), kHeight = int(plat::kCanvasHeight);
    static inline std::unique_ptr<OffscreenGL> gl_;
    static inline bool ready_ = false;
};

TEST_F(ContentRender, SkeletonsDrawAtTheirScales) {
    drawSheet("content_skeletons",
              {{"witch", "zhengbei", 0, 80, 90, 0.7f},
               {"witch2", "ceshen", 0, 180, 90, 0.7f},
               {"sandan", "zhuan", 0, 260, 90, 0.4f},
               {"pudding", "writhe", 0, 330, 90, 0.8f},
               {"demon", "animation", 0, 420, 90, 0.8f},
               {"copter", "daiji", 0, 80, 250, 0.3f},
               {"copter", "jiang", 0, 140, 250, 0.3f},
               {"bear", "bearFly", 0, 220, 250, 0.6f},
               {"jiesuan", "upDown", 0, 380, 250, 0.8f},
               {"bigAngle", "shape1", 0, 130, 520, 0.85f},
               {"dragon", "wait", 0, 360, 520, 0.8f},
               {"monv", "appear", 0, 240, 760, 0.5f}},
              0.4f);
}

// The map and the battleship (300 x 380) first, so that they lie under the smaller pictures.
TEST_F(ContentRender, SpritesDrawAtTheScalesTheCodeUses) {
    drawSheet("content_sprites", {{"#900001", "", 0, 0, 0, 1.0f},       {"#800002", "", 0, 400, 200, 1.0f},
                                  {"#500007", "", 0, 60, 60, 1.0f},     {"#1400004", "", 0, 120, 60, 1.0f},
                                  {"#700002", "", 0, 180, 60, 0.6f},    {"#700009", "", 0, 220, 60, 1.2f},
                                  {"#700003", "", 0, 260, 60, 1.1f},    {"#700008", "", 0, 300, 60, 0.3f},
                                  {"#700004", "", 0, 340, 60, 1.0f},    {"#700001", "", 2, 420, 780, 1.0f},
                                  {"#1400001", "", 1, 60, 160, 0.8f},   {"#1400002", "", 0, 110, 160, 0.5f},
                                  {"#120003", "", 0, 180, 160, 1.0f},   {"#800001", "", 0, 280, 160, 0.6f},
                                  {"#1000008", "", 0, 240, 320, 1.0f},  {"#1300003", "", 7, 100, 420, 0.6f},
                                  {"#1300004", "", 3, 130, 420, 0.6f},  {"#4000002", "", 7, 240, 460, 1.0f},
                                  {"#2500003", "", 15, 400, 420, 1.0f}, {"#4000008", "", 0, 240, 640, 1.0f}},
              0.2f);
}

// The battle HUD's pieces where the HUD puts them, over the first map (W and H: the canvas).
TEST_F(ContentRender, HudPiecesDrawWhereTheHudPutsThem) {
    const float W = plat::kCanvasWidth, H = plat::kCanvasHeight;
    std::vector<Placement> hud = {
        {"#900001", "", 0, 0, 0, 1.0f},
        {"#1300001", "", 7, 0, H, 1.0f},
        {"#1300001", "", 0, 0, H - 39, 1.0f},
        {"#1300001", "", 2, 0, H - 39, 1.0f},
        {"#1300001", "", 3, 22, H - 68, 0.6f},
        {"#1300001", "", 4, 240, H - 68, 0.5f},
        {"#1300001", "", 5, 260, H - 68, 0.5f},
        {"#1300001", "", 6, W - 32, H - 72, 1.0f},
        {"#1300001", "", 8, 20, H - 25, 1.0f},
        {"#1300001", "", 9, 20, 398, 1.0f},
        {"#1300001", "", 11, 90, H - 102, 1.0f},
        {"#1300001", "", 12, 90, H - 102, 1.0f},
        {"#2500003", "", 15, 0.17f * W, H - 25, 1.0f},
        {"#2500003", "", 15, 0.39f * W, H - 25, 1.0f},
        {"#2500003", "", 12, 0.61f * W, H - 25, 1.0f},
        {"#2500003", "", 12, 0.83f * W, H - 25, 1.0f},
        {"#2500003", "", 18, 398.4f, H - 25, 1.0f},
        {"#2500003", "", 19, 460, H - 25, 1.0f},
        {"#1300002", "", 0, 10, 200, 1.0f},
        {"#1300002", "", 1, 10, 200, 1.0f},
        {"@r25/tb_chongsheng.png", "", 0, 60, 50, 1.0f},
        {"@r25/tb_bisha.png", "", 0, 400, 50, 1.0f},
        {"#1300004", "", 3, 70, 35, 0.6f},
        {"#1300004", "", 2, 380, 35, 0.6f},
        {"witch", "zhengbei", 0, 240, 200, 0.7f},
        {"#500007", "", 0, 240, 212, 1.0f},
    };
    // The score and the coins, one digit node every 30 units from the leading digit, at the counters' 0.7.
    const char* score = "12580";
    for (int i = 0; score[i]; ++i)
        hud.push_back({"#1300003", "", score[i] - '0', 44.0f + 21 * i, H - 68, 0.7f});
    for (int i = 0; i < 3; ++i)
        hud.push_back({"#1300004", "", 4 + i, 280.0f + 21 * i, H - 68, 0.7f});
    drawSheet("content_hud", hud, 0.1f);
}

} // namespace
