/*
 * Shows the logo and a progress bar while the menu content is loaded, then hands over to a script
 * that moves on. A scheduled step drives it frame by frame: the first frame only draws, the second
 * runs the menu scripts, and the following ones wait while pictures decode. The counters and flags
 * are set up again on each entry, so the sequence starts from the beginning if the scene is
 * entered again.
 */
#include "app/LoadingScene.h"

#include "app/script/GameScriptBindings.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/xdf/XDFModule.h"
#include "plat/ImageLoader.h"
#include "plat/LayerColor.h"
#include "plat/Log.h"
#include "plat/Sprite.h"
#include "plat/Texture2D.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"

#include <algorithm>

namespace {
// The sprite resources the main menu shows first: its background, the title art, the witch's companions and
// the buttons. Their pictures are decoded before the rest.
const char* const kMenuArt[] = {"1000001", "1000003", "1000004", "1000005", "1000008"};

// The progress bar under the logo.
constexpr float kBarWidth = 300, kBarHeight = 6, kBarY = 48;
constexpr plat::Color4B kBarColor{255, 214, 120, 255};
} // namespace

bool LoadingScene::init() {
    if (!plat::Scene::init()) return false;
    // The bindings are opened in init, so they are in place before any step runs a script.
    GameScriptBindings::open();
    // Static, so the line is logged once per process however many loading scenes are made.
    static bool logged = false;
    if (!logged) {
        logged = true;
        plat::log("LoadingScene create ...");
    }
    return true;
}

void LoadingScene::onEnter() {
    plat::Scene::onEnter();
    plat::log("LoadingScene::onEnter");
    // The scheduled step relies on these starting values: a leftover movedOn would make it return
    // at once and the scene would never move on.
    frames = 0;
    framesWaited = 0;
    scriptsRun = movedOn = false;
    mostPending = 0;

    if (plat::Texture2D* logo = plat::TextureCache::getInstance().addImage("r26/logo.png")) {
        plat::Sprite* sprite = plat::Sprite::createWithTexture(logo);
        sprite->setAnchorPoint(plat::Vec2(0, 0));
        sprite->setPosition(0, 0);
        addChild(sprite);
    }

    bar = plat::LayerColor::create(kBarColor, 0, kBarHeight);
    bar->setPosition((plat::kCanvasWidth - kBarWidth) / 2, kBarY);
    addChild(bar.get(), 1);

    VkEventSaver* store = VkEventSaver::getInstance();
    store->load();
    for (const int key : {EventKey::kGoldTotal, EventKey::kBestScore}) {
        // Only negative values are replaced by 0; totals already stored are kept.
        if (store->getEventValue(key) < 0) store->setEventValue(key, 0);
    }
    store->save();

    // An interval of 0 calls the step on every frame.
    schedule([this](float) { step(); }, 0, "loadingStep");
}

void LoadingScene::step() {
    ++frames;
    updateBar();
    // The first frame only shows the picture.
    if (frames < 2 || movedOn) return;
    if (!scriptsRun) {
        // Set first, so the scripts run once and the bar switches to counting pictures.
        scriptsRun = true;
        XDFModule::package("r2");
        XDFModule::runScript("lib.lua");
        XDFModule::runScript("load_menu.lua");
        for (const char* id : kMenuArt) {
            const SPXData* data = ResourcesManager::getInstance()->getSpxData(id);
            // A missing resource or texture is skipped; the rest of the list is still moved
            // forward.
            if (data && data->getTexture2D()) data->getTexture2D()->expedite();
        }
        updateBar();
        return;
    }
    // The wait is a fixed number of frames and does not check the decode queue, so pictures may
    // still be pending when the scene moves on. With a limit of 3, two frames would return here
    // and the third would go on.
    if (++framesWaited < kDecodeFrames) return;
    // Flag and timer are both settled before the script runs, so no later step can start the move
    // twice.
    movedOn = true;
    unschedule("loadingStep");
    XDFModule::package("r3");
    XDFModule::runScript("move.lua");
}

void LoadingScene::updateBar() {
    // Before the scripts run, frame 1 gives a share of 0.05 and a width of 15, frame 2 gives 0.10
    // and 30.
    if (!bar) return;
    // Before the scripts the bar pulses; afterwards it shows the share of pictures decoded.
    float share = 0.05f * float(frames % 8);
    if (scriptsRun) {
        const size_t left = plat::ImageLoader::getInstance().pending();
        // The highest count seen serves as the total, since pictures may still be queued after the
        // first look. With a peak of 40 and 10 left the share is 0.75, a width of 225; with
        // nothing ever queued the bar is full.
        mostPending = std::max(mostPending, left);
        share = mostPending ? 1.0f - float(left) / float(mostPending) : 1.0f;
    }
    bar->changeWidth(kBarWidth * std::clamp(share, 0.0f, 1.0f));
}
