/*
 * Drives the content viewer over a hand-filled registry and checks what it logs, which step it
 * shows, for how long, and where the item is drawn. The suite set-up registers the sprites and
 * skeletons once. Each test then gets its own recording renderer, puts a scene on the director and
 * steps it frame by frame. The expected steps sit in kLabels, which the tests use by index, so a
 * change to the registered content has to be matched there.
 */
#include "GalleryFixture.h"

#include "app/GalleryLayer.h"
#include "app/GalleryScene.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "module/bone2d/node/BonySprite.h"

#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/Label.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/SpriteFrame.h"
#include "plat/SpriteFrameCache.h"
#include "plat/TouchDispatcher.h"

#include <filesystem>

using namespace gallerytest;

namespace {

// With this fixed step the two seconds of a viewer step come to 120 frames, whatever the real
// speed of the machine.
constexpr float kFrame = 1.0f / 60;

// The labels of every step, in the order the viewer shows them.
const std::vector<std::string> kLabels = {
    "spx 1000008 action 0/1", "spx 700002 action 0/3",         "spx 700002 action 1/3",
    "spx 700002 action 2/3",  "skeleton kite: flap",           "skeleton kite: spin",
    "skeleton kite2: glide",  "skeleton post (no animations)",
};

// A content root without scripts and a registry filled by hand: two sprite resources (registered out of id
// order) and three skeletons, one of them without animations. A recording renderer takes the draws.
class GalleryScene_ : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share these resources and must not change them.
    static void SetUpTestSuite() {
        const auto root = std::filesystem::temp_directory_path() / "broom_gallery_empty";
        // A folder left by an earlier run does no harm, as create_directories accepts an existing
        // one.
        std::filesystem::create_directories(root);
        plat::FileUtils::getInstance().setContentRoot(root.string());

        ResourcesManager* resources = ResourcesManager::getInstance();
        sheet = whiteTexture("sheet");
        resources->registerSpx("700002", loadSprite("walker.txt", sheet));
        resources->registerSpx("1000008", loadSprite("wide.txt", sheet));
        // Registered in reverse of the name order the viewer must show, so the order checks cannot
        // pass by luck.
        for (const char* name : {"post", "kite2", "kite"}) {
            // Each skeleton gets a texture of its own, which lets drawnBox pick out the draws of
            // one skeleton by texture.
            whiteTexture(std::string(name) + "-texture");
            for (const char* image : {"body", "tail"}) {
                plat::SpriteFrameCache::getInstance().addSpriteFrame(
                    plat::SpriteFrame::create(std::string(name) + "-texture", plat::Rect(0, 0, 8, 8)),
                    std::string(name) + "/" + image);
            }
            // The frames "<name>/body" and "<name>/tail" are already in the cache when the
            // skeleton links its textures.
            BoneEntity* skeleton = loadSkeleton(name);
            skeleton->linkTextureAuto();
            resources->loadBone2DBone(skeleton, name);
        }
        BoneEntity* kite = resources->getBone2DBone("kite");
        // "spin" goes in before "flap", while the log and the steps are expected to list flap
        // first.
        resources->loadBone2DAnimation(loadAnimation(kite, "spin"), "kite", "spin");
        resources->loadBone2DAnimation(loadAnimation(kite, "flap"), "kite", "flap");
        BoneEntity* kite2 = resources->getBone2DBone("kite2");
        resources->loadBone2DAnimation(loadAnimation(kite2, "glide"), "kite2", "glide");
    }

    void SetUp() override {
        auto backend = std::make_unique<plat::RecordingBackend>();
        // The raw pointer is taken before the move, because the renderer then owns the backend. It
        // is only good until TearDown replaces that backend.
        recorder = backend.get();
        plat::Renderer::getInstance().setBackend(std::move(backend));
    }

    void TearDown() override {
        // The director ends its scene while the recording backend is still set, and only then is
        // the backend removed.
        plat::Director::getInstance().end();
        plat::Renderer::getInstance().setBackend(nullptr);
    }

