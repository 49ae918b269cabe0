// Loading a large SPX file, and the per-frame cost (step and draw submission) of a few hundred animated
// nodes.

#include "engine/spritex/SPXData.h"
#include "engine/spritex/SPXFile.h"
#include "engine/spritex/VkSpriteX.h"
#include "engine/stream/DataInputStream.h"

#include "plat/Ref.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A sprite sheet of 64 tiles, `frames` frames of 8 placed tiles with two collisions and two reference points,
// and one action per 20 frames.
std::vector<uint8_t> bigSprite(int frames) {
    SPXFile file;
    // The 64 tiles form an 8 by 8 grid of 32 pixel cells, which fills the 256 x 256 texture that
    // sheet() makes. Tile 13, for example, lies at x 160, y 32.
    for (int t = 0; t < 64; ++t)
        file.tiles.push_back(SPXTile{int16_t(t % 8 * 32), int16_t(t / 8 * 32), 32, 32});
    for (int f = 0; f < frames; ++f) {
        SPXFrameRecord frame;
        frame.top = -40;
        frame.bottom = 40;
        frame.left = -40;
        frame.right = 40;
        // The tile index wraps at 64, so frame 60 uses tiles 60 to 63 and then 0 to 3. The last
        // field takes each value from 0 to 7 once in a frame.
        for (int j = 0; j < 8; ++j)
            frame.tiles.push_back(
                SPXTileRef{int16_t((f + j) % 64), int16_t(j * 4 - 16), int16_t(j * 3 - 12), int16_t(j % 8)});
        frame.collisions = {SPXRect{-10, -10, 20, 20}, SPXRect{-4, -30, 8, 8}};
        frame.points = {SPXPoint{0, -30}, SPXPoint{12, 4}};
        // These three words must equal the sizes of the lists filled above, so change a count in
        // both places.
        frame.tileWord = 8;
        frame.collisionWord = 2;
        frame.referenceWord = 2;
        file.frames.push_back(std::move(frame));
    }
    // Whole-number division: 200 frames give 10 actions, and action 3 plays frames 60 to 79.
    // Frames left over after the last full 20 belong to no action.
    for (int a = 0; a < frames / 20; ++a) {
        SPXActionRecord action;
        for (int i = 0; i < 20; ++i)
            action.entries.push_back(int16_t(a * 20 + i));
        action.lengthWord = 20;
        file.actions.push_back(std::move(action));
    }
    return file.write();
}

plat::Texture2D* sheet() {
    // The static reference keeps one texture alive for both benchmarks, so only the first call
    // pays for making it.
    static plat::RefPtr<plat::Texture2D> texture;
    if (!texture) {
        const std::vector<uint8_t> pixels(256 * 256 * 4, 255);
        texture = plat::Texture2D::createWithRGBA(256, 256, pixels.data());
    }
    return texture.get();
}

void BM_LoadLargeSpx(benchmark::State& state) {
    const std::vector<uint8_t> bytes = bigSprite(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::unique_ptr<DataInputStream> stream = DataInputStream::fromBytes(bytes);
        plat::RefPtr<SPXData> data(SPXData::data(*stream, sheet(), "bench"));
        benchmark::DoNotOptimize(data.get());
        // Draining inside the loop keeps objects that a load hands to the pool from piling up over
        // the iterations, and counts their release in the measured time.
        plat::AutoreleasePool::getInstance().drain();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["frames"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LoadLargeSpx)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

// Takes the merged batches and throws them away, so only the game's and the renderer's CPU work is measured.
class DiscardingBackend : public plat::RenderBackend {
public:
    void drawTriangles(const plat::DrawState&, const plat::Rect*, const plat::Vertex*, int) override {}
};

void BM_AnimatedSpritesFrame(benchmark::State& state) {
    plat::Renderer& renderer = plat::Renderer::getInstance();
    renderer.setBackend(std::make_unique<DiscardingBackend>());
    const std::vector<uint8_t> bytes = bigSprite(200);
    const std::unique_ptr<DataInputStream> stream = DataInputStream::fromBytes(bytes);
    plat::RefPtr<SPXData> data(SPXData::data(*stream, sheet(), "bench"));
    std::vector<plat::RefPtr<VkSpriteX>> sprites;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        sprites.emplace_back(VkSpriteX::createSpriteX(data.get()));
        // Needs at least one action, which the 200 frames above guarantee. Sprite 23 gets action 3
        // of 10, stands at x 72, y 40 in the second row of 20, and is mirrored because its number
        // is odd.
        sprites.back()->setAction(i % data->getActionCount());
        sprites.back()->setPosition(float(i % 20 * 24), float(i / 20 * 40));
        sprites.back()->setIsMirror(i % 2 == 1);
    }
    // Safe to drain only now that `data` and `sprites` hold their own references; it also keeps
    // set-up leftovers out of the timed loop.
    plat::AutoreleasePool::getInstance().drain();
    for (auto _ : state) {
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
        for (const auto& sprite : sprites) {
            // The step is fixed rather than measured, so a slow machine animates the same frames
            // as a fast one.
            sprite->doUpdate(1.0f / 60);
            sprite->draw(renderer, sprite->getNodeToParentTransform());
        }
        renderer.endFrame();
    }
    // The statistics describe the last frame drawn, not an average over the run.
    state.counters["draws"] = renderer.lastFrameStats().draws;
    state.counters["glDraws"] = renderer.lastFrameStats().glDraws;
    state.counters["sprites"] = count;
}
BENCHMARK(BM_AnimatedSpritesFrame)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
