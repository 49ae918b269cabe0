#include "AutoPlayer.h"

#include "GameHooks.h"

#include "app/GameScene.h"
#include "base/Global.h"
#include "battle/BattleLayer.h"
#include "enemy/BigAngle.h"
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

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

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

constexpr int kStepsPerMinute = 60 * 60;
constexpr int kFirstBossType = 5;
// Where the witch waits under her target, and the part of the canvas she keeps to.
constexpr float kHomeHeight = 150;
constexpr float kSideMargin = 25, kBottomMargin = 40, kTopLimit = 520;
// Half the witch's hit box, and the steps between two looks along a planned path.
constexpr float kWitchReach = 6;
constexpr int kLookStep = 2;
// Steps a move is planned to last before the finger stops.
constexpr int kCommitSteps = 10;
// Shots nearer than this count toward a crowd; a boss this far to the side is still in reach of her guns.
constexpr float kCrowdRadius = 120;
constexpr float kBossReach = 90;
// Steps between two bombs: the laser pours for 4.2 s.
constexpr int kBombPause = 5 * 60;

bool onCanvas(const plat::Vec2& p) {
    return p.x >= 0 && p.x <= plat::kCanvasWidth && p.y >= 0 && p.y <= plat::kCanvasHeight;
}

} // namespace

// Reaction about 400, 250 and 150 ms.
const AutoPlayer::Skill AutoPlayer::kNovice{"novice", 24, 14, 120, 4.0f, 3, 0, false};
const AutoPlayer::Skill AutoPlayer::kAverage{"average", 15, 30, 180, 7.0f, 5, 0, true};
const AutoPlayer::Skill AutoPlayer::kExpert{"expert", 9, 60, 320, 12.0f, 8, 10, true};

const AutoPlayer::Skill* AutoPlayer::skillNamed(const std::string& name) {
    for (const Skill* skill : {&kNovice, &kAverage, &kExpert})
        if (name == skill->name) return skill;
    return nullptr;
}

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
    bosses_.clear();
    ++runs_;
    plat::log("autoplay: run %d skill=%s score=%d coins=%d floor=%d frames=%d bosses=%d peak_bombs=%d "
              "peak_shields=%d",
              runs_, skill_.name, results->getRunScore(), results->getRunCoins(), floor_, step_ - runStart_,
              bossKills_, peakBombs_, peakShields_);
}

void AutoPlayer::look(BattleLayer* battle, const plat::Vec2& me) {
    const size_t capacity = size_t(skill_.reactionSteps) + 1;
    if (seen_.size() != capacity) seen_.resize(capacity);
    size_t slot = seenFirst_;
    if (seenCount_ < capacity)
        slot = (seenFirst_ + seenCount_++) % capacity;
    else
        seenFirst_ = (seenFirst_ + 1) % capacity;
    std::vector<SeenShot>& now = seen_[slot];
    now.clear();
    nextTracks_.clear();
    const auto byNode = [](const std::pair<const ShotNode*, Track>& a,
                           const std::pair<const ShotNode*, Track>& b) {
        return std::less<const ShotNode*>()(a.first, b.first);
    };
    for (const auto& shot : battle->getEnemyShotList()) {
        if (!shot || shot->getIsDead()) continue;
        // The centre of what hits, which need not be the shot's position.
        const plat::Rect r = shot->getCollisionRect();
        const plat::Vec2 p(r.getMidX(), r.getMidY());
        Track track{p, plat::Vec2(), plat::Vec2()};
        const std::pair<const ShotNode*, Track> key{shot.get(), track};
        if (const auto last = std::lower_bound(tracks_.begin(), tracks_.end(), key, byNode);
            last != tracks_.end() && last->first == shot.get()) {
            track.velocity = p - last->second.position;
            // Shots that slow down and turn back (the demon's) show it in their change of speed.
            track.acceleration = track.velocity - last->second.velocity;
        }
        nextTracks_.emplace_back(shot.get(), track);
        if ((p - me).length() > skill_.sightRadius) continue;
        now.push_back({p, track.velocity, track.acceleration, std::max(r.size.width, r.size.height) / 2});
    }
    // A shot listed twice got the same track both times, so either copy may stay.
    std::sort(nextTracks_.begin(), nextTracks_.end(), byNode);
    nextTracks_.erase(std::unique(nextTracks_.begin(), nextTracks_.end(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; }),
                      nextTracks_.end());
    tracks_.swap(nextTracks_);
}

