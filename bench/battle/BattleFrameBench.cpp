// The heaviest battle frame on a real GL context (offscreen llvmpipe) with the built content: the witch at
// level 5 with both escorts and the laser pouring, a boss, three son-mother bursts (189 shots) and two
// dispersing rings in flight. Prints one line with the median CPU time of a frame (logic and submission, on
// this thread) and the draws and GL draws of that frame, and a second with where such a frame's time goes:
// the logic (scheduler and actions), the scene's visit with the renderer's batching, and the GL backend's
// upload and draws (the driver's vertex work included). A third line gives the heaviest frame as the host
// runs the game, with a render thread that draws, swaps and waits for the frame before while this thread goes
// on (so the GL work leaves this thread's time):
//     heaviest frame threaded: cpu_ms=X draws=N gl_draws=M

#include "BenchGame.h"
#include "BenchPresent.h"

#include "app/script/GameScriptBindings.h"
#include "base/Global.h"
#include "base/VkValue.h"
#include "battle/BattleLayer.h"
#include "enemy/BigAngle.h"
#include "engine/xdf/XDFModule.h"
#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/GLBackend.h"
#include "plat/GLThread.h"
#include "plat/LayerColor.h"
#include "plat/Log.h"
#include "plat/Renderer.h"
#include "plat/Scene.h"
#include "player/PlayerPlane.h"
#include "save/VkEventSaver.h"
#include "weapon/DispersonEmitter.h"
#include "weapon/MomChildBullet.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 60;
constexpr int kRuns = 5;

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

struct Frame {
    double cpuMs;
    int draws, glDraws, shots;
};

// One frame like the director's, timed in its three parts.
struct Split {
    double logicMs, submitMs, glMs;
};

Split splitFrame(plat::Scene* scene) {
    plat::Renderer& renderer = plat::Renderer::getInstance();
    const double start = threadMs();
    plat::Director::getInstance().advance(kDt);
    const double logic = threadMs();
    renderer.beginFrame(480, 857);
    scene->visit(renderer, plat::Affine::identity());
    const double submitted = threadMs();
    renderer.endFrame();
    const double drawn = threadMs();
    return {logic - start, submitted - logic, drawn - submitted};
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Builds the heavy moment on a new scene and returns its battle layer.
BattleLayer* buildBattle() {
    plat::Scene* scene = plat::Scene::create();
    plat::Director::getInstance().runWithScene(scene);
    plat::Director::getInstance().mainLoop(kDt);
    scene->addChild(plat::LayerColor::create(plat::Color4B{28, 22, 48, 255}), -1);
    VkEventSaver::getInstance()->setEventValue(7101, 1);
    VkEventSaver::getInstance()->save();
    Global::instance()->setisBuyAttack(true);
    Global::instance()->setisBuyDefence(true);
    BattleLayer* battle = BattleLayer::create();
    scene->addChild(battle);
    PlayerPlane* player = battle->getPlayer();
    player->setPosition(240, 120);
    player->setLevelUp(5);
    player->getHp()->setValue(15);
    battle->enemyQuanSi();

    BigAngle* boss = BigAngle::create();
    boss->setPosition(240, 640);
    boss->setStopLine(700);
    boss->setMaxHp(1e9f);
    battle->addEnemy(boss);

    for (float x : {120.0f, 240.0f, 360.0f}) {
        MomChildBullet* mother = MomChildBullet::create();
        mother->setPosition(x, 520);
        battle->addEnemyShot(mother);
        mother->explode();
    }
    for (float x : {150.0f, 330.0f}) {
        plat::Node* holder = plat::Node::create();
        holder->setPosition(x, 600);
        battle->addChild(holder);
        DispersonEmitter* ring = DispersonEmitter::create();
        holder->addChild(ring);
        ring->fire();
    }
    return battle;
}

// The frames of kRuns heavy moments, sorted by CPU time; `present` swaps each one (on the render thread
// when one runs).
std::vector<Frame> measureFrames(BenchPresent& present) {
    std::vector<Frame> frames;
    for (int run = 0; run < kRuns; ++run) {
        BattleLayer* battle = buildBattle();
        for (int i = 0; i < kWarmUpFrames + kMeasuredFrames; ++i) {
            const double start = threadMs();
            plat::Director::getInstance().mainLoop(kDt);
            const double cpu = threadMs() - start;
            plat::GLThread::instance().post(present);
            const plat::RenderStats& stats = plat::Renderer::getInstance().lastFrameStats();
            const int shots = int(battle->getPlayerShotList().size() + battle->getEnemyShotList().size());
            if (i >= kWarmUpFrames) frames.push_back({cpu, stats.draws, stats.glDraws, shots});
        }
    }
    std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.cpuMs < b.cpuMs; });
    return frames;
}

} // namespace

int main() {
    BenchGame game;
    if (!openBenchGame("bench_battle_frame", 480, 857, game)) return 1;
    SDL_Window* window = game.window;
    srand48(7);

    BenchPresent inlinePresent;
    inlinePresent.window = window;
    const std::vector<Frame> frames = measureFrames(inlinePresent);
    std::vector<double> logic, submit, gl;
    buildBattle();
    plat::Scene* scene = plat::Director::getInstance().getRunningScene();
    for (int i = 0; i < kWarmUpFrames + kMeasuredFrames; ++i) {
        const Split split = splitFrame(scene);
        SDL_GL_SwapWindow(window);
        if (i < kWarmUpFrames) continue;
        logic.push_back(split.logicMs);
        submit.push_back(split.submitMs);
        gl.push_back(split.glMs);
    }
    const Frame& median = frames[frames.size() / 2];
    std::printf("heaviest frame: cpu_ms=%.3f draws=%d gl_draws=%d\n", median.cpuMs, median.draws,
                median.glDraws);
    std::printf("heaviest frame split: logic_ms=%.3f submit_ms=%.3f gl_ms=%.3f\n", medianOf(logic),
                medianOf(submit), medianOf(gl));
    std::fprintf(stderr, "shots in flight (median frame): %d; fastest %.3f ms, slowest %.3f ms\n",
                 median.shots, frames.front().cpuMs, frames.back().cpuMs);

    // The same moments with the context on a render thread, as the host runs the game.
    SDL_GLContext context = game.context;
    plat::GLThread& thread = plat::GLThread::instance();
    thread.run([&] { inlinePresent.dropFence(); });
    SDL_GL_MakeCurrent(window, nullptr);
    if (!thread.start([=] { SDL_GL_MakeCurrent(window, context); },
                      [=] { SDL_GL_MakeCurrent(window, nullptr); })) {
        std::fprintf(stderr, "bench_battle_frame: no render thread\n");
        return 1;
    }
    BenchPresent present;
    present.window = window;
    const std::vector<Frame> threaded = measureFrames(present);
    const Frame& threadedMedian = threaded[threaded.size() / 2];
    std::printf("heaviest frame threaded: cpu_ms=%.3f draws=%d gl_draws=%d\n", threadedMedian.cpuMs,
                threadedMedian.draws, threadedMedian.glDraws);
    thread.finish();
    thread.run([&] { present.dropFence(); });
    thread.stop();

    closeBenchGame(game);
    return 0;
}
