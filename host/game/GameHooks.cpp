/*
 * Answers the host's questions about the running game by reading its scene graph afresh on each
 * call, so nothing is cached between calls. Points are handed out in canvas coordinates, and an
 * empty optional means there is nothing to press or grab at the moment. Battle queries go through
 * one check for a HUD that takes input, while menu queries fall back on the keyboard focus.
 * `padGame` bundles these functions into the table the virtual pad calls.
 */
#include "GameHooks.h"

#include "app/GameScene.h"
#include "app/LoadingScene.h"
#include "app/StartScene.h"
#include "app/StateHash.h"
#include "battle/BattleLayer.h"
#include "menu/Backdrop.h"
#include "menu/UILayer.h"
#include "plat/Director.h"
#include "plat/Scene.h"
#include "player/PlayerPlane.h"
#include "ui/VkFocus.h"

namespace GameHooks {

namespace {

// The HUD of a battle that takes input now: entered, not paused and no lesson holding it.
UILayer* liveHud() {
    GameScene* scene = GameScene::running();
    if (!scene || !scene->getIsEntered() || scene->getIsPaused() || scene->getIsLessonFreeze())
        return nullptr;
    UILayer* hud = scene->getUILayer();
    return hud && !hud->isMenuOpen() ? hud : nullptr;
}

// Converts only the origin and keeps the size, so the result holds only while the node is drawn
// unscaled and unrotated on the canvas.
plat::Rect canvasRect(const plat::Node* node, const plat::Rect& rect) {
    const plat::Vec2 origin = node->convertToWorldSpace(rect.origin);
    return plat::Rect(origin.x, origin.y, rect.size.width, rect.size.height);
}

// The tutorial backdrop in the scene that takes touches now, if any.
const Backdrop* waitingBackdrop(const plat::Node* node) {
    // Depth first in child order: a hidden node rules out its whole subtree, while a backdrop that
    // takes no touches is still searched for one inside it.
    for (const plat::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (const auto* backdrop = dynamic_cast<const Backdrop*>(child)) {
            const bool takes = !dynamic_cast<const BackdropBattle*>(backdrop) || backdrop->getTeacherEnent();
            if (takes) return backdrop;
        }
        if (const Backdrop* inner = waitingBackdrop(child)) return inner;
    }
    return nullptr;
}

} // namespace

std::optional<plat::Vec2> pressPoint() {
    const plat::Scene* scene = plat::Director::getInstance().getRunningScene();
    if (const Backdrop* backdrop = scene ? waitingBackdrop(scene) : nullptr) {
        const TeacherLight& light = backdrop->getLight();
        const plat::Vec2 centre(light.origin.x + light.width * 0.5f, light.origin.y + light.height * 0.5f);
        // If the middle of the light's box does not count as lit, the press goes to the focused
        // button instead.
        if (backdrop->isInLight(centre)) return centre;
    }
    return VkFocus::pressPoint();
}

std::optional<plat::Vec2> resumePoint() {
    GameScene* scene = GameScene::running();
    if (!scene || !scene->getIsPaused() || !scene->getGameMenuLayer()) return std::nullopt;
    // The pause menu's back button is its resume button.
    return VkFocus::backPoint();
}

std::optional<plat::Vec2> grabPoint() {
    UILayer* hud = liveHud();
    BattleLayer* battle = BattleLayer::getRunning();
    PlayerPlane* player = battle ? battle->getPlayer() : nullptr;
    if (!hud || !player || player->isDying()) return std::nullopt;
    const plat::Vec2 at = battle->convertToWorldSpace(player->getPosition());
    // The battle picks the witch up within 50 units beside her, 80 below and 60 above.
    const plat::Vec2 tries[] = {at, at + plat::Vec2(0, 55), at + plat::Vec2(0, -75), at + plat::Vec2(45, 0),
                                at + plat::Vec2(-45, 0)};
    // The first point clear of all three buttons wins, her own position before the nudges. Each
    // nudge stays 5 units inside the grab limits, such as 55 of the 60 above.
    for (const plat::Vec2& p : tries) {
        bool onButton = false;
        for (const plat::Rect* r : {&hud->getPauseRect(), &hud->getBombRect(), &hud->getShieldRect()})
            onButton = onButton || canvasRect(hud, *r).containsPoint(p);
        if (!onButton) return p;
    }
    // With all five points covered, her own position is still returned, so she can be grabbed even
    // there.
    return at;
}

std::optional<plat::Vec2> buttonPoint(PadAction action) {
    UILayer* hud = liveHud();
    if (!hud) return std::nullopt;
    const plat::Rect& r = action == PadAction::Bomb     ? hud->getBombRect()
                          : action == PadAction::Shield ? hud->getShieldRect()
                                                        : hud->getPauseRect();
    if (r.size.width <= 0 || r.size.height <= 0) return std::nullopt;
    const plat::Rect c = canvasRect(hud, r);
    return plat::Vec2(c.getMidX(), c.getMidY());
}

VirtualPad::Game padGame() {
    // Matched by position: `grabPoint`, `pressPoint` and `resumePoint` share a signature, so
    // swapping them would still compile.
    return {grabPoint,          buttonPoint, VkFocus::move, pressPoint,
            VkFocus::backPoint, resumePoint, VkFocus::hide};
}

std::string stateHash() {
    return StateHash::computeHex();
}

bool menuShown() {
    return dynamic_cast<StartScene*>(plat::Director::getInstance().getRunningScene()) != nullptr;
}

bool loading() {
    return dynamic_cast<LoadingScene*>(plat::Director::getInstance().getRunningScene()) != nullptr;
}

} // namespace GameHooks
