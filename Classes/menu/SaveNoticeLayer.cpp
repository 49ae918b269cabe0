/*
 * Turns a pending notice of the event store into a pop-up over a given scene. showIfDue takes the
 * notice, has init choose the wording for it, and puts the layer on a new stack of its own in that
 * scene. onEnter then lays out dimming, panel and texts around the centre, and the first touch
 * closes the layer.
 */
#include "menu/SaveNoticeLayer.h"

#include "plat/Label.h"
#include "plat/LayerColor.h"
#include "plat/Log.h"
#include "plat/Sprite.h"
#include "ui/VkUILayerManager.h"

#include <filesystem>

namespace {
// Above the menus and the tutorials, so that nothing covers the notice.
constexpr int kNoticeZ = 10000;
const plat::Color3B kGold{255, 214, 110};
} // namespace

SaveNoticeLayer* SaveNoticeLayer::showIfDue(plat::Node* scene) {
    VkEventSaver* store = VkEventSaver::getInstance();
    const VkEventSaver::Notice notice = store->takeNotice();
    if (!scene || notice == VkEventSaver::Notice::None) return nullptr;
    SaveNoticeLayer* layer = create(notice, store->getKeptAsidePath());
    if (!layer) return nullptr;
    VkUILayerManager* stack = VkUILayerManager::create();
    scene->addChild(stack, kNoticeZ);
    stack->pushLayer(layer);
    plat::log("SaveNoticeLayer ~~ %s", layer->getTitle().c_str());
    return layer;
}

bool SaveNoticeLayer::init(VkEventSaver::Notice notice, const std::string& keptAs) {
    if (!VkUILayer::init()) return false;
    if (notice == VkEventSaver::Notice::KeptAside) {
        title = "Your save could not be read";
        // Only the file name is shown, without its folders, to keep the line short enough for the
        // panel.
        text = "It is kept as " + std::filesystem::path(keptAs).filename().string() +
               "\nand a new save has been started.";
    } else {
        // Any notice other than KeptAside gets this wording; showIfDue has already returned for
        // None.
        title = "Progress cannot be saved";
        text = "The save folder cannot be written.\nWhat you earn lasts until you quit.";
    }
    return true;
}

void SaveNoticeLayer::onEnter() {
    VkPopUpLayer::onEnter();
    // The screen below is dimmed so that the notice reads on its own.
    plat::LayerColor* dim = plat::LayerColor::create(plat::Color4B{10, 6, 24, 160});
    // Positions here count from the centre of the screen, so the dimming is moved back by half a
    // canvas on both axes to cover all of it.
    dim->setPosition(-plat::kCanvasWidth / 2, -plat::kCanvasHeight / 2);
    addChild(dim);
    // Without the picture the texts still appear on the dimmed screen.
    if (plat::Sprite* panel = plat::Sprite::create("r26/kuang.png")) {
        panel->setScaleY(1.45f);
        addChild(panel);
    }
    plat::Label* heading = plat::Label::create(title, "Arial", 24);
    heading->setColor(kGold);
    heading->setPosition(0, 58);
    addChild(heading);
    plat::Label* body = plat::Label::create(text, "Arial", 19);
    body->setHorizontalAlignment(plat::Label::Alignment::Center);
    body->setPosition(0, 6);
    addChild(body);
    plat::Label* hint = plat::Label::create("Tap to continue", "Arial", 15);
    hint->setOpacity(190);
    hint->setPosition(0, -58);
    addChild(hint);
}

bool SaveNoticeLayer::doTouchBegan(plat::Touch*, plat::Event*) {
    close();
    return true;
}
