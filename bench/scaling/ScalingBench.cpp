// How a battle frame grows with the number of shots: N of the game's shots (the player's bullet look
// "700002" with its own animation timer) on a battle layer, standing (they hover in place) or churning (every
// shot lives one frame: N are made and N removed each frame, as the guns and hits of a real battle do), each
// against an anchor in the same run: SDL's own batched GLES2 renderer drawing the same N sprites from the
// same texture with SDL_RenderGeometry, offscreen. Ours runs as the host runs the game: a render thread holds
// its GL context, takes each recorded frame, draws, swaps and waits for the frame before; the anchor draws on
// the main thread as it is. Prints one line per case with the median main-thread CPU time of a frame:
//     scaling: kind=standing|churning shots=N ours_ms=X anchor_ms=Y ratio=R
// With arguments KIND N it runs that one case only, and with KIND N FRAMES over that many measured frames
// (for profiling).
#include "BenchGame.h"
#include "BenchPresent.h"

#include "app/script/GameScriptBindings.h"
#include "battle/BattleLayer.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/spritex/VkSpriteX.h"
#include "engine/xdf/XDFModule.h"
#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/GLBackend.h"
#include "plat/GLThread.h"
#include "plat/Log.h"
#include "plat/Renderer.h"
#include "plat/Scene.h"
#include "plat/Texture2D.h"
#include "save/VkEventSaver.h"
#include "weapon/ShotNode.h"
#include "weapon/ShotPool.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kWarmUpFrames = 10;
int measuredFrames = 40;
constexpr int kCanvasW = 480, kCanvasH = 857;
constexpr float kLookScale = 0.6f;
const char* const kLook = "700002";

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Where shot i of n sits: spread over the canvas.
plat::Vec2 place(int i, int n) {
    const int columns = std::max(1, int(std::sqrt(float(n) * kCanvasW / kCanvasH)));
    const int rows = (n + columns - 1) / columns;
    return plat::Vec2((float(i % columns) + 0.5f) * kCanvasW / float(columns),
                      (float(i / columns) + 0.5f) * kCanvasH / float(std::max(1, rows)));
}

// A shot of the game's family, made through the family's pool as the game's shots are, that hovers about its
// place; a churning one lives for one frame.
class HoverShot : public ShotNode {
public:
    static HoverShot* create(bool oneFrame) {
        HoverShot* shot = ShotPool::make<HoverShot>();
        if (shot) shot->oneFrame_ = oneFrame;
        return shot;
    }
    void onEnter() override {
        ShotNode::onEnter();
        loadOwnSprite(kLook, kLookScale, true);
    }
    void doUpdate(float dt) override {
        phase_ += dt;
        setPositionX(getPositionX() + std::sin(phase_ * 6.0f) * 0.5f);
        // Drawn in the frame it was made, gone in the next.
        if (oneFrame_ && ++steps > 1) setIsDead(true);
    }

private:
    friend struct plat::Creation;
    HoverShot() = default;
    bool oneFrame_ = false;
    int steps = 0;
    float phase_ = 0;
};

struct Anchor {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> look; // the look's frame 0 at the origin, y up, premultiplied white
};

