#include "AutoPlayer.h"

#include "GameHooks.h"

#include "app/GameScene.h"
#include "battle/BattleLayer.h"
#include "enemy/EnemyObj.h"
#include "menu/DengLuJiangLi.h"
#include "menu/GameMenuLayer.h"
#include "menu/HighScoreLayer.h"
#include "menu/MainMenuLayer.h"
#include "menu/PrepareLayer.h"
#include "menu/TeacherBattle.h"
#include "menu/UILayer.h"
#include "menu/XinShouYinDaoLayer.h"
#include "player/PlayerPlane.h"
#include "ui/VkSpxButton.h"
#include "weapon/ShotNode.h"

#include "engine/spritex/VkSpriteX.h"
#include "plat/Director.h"
#include "plat/Label.h"
#include "plat/Log.h"
#include "plat/Menu.h"
#include "plat/Scene.h"

#include <cmath>
#include <cstdlib>

namespace {

bool visibleUpToRoot(const plat::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// The first node of type T in the tree below `root` (children in drawing order, depth first), running and
// shown; the last one found when `last` is set (the one drawn on top).
template <class T> T* findNode(plat::Node* root, bool last = false) {
    T* found = nullptr;
    for (plat::Node* child : root->getChildren()) {
        if (auto* hit = dynamic_cast<T*>(child); hit && child->isRunning() && visibleUpToRoot(child)) {
            if (!last) return hit;
            found = hit;
        }
        if (T* below = findNode<T>(child, last)) {
            if (!last) return below;
            found = below;
        }
    }
    return found;
}

bool onCanvas(const plat::Vec2& p) {
    return p.x >= 0 && p.x <= plat::kCanvasWidth && p.y >= 0 && p.y <= plat::kCanvasHeight;
}

} // namespace

void AutoPlayer::tapAt(const plat::Vec2& point, std::vector<TouchInput>& out) {
    tapHeld_ = true;
    tapPoint_ = point;
    tapWait_ = kTapPause;
    out.push_back({kTapTouchId, TouchPhase::Down, point});
}

bool AutoPlayer::tapButton(const plat::Node* button, std::vector<TouchInput>& out) {
    const auto* spx = dynamic_cast<const VkSpxButton*>(button);
    if (!spx || !spx->getIsEnable() || !visibleUpToRoot(spx) || !spx->getSprite()) return false;
    plat::Rect rect;
    if (!spx->getSprite()->getCollision(0, rect) && !spx->getSprite()->getFrameBounds(rect)) return false;
    const plat::Vec2 centre = spx->convertToWorldSpace(plat::Vec2(rect.getMidX(), rect.getMidY()));
    if (!onCanvas(centre)) return false;
    tapAt(centre, out);
    return true;
}

void AutoPlayer::releaseSteering(std::vector<TouchInput>& out) {
    if (!steering_) return;
    steering_ = false;
    out.push_back({kSteerTouchId, TouchPhase::Up, steerPoint_});
}

bool AutoPlayer::playTutorial(plat::Node* scene, std::vector<TouchInput>& out) {
    XinShouYinDaoLayer* lesson = findNode<XinShouYinDaoLayer>(scene, true);
    if (!lesson) return false;
    // The hand points at what the lesson wants touched; the arrow asks for a tap anywhere.
    if (plat::Node* hand = lesson->getHand(); hand && hand->isVisible()) {
        const plat::Vec2 at = hand->getParent()->convertToWorldSpace(hand->getPosition());
        if (onCanvas(at)) {
            tapAt(at, out);
            return true;
        }
    }
    if (plat::Node* arrow = lesson->getArrow(); arrow && visibleUpToRoot(arrow)) {
        tapAt(arrow->getParent()->convertToWorldSpace(arrow->getPosition()), out);
        return true;
    }
    return false;
}

bool AutoPlayer::playMenus(plat::Node* scene, std::vector<TouchInput>& out) {
    if (HighScoreLayer* results = findNode<HighScoreLayer>(scene)) {
        noteResults(results);
        // Once the buttons have slid in and the counters run, play again.
        return results->getState() >= HighScoreLayer::kStateCounting &&
               tapButton(results->getPlayAgainButton(), out);
    }
    if (DengLuJiangLi* reward = findNode<DengLuJiangLi>(scene)) {
        plat::Menu* menu = reward->getClaimMenu();
        if (menu && visibleUpToRoot(menu) && !reward->getIsShieldEvent()) {
            for (plat::Node* child : menu->getChildren()) {
                const auto* item = dynamic_cast<const plat::MenuItem*>(child);
                if (!item || !item->isEnabled() || !item->isVisible()) continue;
                const plat::Rect r = item->rect();
                const plat::Vec2 at = menu->convertToWorldSpace(plat::Vec2(r.getMidX(), r.getMidY()));
                if (!onCanvas(at)) continue;
                tapAt(at, out);
                return true;
            }
        }
    }
    if (PrepareLayer* prepare = findNode<PrepareLayer>(scene)) {
        // Extras in order while the gold left pays for them, then start.
        const int gold = PrepareLayer::getGoldBalance() - prepare->getCost();
        for (int i = 0; i < PrepareLayer::kExtraCount; ++i) {
            if (prepare->getIsChosen(i) || PrepareLayer::kPrices[size_t(i)] > gold) continue;
            if (tapButton(prepare->getButton(PrepareLayer::kFirstExtraId + i), out)) return true;
        }
        return tapButton(prepare->getButton(PrepareLayer::kStartId), out);
    }
    if (MainMenuLayer* menu = findNode<MainMenuLayer>(scene))
        return tapButton(menu->getButton(MainMenuLayer::kStartId), out);
    return false;
}

void AutoPlayer::noteResults(plat::Node* node) {
    auto* results = static_cast<HighScoreLayer*>(node);
    if (!inRun_ || !results->getIsStored()) return;
    inRun_ = false;
    ++runs_;
    plat::log("autoplay: run %d score=%d coins=%d floor=%d frames=%d", runs_, results->getRunScore(),
              results->getRunCoins(), floor_, step_ - runStart_);
}

void AutoPlayer::steer(std::vector<TouchInput>& out) {
    BattleLayer* battle = BattleLayer::getRunning();
    PlayerPlane* player = battle ? battle->getPlayer() : nullptr;
    const std::optional<plat::Vec2> grab = GameHooks::grabPoint();
    if (!player || !grab) {
        if (steering_) {
            steering_ = false;
            out.push_back({kSteerTouchId, TouchPhase::Cancel, steerPoint_});
        }
        return;
    }
    if (!steering_) {
        steering_ = true;
        steerPoint_ = *grab;
        out.push_back({kSteerTouchId, TouchPhase::Down, steerPoint_});
        return;
    }
    const plat::Vec2 me = player->getPosition();
    // Under the lowest enemy on screen, kept low on the canvas.
    plat::Vec2 target(plat::kCanvasWidth / 2, 150);
    float lowest = plat::kCanvasHeight;
    for (const auto& enemy : battle->getEnemyList()) {
        if (!enemy || enemy->getIsDead()) continue;
        const plat::Vec2 p = enemy->getPosition();
        if (p.y < lowest && p.y < plat::kCanvasHeight - 20 && p.y > me.y) {
            lowest = p.y;
            target.x = p.x;
        }
    }
    // The battle lesson asks for a flight to the left, then to the right.
    if (TeacherBattle* lesson = findNode<TeacherBattle>(battle->getParent())) {
        if (lesson->getStep() == 4) target.x = TeacherBattle::kLeftMark - 60;
        if (lesson->getStep() == 6) target.x = TeacherBattle::kRightMark + 80;
    }
    plat::Vec2 move = target - me;
    float nearest = 1e9f;
    if (step_ - runStart_ < kAlertSteps) {
        // Away from the shots near her, the nearer the harder.
        for (const auto& shot : battle->getEnemyShotList()) {
            if (!shot || shot->getIsDead()) continue;
            const plat::Vec2 away = me - shot->getPosition();
            const float distance = away.length();
            nearest = std::min(nearest, distance);
            if (distance < 110 && distance > 0.01f) move = move + away * (9000.0f / (distance * distance));
        }
    } else {
        // Tired, she drifts into the nearest shot.
        float best = 1e9f;
        for (const auto& shot : battle->getEnemyShotList()) {
            if (!shot || shot->getIsDead()) continue;
            const float distance = (shot->getPosition() - me).length();
            if (distance < best) {
                best = distance;
                move = shot->getPosition() - me;
            }
        }
    }
    const float length = move.length();
    if (length > kStepDistance) move = move * (kStepDistance / length);
    // A press that something else took (a lesson's backdrop, a button) drags nothing: lift and press again.
    stuckSteps_ = me == lastWitch_ && length > 1.0f ? stuckSteps_ + 1 : 0;
    lastWitch_ = me;
    if (stuckSteps_ > kStuckLimit) {
        stuckSteps_ = 0;
        releaseSteering(out);
        return;
    }
    steerPoint_ = steerPoint_ + move;
    out.push_back({kSteerTouchId, TouchPhase::Move, steerPoint_});
    if (tapHeld_ || tapWait_ > 0) return;
    const bool alert = step_ - runStart_ < kAlertSteps;
    if (!alert) {
        // Tired, she presses the shield button over and over until her stock is gone.
        if (battle->getBaoHuZhaoNum() <= 0) return;
        if (const std::optional<plat::Vec2> shield = GameHooks::buttonPoint(PadAction::Shield))
            tapAt(*shield, out);
        return;
    }
    // A shot about to hit: shield first, bomb when there is no shield to spend.
    if (skillWait_ > 0 || nearest > 28) return;
    const bool shield = battle->getBaoHuZhaoNum() > 0 && !player->isProtected();
    const std::optional<plat::Vec2> button =
        GameHooks::buttonPoint(shield ? PadAction::Shield : PadAction::Bomb);
    if (!button || (!shield && battle->getBiShaNum() <= 0)) return;
    skillWait_ = 120;
    tapAt(*button, out);
}

void AutoPlayer::playBattle(GameScene* scene, std::vector<TouchInput>& out) {
    if (!inRun_) {
        inRun_ = true;
        runStart_ = step_;
    }
    if (UILayer* hud = scene->getUILayer(); hud && hud->getFloorLabel())
        floor_ = std::atoi(hud->getFloorLabel()->getString().c_str());
    const bool free = tapWait_ == 0 && !tapHeld_;
    if (scene->getIsPaused()) {
        releaseSteering(out);
        if (GameMenuLayer* menu = scene->getGameMenuLayer();
            menu && free && menu->getState() == GameMenuLayer::kStateOpen)
            tapButton(menu->getResumeButton(), out);
        return;
    }
    if (free && playTutorial(scene, out)) return;
    steer(out);
}

void AutoPlayer::step(int stepNumber, std::vector<TouchInput>& out) {
    step_ = stepNumber;
    if (skillWait_ > 0) --skillWait_;
    if (tapHeld_) {
        tapHeld_ = false;
        out.push_back({kTapTouchId, TouchPhase::Up, tapPoint_});
    } else if (tapWait_ > 0) {
        --tapWait_;
    }
    plat::Scene* scene = plat::Director::getInstance().getRunningScene();
    if (!scene) return;
    if (GameScene* battle = GameScene::running(); battle && battle->getIsEntered()) {
        playBattle(battle, out);
        return;
    }
    releaseSteering(out);
    if (tapHeld_ || tapWait_ > 0) return;
    if (!playTutorial(scene, out)) playMenus(scene, out);
}