    // Runs the scene and lets it enter.
    GalleryLayer* start(plat::Scene* scene) {
        plat::Director::getInstance().runWithScene(scene);
        frames(1);
        // The cast is unchecked, so pass only a GalleryScene. Tests that put a bare layer on a
        // plain scene run the director themselves.
        return static_cast<GalleryScene*>(scene)->getGalleryLayer();
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i)
            plat::Director::getInstance().mainLoop(kFrame);
    }

    // Frames until the layer shows another step (at most `limit`).
    static int framesUntilNextStep(GalleryLayer* layer, int limit = 400) {
        // Returns the number of frames run, counting the one in which the step changed, or -1 when
        // the limit passes without a change. A -1 also fails the callers' check for about 120.
        const int step = layer->getCurrentStep();
        for (int frame = 1; frame <= limit; ++frame) {
            frames(1);
            if (layer->getCurrentStep() != step) return frame;
        }
        return -1;
    }

    // The box around what the last frame drew with the texture.
    plat::Rect drawnBox(const plat::Texture2D* texture) const {
        // The box starts inside out, so the first vertex taken sets all four sides.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const plat::RecordingBackend::Draw& draw : recorder->draws()) {
            if (draw.state.texture != texture) continue;
            for (const plat::Vertex& v : draw.vertices) {
                // Fully transparent vertices cannot be seen and must not widen the box.
                if (v.color.a == 0) continue;
                minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
            }
        }
        // If no vertex was taken, minX is still 1e9 and maxX -1e9, and a default Rect is returned.
        return minX > maxX ? plat::Rect() : plat::Rect(minX, minY, maxX - minX, maxY - minY);
    }

    static plat::Texture2D* sheet;
    plat::RecordingBackend* recorder = nullptr;
};

plat::Texture2D* GalleryScene_::sheet = nullptr;

// What a step's item must be playing.
void expectShowing(GalleryLayer* layer, int step) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(layer->getCurrentStep(), step);
    EXPECT_EQ(layer->getLabel()->getString(), kLabels[size_t(step)]);
    const GalleryStep& entry = layer->getSteps()[size_t(step)];
    if (entry.kind == GalleryStep::Kind::Spx) {
        // The cast gives null both for no item and for an item of the other kind, so one check
        // covers both.
        auto* sprite = dynamic_cast<VkSpriteX*>(layer->getItem());
        ASSERT_NE(sprite, nullptr) << kLabels[size_t(step)];
        EXPECT_EQ(sprite->getData(), ResourcesManager::getInstance()->getSpxData(entry.key));
        EXPECT_EQ(sprite->getAction(), entry.index);
    } else {
        auto* sprite = dynamic_cast<BonySprite*>(layer->getItem());
        ASSERT_NE(sprite, nullptr) << kLabels[size_t(step)];
        EXPECT_EQ(sprite->getSkeleton(), ResourcesManager::getInstance()->getBone2DBone(entry.key));
        EXPECT_EQ(sprite->getAnimationName(), entry.animation);
    }
}

TEST_F(GalleryScene_, LogsEveryResourceInIdAndNameOrder) {
    // The capture has to exist before the scene, since the resources are logged while it is
    // created.
    LogCapture log;
    GalleryScene* scene = GalleryScene::create();
    ASSERT_NE(scene, nullptr);
    // Sprite ids are ordered as text: "1000008" comes before "700002" because '1' sorts before
    // '7', although it is the larger number.
    EXPECT_EQ(log.linesStartingWith("gallery:"), (std::vector<std::string>{
                                                     "gallery: spx 1000008 actions=1 frames=1",
                                                     "gallery: spx 700002 actions=3 frames=3",
                                                     "gallery: skeleton kite animations=flap,spin",
                                                     "gallery: skeleton kite2 animations=glide",
                                                     "gallery: skeleton post animations=",
                                                 }));
    std::vector<std::string> labels;
    for (const GalleryStep& step : scene->getGalleryLayer()->getSteps())
        labels.push_back(GalleryCatalog::labelOf(step));
    EXPECT_EQ(labels, kLabels);
}

TEST_F(GalleryScene_, MovesOnEveryTwoSecondsAndStartsAgainAfterTheLast) {
    GalleryLayer* layer = start(GalleryScene::create());
    for (int step = 0; step < int(kLabels.size()); ++step) {
        expectShowing(layer, step);
        // Two seconds at 60 frames a second are 120 frames. The leeway of one covers the frame
        // that start() has already run and the rounding of the summed steps.
        EXPECT_NEAR(framesUntilNextStep(layer), 120, 1) << kLabels[size_t(step)];
    }
    // The last wait ended on the first frame after step 7, which has to show step 0 again.
    expectShowing(layer, 0);
}

TEST_F(GalleryScene_, ATapMovesOnAndGivesTheNewStepItsFullTime) {
    GalleryLayer* layer = start(GalleryScene::create());
    // Half of the first step's time is used up before the tap. If the tap did not restart the
    // clock, the next change would come after about 60 frames instead of 120.
    frames(60);
    plat::TouchDispatcher& touches = plat::Director::getInstance().getTouchDispatcher();
    touches.touchBegan(0, plat::Vec2(30, 700));
    touches.touchEnded(0, plat::Vec2(30, 700));
    expectShowing(layer, 1);
    EXPECT_NEAR(framesUntilNextStep(layer), 120, 1);
    expectShowing(layer, 2);
}