void AutoPlayer::noteBosses(BattleLayer* battle) {
    // Enemies leave the battle only by being killed, so a boss gone from the list since the last step fell.
    std::vector<const EnemyObj*>& now = nextBosses_;
    now.clear();
    for (const auto& enemy : battle->getEnemyList()) {
        if (!enemy || enemy->getEnemyType() < kFirstBossType) continue;
        now.push_back(enemy.get());
        if (const auto* angel = dynamic_cast<const BigAngle*>(enemy.get());
            angel && angel->getPhase() > 0 && !shapeChangeSeen_) {
            shapeChangeSeen_ = true;
            plat::log("autoplay: run %d skill=%s angel changed shape at frame %d", runs_ + 1, skill_.name,
                      step_ - runStart_);
        }
    }
    for (const EnemyObj* boss : bosses_)
        bossKills_ += std::find(now.begin(), now.end(), boss) == now.end();
    bosses_.swap(now);
}

plat::Vec2 AutoPlayer::chooseTarget(BattleLayer* battle, const plat::Vec2& me) const {
    // Under the lowest enemy on screen, kept low on the canvas where shots are seen coming.
    plat::Vec2 target(plat::kCanvasWidth / 2, kHomeHeight);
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
    return target;
}

plat::Vec2 AutoPlayer::dodge(const plat::Vec2& me, const plat::Vec2& target) {
    // Tries the finger's moves (sixteen ways at full and half speed, or none), each held for a moment and
    // then stopped, and takes the one whose path keeps clearest of the shots and ends nearest the target.
    // The shots are those seen a reaction time ago, flown on as they were moving then: a shot fired since,
    // or one that turned, is not known yet.
    const std::vector<SeenShot>& shots = oldestSeen();
    const float late = float(seenCount_ - 1);
    const float speed = skill_.fingerSpeed;
    float bestCost = 1e30f;
    plat::Vec2 best;
    for (int c = 0; c <= 32; ++c) {
        plat::Vec2 move;
        if (c < 32) {
            const float angle = float(c % 16) * 6.2831853f / 16.0f;
            move = plat::Vec2(std::cos(angle), std::sin(angle)) * (c < 16 ? speed : speed / 2);
        }
        auto pathAt = [&](int k) {
            plat::Vec2 at = me + move * float(std::min(k, kCommitSteps));
            at.x = std::clamp(at.x, kSideMargin, plat::kCanvasWidth - kSideMargin);
            at.y = std::clamp(at.y, kBottomMargin, kTopLimit);
            return at;
        };
        float cost = 0;
        for (const SeenShot& shot : shots) {
            // The closest the shot comes to her along the path, and how soon.
            float closest = 1e9f;
            int when = 0;
            for (int k = 0; k <= skill_.foresightSteps; k += kLookStep) {
                const float t = float(k) + late;
                const plat::Vec2 there = shot.position + shot.velocity * t + shot.acceleration * (t * t / 2);
                const float d = (there - pathAt(k)).length();
                if (d < closest) {
                    closest = d;
                    when = k;
                }
            }
            const float room = kWitchReach + shot.reach + skill_.margin;
            if (closest < room)
                cost += (1.0f + (room - closest) / room) * 100.0f / (1.0f + float(when) / 20.0f);
            else if (closest < 2 * room)
                cost += (2 * room - closest) / room * 5.0f;
        }
        const plat::Vec2 end = pathAt(skill_.foresightSteps);
        // Near the target, off the edges where she is cornered, and a little faithful to the last move so
        // that the finger does not tremble.
        const float edge = std::max(0.0f, 70.0f - std::min(end.x, plat::kCanvasWidth - end.x)) +
                           std::max(0.0f, 80.0f - end.y);
        cost += (end - target).length() * 0.02f + edge * 0.1f + (move - lastMove_).length() * 0.05f;
        if (cost < bestCost) {
            bestCost = cost;
            best = move;
        }
    }
    lastMove_ = best;
    return best;
}

