#include "app/GameApp.h"

#include "app/GalleryScene.h"
#include "app/GameScene.h"
#include "app/GameScreens.h"
#include "app/LoadingScene.h"
#include "app/VkScreenChanger.h"
#include "base/AudioManager.h"
#include "base/Global.h"

#include "plat/AudioEngine.h"
#include "plat/Director.h"
#include "plat/Log.h"
#include "plat/LuaEngine.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {
// The 64-bit finaliser of splitmix: spreads every input bit over the whole word.
uint64_t mixBits(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}
} // namespace

GameApp::~GameApp() {
    plat::AudioEngine::getInstance().end();
}

long GameApp::makeRandomSeed() {
    const uint64_t wall = static_cast<uint64_t>(std::time(nullptr));
    const uint64_t fine =
        static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const uint64_t pid = static_cast<uint64_t>(getpid());
    return static_cast<long>(mixBits(wall ^ mixBits(fine ^ (pid << 32))) & 0x7fffffffffffffffULL);
}

bool GameApp::applicationDidFinishLaunching() {
    plat::Director& director = plat::Director::getInstance();
    VkScreenChanger::getInstance()->initView(director.getFrameSize());
    // Every device gets the same canvas, stretched to fill the screen whatever its aspect.
    director.setDesignResolutionSize(plat::kCanvasWidth, plat::kCanvasHeight);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);
    plat::LuaEngine::getInstance();
    srand48(makeRandomSeed());
    GameScreens::install();
    if (showGallery_)
        director.runWithScene(GalleryScene::create());
    else
        director.runWithScene(LoadingScene::create());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    plat::log("GameApp::applicationDidEnterBackground");
    plat::Director::getInstance().stopAnimation();
    plat::AudioEngine::getInstance().pauseBackgroundMusic();
}

void GameApp::applicationWillEnterForeground() {
    plat::log("GameApp::applicationWillEnterForeground");
    plat::Director::getInstance().startAnimation();
    if (AudioManager::getInstance()->getIsAudioOpen())
        plat::AudioEngine::getInstance().resumeBackgroundMusic();
    // A running battle comes back behind its pause menu.
    pauseRunningBattle();
}

void GameApp::pauseRunningBattle() {
    // A battle scene still being built under the old scene, or one already paused, is left alone.
    if (!Global::instance()->getisInGame()) return;
    GameScene* battle = GameScene::running();
    if (battle && battle->getIsEntered() && !battle->getIsPaused()) battle->gamePause();
}