int findDriver(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

// The anchor draws the same look's tiles from the same picture.
bool makeAnchor(Anchor& anchor) {
    SPXData* data = ResourcesManager::getInstance()->getSpxData(kLook);
    if (!data) return false;
    std::vector<uint8_t> bytes;
    if (!plat::FileUtils::getInstance().readFile(std::string("r5/") + kLook + ".png", bytes)) return false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!plat::decodeImage(bytes.data(), bytes.size(), width, height, rgba)) return false;
    plat::premultiplyAlpha(rgba);
    anchor.window =
        SDL_CreateWindow("anchor", 0, 0, kCanvasW, kCanvasH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    const int driver = findDriver("opengles2");
    anchor.renderer = anchor.window && driver >= 0 ? SDL_CreateRenderer(anchor.window, driver, 0) : nullptr;
    if (!anchor.renderer) return false;
    anchor.texture =
        SDL_CreateTexture(anchor.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    SDL_UpdateTexture(anchor.texture, nullptr, rgba.data(), width * 4);
    SDL_SetTextureBlendMode(anchor.texture, SDL_ComposeCustomBlendMode(
                                                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
    const int frame = data->getSequenceFrame(0, 0);
    const int tiles = data->getTileCount(frame);
    const float* positions = data->getFrameVertices(frame, false);
    const float* texCoords = data->getFrameTexCoords(frame);
    for (int v = 0; v < tiles * 6; ++v) {
        SDL_Vertex vertex{};
        vertex.position = SDL_FPoint{positions[v * 2] * kLookScale, positions[v * 2 + 1] * kLookScale};
        vertex.color = SDL_Color{255, 255, 255, 255};
        vertex.tex_coord = SDL_FPoint{texCoords[v * 2], texCoords[v * 2 + 1]};
        anchor.look.push_back(vertex);
    }
    return true;
}

// One anchor frame: every sprite placed (hovering as ours do) and drawn, then the batch flushed.
double anchorFrame(Anchor& anchor, int n, int frameNumber, std::vector<SDL_Vertex>& scratch) {
    const double start = threadMs();
    SDL_SetRenderDrawColor(anchor.renderer, 0, 0, 0, 255);
    SDL_RenderClear(anchor.renderer);
    scratch.resize(anchor.look.size());
    for (int i = 0; i < n; ++i) {
        const plat::Vec2 p = place(i, n);
        const float x = p.x + std::sin(float(frameNumber) * kDt * 6.0f) * 0.5f;
        for (size_t v = 0; v < anchor.look.size(); ++v) {
            scratch[v] = anchor.look[v];
            scratch[v].position.x += x;
            scratch[v].position.y =
                float(kCanvasH) - (anchor.look[v].position.y + p.y); // SDL's y points down
        }
        SDL_RenderGeometry(anchor.renderer, anchor.texture, scratch.data(), int(scratch.size()), nullptr, 0);
    }
    SDL_RenderFlush(anchor.renderer);
    const double cpu = threadMs() - start;
    glFinish();
    return cpu;
}

double runAnchor(Anchor& anchor, int n) {
    std::vector<SDL_Vertex> scratch;
    std::vector<double> frames;
    for (int i = 0; i < kWarmUpFrames + measuredFrames; ++i) {
        const double cpu = anchorFrame(anchor, n, i, scratch);
        if (i >= kWarmUpFrames) frames.push_back(cpu);
    }
    return median(frames);
}

// Where a frame of ours goes, as medians: making the shots, the scheduler's step (updates, removal of the
// dead, autorelease drain), visiting the scene into the batches, and the GL backend's recording of the draws
// and the hand-over of the frame (its upload and draws run on the render thread).
struct OursSplit {
    std::vector<double> make, step, visit, gl;
};

double runOurs(BenchPresent& present, int n, bool churning, OursSplit& split) {
    plat::Director& director = plat::Director::getInstance();
    plat::Scene* scene = plat::Scene::create();
    director.replaceScene(scene);
    director.mainLoop(kDt);
    BattleLayer* battle = BattleLayer::createEmpty();
    scene->addChild(battle);
    auto addShots = [&] {
        for (int i = 0; i < n; ++i) {
            HoverShot* shot = HoverShot::create(churning);
            shot->setPosition(place(i, n));
            battle->addPlayerShot(shot);
        }
    };
    addShots();
    std::vector<double> frames;
    for (int i = 0; i < kWarmUpFrames + measuredFrames; ++i) {
        plat::Renderer& renderer = plat::Renderer::getInstance();
        const double start = threadMs();
        // A churning frame makes its N shots first, as the guns do in the frame's traversal.
        if (churning && i > 0) addShots();
        const double made = threadMs();
        director.advance(kDt);
        const double stepped = threadMs();
        renderer.beginFrame(kCanvasW, kCanvasH);
        scene->visit(renderer, plat::Affine::identity());
        const double visited = threadMs();
        renderer.endFrame();
        const double end = threadMs();
        plat::GLThread::instance().post(present);
        if (i >= kWarmUpFrames) {
            frames.push_back(end - start);
            split.make.push_back(made - start);
            split.step.push_back(stepped - made);
            split.visit.push_back(visited - stepped);
            split.gl.push_back(end - visited);
        }
    }
    return median(frames);
}

} // namespace

int main(int argc, char** argv) {
    BenchGame game;
    if (!openBenchGame("bench_scaling", kCanvasW, kCanvasH, game)) return 1;
    SDL_Window* window = game.window;
    SDL_GLContext context = game.context;
    plat::Director::getInstance().runWithScene(plat::Scene::create());
    // Our context moves to the render thread; the anchor's stays on this one.
    SDL_GL_MakeCurrent(window, nullptr);
    if (!plat::GLThread::instance().start([=] { SDL_GL_MakeCurrent(window, context); },
                                          [=] { SDL_GL_MakeCurrent(window, nullptr); })) {
        std::fprintf(stderr, "bench_scaling: no render thread\n");
        return 1;
    }
    BenchPresent present;
    present.window = window;

    Anchor anchor;
    if (!makeAnchor(anchor)) {
        std::fprintf(stderr, "bench_scaling: the anchor could not be set up: %s\n", SDL_GetError());
        return 1;
    }
    const std::string onlyKind = argc > 2 ? argv[1] : "";
    const int onlyCount = argc > 2 ? std::atoi(argv[2]) : 0;
    if (argc > 3) measuredFrames = std::max(1, std::atoi(argv[3]));
    if (argc > 3) measuredFrames = std::max(1, std::atoi(argv[3]));
    for (const bool churning : {false, true}) {
        for (const int n : {100, 300, 1000, 3000, 10000}) {
            if (onlyCount && (n != onlyCount || onlyKind != (churning ? "churning" : "standing"))) continue;
            OursSplit split;
            const double ours = runOurs(present, n, churning, split);
            const double reference = runAnchor(anchor, n);
            std::printf("scaling: kind=%s shots=%d ours_ms=%.3f anchor_ms=%.3f ratio=%.2f\n",
                        churning ? "churning" : "standing", n, ours, reference, ours / reference);
            std::printf(
                "scaling split: kind=%s shots=%d make_ms=%.3f step_ms=%.3f visit_ms=%.3f gl_ms=%.3f\n",
                churning ? "churning" : "standing", n, median(split.make), median(split.step),
                median(split.visit), median(split.gl));
            std::fflush(stdout);
        }
    }

    SDL_DestroyTexture(anchor.texture);
    SDL_DestroyRenderer(anchor.renderer);
    SDL_DestroyWindow(anchor.window);
    plat::GLThread& thread = plat::GLThread::instance();
    thread.finish();
    thread.run([&] { present.dropFence(); });
    thread.stop();
    closeBenchGame(game);
    return 0;
}