TEST_F(GalleryScene_, TheShownSpritePlaysItsAction) {
    GalleryLayer* layer = start(GalleryScene::create());
    // Moves from the single-frame sprite to step 1, action 0 of 700002, which has several frames
    // to play.
    layer->next();
    auto* sprite = static_cast<VkSpriteX*>(layer->getItem());
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        frames(1);
        // Only changes are noted, so a frame held over several ticks counts once. The closing 0 in
        // the expected list shows that the action loops.
        if (seen.empty() || seen.back() != sprite->getFrame()) seen.push_back(sprite->getFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
}

// The canvas is 480 wide; the caption band at the top stays free.
TEST_F(GalleryScene_, ItemsAreCentredAndShrunkToFit) {
    GalleryLayer* layer = start(GalleryScene::create());
    frames(1);
    // The sheet is shared by both sprites, but only one item is shown at a time, so the box
    // belongs to the current one.
    const plat::Rect wide = drawnBox(sheet);
    EXPECT_NEAR(wide.getMidX(), 240, 0.5f);
    EXPECT_LE(wide.size.width, 480);
    // The lower bound catches an item shrunk far more than the canvas width demands.
    EXPECT_GT(wide.size.width, 400);
    EXPECT_LT(wide.getMaxY(), 857 - 40);
    EXPECT_GT(wide.getMinY(), 0);
    // Kept as the reference height: the later items must be centred on the same line.
    const float middleY = wide.getMidY();

    // The walking action moves its tile right; the frames together, not the first alone, sit in the middle.
    layer->next();
    frames(1);
    plat::Rect walk = drawnBox(sheet);
    for (int i = 0; i < 8; ++i) {
        frames(1);
        const plat::Rect box = drawnBox(sheet);
        // Only the horizontal extent is merged over the frames; the vertical one is taken from the
        // latest frame, as the tile moves sideways.
        const float minX = std::min(walk.getMinX(), box.getMinX()),
                    maxX = std::max(walk.getMaxX(), box.getMaxX());
        walk = plat::Rect(minX, box.getMinY(), maxX - minX, box.size.height);
    }
    EXPECT_NEAR(walk.getMidX(), 240, 0.5f);
    EXPECT_NEAR(walk.getMidY(), middleY, 0.5f);
    EXPECT_FLOAT_EQ(walk.size.width, 24);
    EXPECT_FLOAT_EQ(walk.size.height, 8);

    // Three moves from step 1 lead past the other two walker actions to step 4, "skeleton kite:
    // flap".
    for (int i = 0; i < 3; ++i)
        layer->next();
    frames(1);
    expectShowing(layer, 4);
    const plat::Rect kite = drawnBox(plat::TextureCache::getInstance().getTextureForKey("kite-texture"));
    // An empty box would make the centre checks below meaningless, so the test stops here.
    ASSERT_GT(kite.size.width, 0);
    EXPECT_NEAR(kite.getMidX(), 240, 1);
    EXPECT_NEAR(kite.getMidY(), middleY, 1);
}

TEST_F(GalleryScene_, AStepWhoseNodeCannotBeMadeIsLoggedAndSkipped) {
    LogCapture log;
    plat::Scene* scene = plat::Scene::create();
    // The first two keys were never registered, so the layer has to pass over both to reach index
    // 2.
    GalleryLayer* layer = GalleryLayer::create({{GalleryStep::Kind::Spx, "424242", 0, 1, {}},
                                                {GalleryStep::Kind::Skeleton, "nobody", 0, 1, "fly"},
                                                {GalleryStep::Kind::Spx, "700002", 1, 3, {}}});
    scene->addChild(layer);
    plat::Director::getInstance().runWithScene(scene);
    frames(1);
    EXPECT_EQ(layer->getCurrentStep(), 2);
    EXPECT_EQ(layer->getLabel()->getString(), "spx 700002 action 1/3");
    EXPECT_EQ(log.linesStartingWith("gallery:"),
              (std::vector<std::string>{"gallery: spx 424242 cannot be shown, skipped",
                                        "gallery: skeleton nobody cannot be shown, skipped"}));
    // Wrapping round skips them again and lands on the same step.
    layer->next();
    // From index 2 the walk wraps to 0 and 1, fails on both and returns to 2, so a single showable
    // step is enough to end it.
    EXPECT_EQ(layer->getCurrentStep(), 2);
}

TEST_F(GalleryScene_, WithNothingToShowItSaysSoAndKeepsRunning) {
    plat::Scene* scene = plat::Scene::create();
    GalleryLayer* layer = GalleryLayer::create({{GalleryStep::Kind::Spx, "424242", 0, 1, {}}});
    scene->addChild(layer);
    plat::Director::getInstance().runWithScene(scene);
    // 300 frames are five seconds, more than two step times, so the clock would have run out
    // repeatedly with no step to move to.
    frames(300);
    EXPECT_EQ(layer->getCurrentStep(), -1);
    EXPECT_EQ(layer->getItem(), nullptr);
    EXPECT_EQ(layer->getLabel()->getString(), "nothing to show");
}

} // namespace
