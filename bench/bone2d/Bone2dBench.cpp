// 200 skeleton sprites of 30 bones and 20 slots, animated and submitted every frame: CPU time per frame and
// heap allocations per frame (there should be none while the animations play).
#include "module/bone2d/AnimationEntity.h"
#include "module/bone2d/Bone2dHelp.h"
#include "module/bone2d/BoneEntity.h"
#include "module/bone2d/node/BonySprite.h"

#include "plat/Renderer.h"
#include "plat/SpriteFrame.h"
#include "plat/SpriteFrameCache.h"
#include "plat/Texture2D.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
// Raised by the replaced operator new below and never reset, so readers take the difference of two
// loads.
std::atomic<long> allocations{0};
}

// Replaces the global operator for the whole program; the default array form forwards here, so it
// is counted too. A zero size becomes 1 because malloc(0) may return null, which would be taken
// for exhausted memory.
void* operator new(size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Must pair with the malloc above, as must the sized form below.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int BONES = 30;
// Slot i sits on bone i + 10, so SLOTS + 10 must not exceed BONES; here the last slot, 19, uses
// the last bone, 29.
constexpr int SLOTS = 20;
constexpr int SPRITES = 200;

// Accepts the draws and discards them, so the measure is the sprites' own work and the renderer's batching.
class NullBackend : public plat::RenderBackend {
public:
    void drawTriangles(const plat::DrawState&, const plat::Rect*, const plat::Vertex*, int) override {}
};

std::string skeletonJson() {
    std::string json = "{\"bones\": [{\"name\": \"b00\"}";
    char buffer[256];
    // Starts at 1 because b00 is the root, and a parent is always listed before its children. Bone
    // 5, for instance, hangs off b02 with a rotation of 35.
    for (int i = 1; i < BONES; ++i) {
        // A binary tree: bone i hangs off bone (i - 1) / 2.
        std::snprintf(buffer, sizeof buffer,
                      ", {\"name\": \"b%02d\", \"parent\": \"b%02d\", \"x\": 12, \"rotation\": %d}", i,
                      (i - 1) / 2, i * 7);
        json += buffer;
    }
    json += "], \"slots\": [";
    for (int i = 0; i < SLOTS; ++i) {
        std::snprintf(buffer, sizeof buffer,
                      "%s{\"name\": \"s%02d\", \"bone\": \"b%02d\", \"attachment\": \"a%02d\"}",
                      i ? ", " : "", i, i + 10, i);
        json += buffer;
    }
    json += "], \"skins\": {\"default\": {";
    // Gives each slot two attachments, an upright "a" and a turned "b", so the animation has an
    // image to switch to.
    for (int i = 0; i < SLOTS; ++i) {
        std::snprintf(
            buffer, sizeof buffer,
            "%s\"s%02d\": {\"a%02d\": {\"x\": 3, \"width\": 16, \"height\": 8}, \"b%02d\": {\"width\": 8, "
            "\"height\": 16, \"rotation\": 45}}",
            i ? ", " : "", i, i, i);
        json += buffer;
    }
    return json + "}}}";
}

std::string animationJson() {
    std::string json = "{\"bones\": {";
    // One bone's entry is longer than 256 characters; snprintf would cut it short without an error
    // and leave broken JSON.
    char buffer[512];
    for (int i = 0; i < BONES; ++i) {
        std::snprintf(
            buffer, sizeof buffer,
            "%s\"b%02d\": {\"rotate\": [{\"time\": 0, \"angle\": 0}, {\"time\": 0.5, \"angle\": 40, "
            "\"curve\": "
            "[0.25, 0, 0.75, 1]}, {\"time\": 1, \"angle\": 350}, {\"time\": 2, \"angle\": 0}], "
            "\"translate\": [{\"time\": 0, \"x\": 0, \"y\": 0}, {\"time\": 1, \"x\": 4, \"y\": -3}, "
            "{\"time\": 2, "
            "\"x\": 0, \"y\": 0}], \"scale\": [{\"time\": 0, \"x\": 1, \"y\": 1}, {\"time\": 2, \"x\": 1.2, "
            "\"y\": 0.9}]}",
            i ? ", " : "", i);
        json += buffer;
    }
    json += "}, \"slots\": {";
    // Each slot shows its "a" image, changes to "b" at 0.7 s and back at 1.4 s, while its colour
    // fades to the key at 1 s and returns by 2 s.
    for (int i = 0; i < SLOTS; ++i) {
        std::snprintf(
            buffer, sizeof buffer,
            "%s\"s%02d\": {\"color\": [{\"time\": 0, \"color\": \"ffffffff\"}, {\"time\": 1, \"color\": "
            "\"ff8040c0\"}, {\"time\": 2, \"color\": \"ffffffff\"}], \"attachment\": [{\"time\": 0, "
            "\"name\": "
            "\"a%02d\"}, {\"time\": 0.7, \"name\": \"b%02d\"}, {\"time\": 1.4, \"name\": \"a%02d\"}]}",
            i ? ", " : "", i, i, i, i);
        json += buffer;
    }
    return json + "}}";
}

// The library may call this function several times while it settles on an iteration count, so each
// call builds its own fixtures and takes them down again.
void BM_SkeletonSpritesFrame(benchmark::State& state) {
    plat::Renderer& renderer = plat::Renderer::getInstance();
    renderer.setBackend(std::make_unique<NullBackend>());
    const std::vector<uint8_t> pixels(256 * 256 * 4, 255);
    plat::TextureCache::getInstance().addTexture("bench-texture",
                                                 plat::Texture2D::createWithRGBA(256, 256, pixels.data()));
    // Both rows of frames share one texture. Frames start 12 pixels apart, so the last begins at
    // 19 * 12 = 228 and its 16-pixel width ends at 244, inside the 256-pixel texture.
    for (int i = 0; i < SLOTS; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "bench/a%02d", i);
        plat::SpriteFrameCache::getInstance().addSpriteFrame(
            plat::SpriteFrame::create("bench-texture", plat::Rect(float(i * 12), 0, 16, 8)), name);
        std::snprintf(name, sizeof name, "bench/b%02d", i);
        plat::SpriteFrameCache::getInstance().addSpriteFrame(
            plat::SpriteFrame::create("bench-texture", plat::Rect(float(i * 12), 32, 8, 16)), name);
    }

    BoneEntity skeleton;
    skeleton.setName("bench");
    const std::string bones = skeletonJson();
    Bone2dHelp::readBoneFile(&skeleton, bones.data(), bones.size(), "bench");
    skeleton.linkIndex();
    skeleton.linkTextureAuto();
    AnimationEntity animation(&skeleton);
    animation.setAnimationName("play");
    const std::string anim = animationJson();
    Bone2dHelp::readAnimationFile(&animation, anim.data(), anim.size(), "bench-play");
    // The key joins the skeleton and animation names set above. The lambda holds a reference to a
    // local, so the lookup is cleared before the function ends.
    Bone2dHelp::setAnimationLookup(
        [&](const std::string& key) { return key == "bench/play" ? &animation : nullptr; });
    // Stops a skeleton that loaded only in part from being timed as if it were the full load.
    if (skeleton.getBones().size() != BONES || skeleton.getTotalSlot() != SLOTS) {
        state.SkipWithError("the generated skeleton did not load");
        return;
    }

    // The setup count taken from here covers creating the sprites and the warm-up frames.
    const long beforeSetup = allocations.load();
    std::vector<plat::RefPtr<BonySprite>> sprites;
    for (int i = 0; i < SPRITES; ++i) {
        BonySprite* sprite = BonySprite::create(&skeleton, "default");
        // Lays the sprites out in 20 columns and 10 rows; sprite 45 lands in column 5, row 2, at
        // (120, 160).
        sprite->setPosition(float(i % 20) * 24, float(i / 20) * 80);
        sprite->setAnimation("play");
        // No scene holds these sprites, so entering is done by hand and matched by onExit and
        // cleanup at the end.
        sprite->onEnter();
        // Start times run from 0 to 1.99 s across the 2 s of keys, so the sprites pass their keys
        // on different frames and the load stays even.
        sprite->setPlayTime(float(i) * 0.01f);
        sprites.emplace_back(sprite);
    }
    // The fixed step makes the animation advance equally however fast the machine is. At 1/60 s,
    // the 2 s of keys take 120 frames, which the 150 warm-up frames cover.
    auto frame = [&] {
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
        for (auto& sprite : sprites) {
            sprite->updateSprite(1.0f / 60);
            sprite->visit(renderer, plat::Affine::identity());
        }
        renderer.endFrame();
    };
    // Warm up across a whole loop so that every segment and image has been visited once.
    for (int i = 0; i < 150; ++i)
        frame();

    state.counters["allocs_setup"] = double(allocations.load() - beforeSetup);
    // Loaded after the setup counter is stored, because adding an entry to that map can itself
    // allocate.
    const long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    // The divisor falls back to 1 so that a run without frames does not divide by zero.
    state.counters["allocs_per_frame"] = double(allocations.load() - before) / double(frames ? frames : 1);
    // These three describe the last frame drawn, not an average over the run.
    state.counters["draws_per_frame"] = renderer.lastFrameStats().draws;
    state.counters["gl_draws_per_frame"] = renderer.lastFrameStats().glDraws;
    state.counters["vertices_per_frame"] = renderer.lastFrameStats().vertices;

    // The sprites are taken down while the skeleton and animation they were built from still
    // exist; the lookup, caches and backend, which outlive this function, are reset after them.
    for (auto& sprite : sprites) {
        sprite->onExit();
        sprite->cleanup();
    }
    sprites.clear();
    Bone2dHelp::setAnimationLookup(nullptr);
    plat::SpriteFrameCache::getInstance().removeSpriteFrames();
    plat::TextureCache::getInstance().removeAllTextures();
    renderer.setBackend(nullptr);
}

BENCHMARK(BM_SkeletonSpritesFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