bool AutoPlayer::isStuck(const plat::Vec2& me, float moved) {
    // A press that something else took (a lesson's backdrop, a button) drags nothing.
    stuckSteps_ = me == lastWitch_ && moved > 1.0f ? stuckSteps_ + 1 : 0;
    lastWitch_ = me;
    if (stuckSteps_ <= kStuckLimit) return false;
    stuckSteps_ = 0;
    return true;
}

void AutoPlayer::useSkills(BattleLayer* battle, const plat::Vec2& me, std::vector<TouchInput>& out) {
    if (tapHeld_ || tapWait_ > 0 || skillWait_ > 0 || battle->getBiShaNum() <= 0) return;
    // Shields need no press: a hit spends one by itself. A bomb clears the way when the shots crowd in, or
    // pours into a boss above her.
    int close = 0;
    for (const SeenShot& shot : oldestSeen())
        close += (shot.position - me).length() < kCrowdRadius;
    bool boss = false;
    for (const EnemyObj* enemy : bosses_)
        boss = boss || (!enemy->getIsDead() && std::abs(enemy->getPositionX() - me.x) < kBossReach &&
                        enemy->getPositionY() < plat::kCanvasHeight - 60);
    const bool crowded = skill_.bombCrowd > 0 && close >= skill_.bombCrowd;
    if (!crowded && !(skill_.bombsBosses && boss)) return;
    if (const std::optional<plat::Vec2> button = GameHooks::buttonPoint(PadAction::Bomb)) {
        skillWait_ = kBombPause;
        tapAt(*button, out);
    }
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
    // The centre of her hit box, which sits a little above her position.
    const plat::Rect hitBox = player->getHitRect();
    const plat::Vec2 me(hitBox.getMidX(), hitBox.getMidY());
    look(battle, me);
    noteBosses(battle);
    peakBombs_ = std::max(peakBombs_, battle->getBiShaNum());
    peakShields_ = std::max(peakShields_, battle->getBaoHuZhaoNum());
    if (!steering_) {
        steering_ = true;
        steerPoint_ = *grab;
        out.push_back({kSteerTouchId, TouchPhase::Down, steerPoint_});
        return;
    }
    const plat::Vec2 move = dodge(me, chooseTarget(battle, me));
    if (isStuck(me, move.length())) {
        releaseSteering(out);
        return;
    }
    steerPoint_ = steerPoint_ + move;
    out.push_back({kSteerTouchId, TouchPhase::Move, steerPoint_});
    useSkills(battle, me, out);
}

void AutoPlayer::playBattle(GameScene* scene, std::vector<TouchInput>& out) {
    if (!inRun_) {
        inRun_ = true;
        runStart_ = step_;
        bossKills_ = peakBombs_ = peakShields_ = minutesLogged_ = 0;
        shapeChangeSeen_ = false;
        seenFirst_ = seenCount_ = 0;
        tracks_.clear();
    }
    if (step_ - runStart_ >= (minutesLogged_ + 1) * kStepsPerMinute)
        plat::log(
            "autoplay: run %d skill=%s minute=%d score=%d floor=%d bosses=%d peak_bombs=%d peak_shields=%d",
            runs_ + 1, skill_.name, ++minutesLogged_, Global::instance()->getScore(), floor_, bossKills_,
            peakBombs_, peakShields_);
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
