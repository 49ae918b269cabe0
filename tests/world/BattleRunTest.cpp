// Whole battles on the real content and tables, in a battle scene with its map, battle layer and HUD, the
// witch steered by a small dodging pilot. The first test must get through the first stage, its dark
// interlude and into the second stage, meeting every ordinary kind and destroying a boss; the pictures it
// takes on the way are written to the build folder. The disabled runs are the play-tests used to tune the
// tables: they print how far a careful and a careless pilot get.

#include "LogCapture.h"
#include "OffscreenGL.h"
#include "ScratchDir.h"

#include "app/GameScene.h"
#include "app/script/GameScriptBindings.h"
#include "base/Global.h"
#include "base/VkValue.h"
#include "battle/BattleLayer.h"
#include "battle/EnemyCreater.h"
#include "battle/MapLayer.h"
#include "enemy/BigAngle.h"
#include "enemy/EnemyObj.h"
#include "engine/xdf/XDFModule.h"
#include "player/PlayerPlane.h"
#include "save/VkEventSaver.h"
#include "weapon/ShotNode.h"

#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Steers the witch each frame: it looks ahead over the enemy shots (moving as they moved last frame) for the
// reachable spot that stays clear longest, preferring spots below the enemy it is fighting. A slow pilot
// sees the shots as they were `delay` frames ago.
class Pilot {
public:
    Pilot(float speed, int horizon, float margin, int delay = 0)
        : speed_(speed), horizon_(horizon), margin_(margin), delay_(delay) {}

    void step(BattleLayer* battle) {
        PlayerPlane* player = battle->getPlayer();
        if (!player || player->isDying()) return;
        std::vector<Shot> shots;
        std::map<const ShotNode*, plat::Vec2> seen;
        for (const auto& shot : battle->getEnemyShotList()) {
            if (shot->getIsDead()) continue;
            const plat::Rect r = shot->getCollisionRect();
            const plat::Vec2 p = shot->getPosition();
            auto last = lastPos_.find(shot.get());
            const plat::Vec2 v = last != lastPos_.end() ? p - last->second : plat::Vec2(0, -4);
            shots.push_back({r, v});
            seen[shot.get()] = p;
        }
        lastPos_ = std::move(seen);
        seenShots_.push_back(shots);
        if (int(seenShots_.size()) > delay_ + 1) seenShots_.erase(seenShots_.begin());
        shots = seenShots_.front();

        const plat::Vec2 at = player->getPosition();
        const plat::Rect box = player->getHitRect();
        const float aimX = aimAt(battle, at.x);
        plat::Vec2 best = at;
        float bestScore = -1e30f;
        for (float y = 60; y <= 300; y += 30) {
            for (float x = 20; x <= 460; x += 20) {
                const plat::Vec2 c(x, y);
                const float clear = float(clearFrames(shots, box, at, c));
                const float score = clear * 1000 - std::fabs(x - aimX) * 2 - std::fabs(y - 110) * 0.5f -
                                    (c - at).length() * 0.2f;
                if (score > bestScore) {
                    bestScore = score;
                    best = c;
                }
            }
        }
        const plat::Vec2 d = best - at;
        const float length = d.length();
        const plat::Vec2 next = length <= speed_ ? best : at + d * (speed_ / length);
        player->setPosition(next);
    }

private:
    struct Shot {
        plat::Rect rect;
        plat::Vec2 velocity;
    };

    // The x of the living enemy nearest above the witch, or her own x when there is none on screen.
    static float aimAt(BattleLayer* battle, float x) {
        float best = x, distance = 1e9f;
        for (const auto& enemy : battle->getEnemyList()) {
            if (enemy->getIsDead() || enemy->getPositionY() > plat::kCanvasHeight) continue;
            const float d = std::fabs(enemy->getPositionX() - x);
            if (d < distance) {
                distance = d;
                best = enemy->getPositionX();
            }
        }
        return best;
    }

    // Frames until a shot would touch the witch on her way from `from` to `to` (the horizon when none does).
    int clearFrames(const std::vector<Shot>& shots, const plat::Rect& box, const plat::Vec2& from,
                    const plat::Vec2& to) const {
        const plat::Vec2 d = to - from;
        const float length = d.length();
        for (int t = 0; t <= horizon_; ++t) {
            const float travelled = std::min(length, speed_ * float(t));
            const plat::Vec2 p = length > 0 ? from + d * (travelled / length) : from;
            const plat::Rect r(box.origin.x + p.x - from.x - margin_, box.origin.y + p.y - from.y - margin_,
                               box.size.width + 2 * margin_, box.size.height + 2 * margin_);
            for (const Shot& s : shots) {
                const plat::Rect moved(s.rect.origin.x + s.velocity.x * float(t),
                                       s.rect.origin.y + s.velocity.y * float(t), s.rect.size.width,
                                       s.rect.size.height);
                if (r.intersectsRect(moved)) return t;
            }
        }
        return horizon_;
    }

    float speed_;
    int horizon_;
    float margin_;
    int delay_;
    std::map<const ShotNode*, plat::Vec2> lastPos_;
    std::vector<std::vector<Shot>> seenShots_;
};

struct RunReport {
    int frames = 0;
    int wave = 0;
    bool died = false;
    int darkPhases = 0;
    int maxLevel = 0;
    std::set<int> kindsSeen;
    std::vector<std::pair<int, int>> bossesKilled; // (type, wave)
    std::vector<std::pair<int, int>> waveStarts;   // (wave, frame)
    std::vector<int> onScreenAtEnd;                // enemy kinds present when the pilot was hit
};

class BattleRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gl_ = std::make_unique<OffscreenGL>(480, 857, "world");
        if (!gl_->ready() || !gl_->installBackend())
            plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
        else
            pictures_ = true;
        saves_ = std::make_unique<ScratchDir>("world_battle");
        plat::FileUtils::getInstance().setContentRoot(std::string(BROOM_BINARY_DIR) + "/content");
        plat::FileUtils::getInstance().setWritablePath(saves_->path().string());
        LogCapture quiet(LogCapture::Stderr::Silence);
        GameScriptBindings::open();
        XDFModule::package("r2");
        XDFModule::runScript("lib.lua");
        XDFModule::runScript("load_menu.lua");
    }
    static void TearDownTestSuite() {
        plat::Director::getInstance().end();
        gl_.reset();
    }

    // Plays one battle of the normal table until the pilot is hit, wave `lastWave` begins or `frames` have
    // passed. `shots` names the pictures to take (none when empty).
    RunReport play(Pilot& pilot, int frames, int lastWave, bool protectedWitch, long seed,
                   const std::string& shots = "") {
        LogCapture quiet(LogCapture::Stderr::Silence);
        srand48(seed);
        Global::instance()->resetDatas();
        VkEventSaver* store = VkEventSaver::getInstance();
        store->setEventValue(40002, 1); // the battle tutorial has been shown
        store->setEventValue(7101, 0);
        store->setEventValue(7102, 0);
        store->save();
        plat::Director& director = plat::Director::getInstance();
        director.runWithScene(GameScene::create());
        RunReport report;
        std::vector<plat::RefPtr<EnemyObj>> bosses;
        std::set<std::string> taken;
        int bossSeenAt = -1, darkSeenAt = -1, waveSeenAt = -1, shapeSeenAt = -1;
        int lastState = 0;
        for (int f = 0; f < frames; ++f) {
            director.mainLoop(1.0f / 60);
            report.frames = f + 1;
            BattleLayer* battle = BattleLayer::getRunning();
            GameScene* scene = GameScene::running();
            if (!battle || !scene) break;
            if (protectedWitch) store->setEventValue(119, 119);
            PlayerPlane* player = battle->getPlayer();
            if (player && player->isDying()) {
                report.died = true;
                for (const auto& enemy : battle->getEnemyList())
                    report.onScreenAtEnd.push_back(enemy->getEnemyType());
                break;
            }
            if (player) report.maxLevel = std::max(report.maxLevel, player->getLevel());
            const int wave = battle->getEnemyCreater()->getLevelManager().getWaveNumber();
            if (wave != report.wave) report.waveStarts.push_back({wave, f});
            report.wave = wave;
            if (wave >= lastWave) break;
            for (const auto& enemy : battle->getEnemyList()) {
                report.kindsSeen.insert(enemy->getEnemyType());
                if (enemy->getEnemyType() >= 5 &&
                    std::find_if(bosses.begin(), bosses.end(),
                                 [&](const auto& b) { return b.get() == enemy.get(); }) == bosses.end())
                    bosses.push_back(enemy);
            }
            for (auto it = bosses.begin(); it != bosses.end();) {
                if ((*it)->getIsDead()) {
                    report.bossesKilled.push_back({(*it)->getEnemyType(), wave});
                    it = bosses.erase(it);
                } else {
                    ++it;
                }
            }
            MapLayer* map = scene->getMapLayer();
            if (map->getState() == MapLayer::kFlashIn && lastState == MapLayer::kNormal) ++report.darkPhases;
            lastState = map->getState();
            pilot.step(battle);

            if (shots.empty() || !pictures_) continue;
            // A wave of the second half of stage 1 once it has come down, the first boss a while after it
            // arrived, the flash half up, and the dark stretch with its coins.
            if (waveSeenAt < 0 && wave == 6) waveSeenAt = f;
            if (waveSeenAt >= 0 && f == waveSeenAt + 150) take(shots + "-wave", taken);
            // The sixth wave of every stage, so that a long run shows a battle on each map.
            if (wave % 9 == 6 && !report.waveStarts.empty() && report.waveStarts.back().first == wave &&
                f == report.waveStarts.back().second + 150)
                take(shots + "-stage" + std::to_string(wave / 9 + 1), taken);
            if (bossSeenAt < 0 && !bosses.empty() && bosses[0]->getIsArrived()) bossSeenAt = f;
            if (bossSeenAt >= 0 && f == bossSeenAt + 240) take(shots + "-boss", taken);
            if (map->getState() == MapLayer::kFlashIn && map->getFlashAlpha() >= 150)
                take(shots + "-flash", taken);
            if (darkSeenAt < 0 && map->getState() == MapLayer::kDark) darkSeenAt = f;
            if (darkSeenAt >= 0 && f == darkSeenAt + 120) take(shots + "-dark", taken);
            for (const auto& boss : bosses)
                if (auto* angel = dynamic_cast<BigAngle*>(boss.get());
                    angel && angel->getPhase() >= 1 && shapeSeenAt < 0)
                    shapeSeenAt = f;
            if (shapeSeenAt >= 0 && f == shapeSeenAt + 90) take(shots + "-shape", taken);
        }
        director.end();
        store->setEventValue(119, 0);
        return report;
    }

    static void take(const std::string& name, std::set<std::string>& taken) {
        if (!taken.insert(name).second) return;
        plat::saveCanvasPng(std::string(BROOM_BINARY_DIR) + "/tests/world/" + name + ".png");
    }

    static void print(const char* who, const RunReport& r) {
        std::printf("%s: %d frames (%.0f s), wave %d, %s, %d dark phases, weapon level %d, kinds", who,
                    r.frames, r.frames / 60.0, r.wave, r.died ? "hit" : "alive", r.darkPhases, r.maxLevel);
        for (int k : r.kindsSeen)
            std::printf(" %d", k);
        std::printf(", bosses killed");
        for (const auto& b : r.bossesKilled)
            std::printf(" %d@%d", b.first, b.second);
        if (r.died) {
            std::printf(", hit among");
            for (int k : r.onScreenAtEnd)
                std::printf(" %d", k);
        }
        std::printf("\n  wave starts:");
        for (size_t i = 1; i < r.waveStarts.size(); ++i)
            std::printf(" %d:%ds", r.waveStarts[i].first,
                        (r.waveStarts[i].second - r.waveStarts[i - 1].second) / 60);
        std::printf("\n");
    }

    static std::unique_ptr<OffscreenGL> gl_;
    static std::unique_ptr<ScratchDir> saves_;
    static bool pictures_;
};

std::unique_ptr<OffscreenGL> BattleRun::gl_;
std::unique_ptr<ScratchDir> BattleRun::saves_;
bool BattleRun::pictures_ = false;

TEST_F(BattleRun, FirstStageItsInterludeAndTheSecondStage) {
    Pilot pilot(10, 30, 6);
    const RunReport r = play(pilot, 60 * 60 * 6, 12, true, 1234, "battle");
    print("protected pilot", r);
    // Stage 2 begins at wave 11, after the first dark phase.
    EXPECT_GE(r.wave, 12);
    EXPECT_GE(r.darkPhases, 1);
    for (int kind = 0; kind <= 4; ++kind)
        EXPECT_TRUE(r.kindsSeen.count(kind)) << "kind " << kind;
    ASSERT_FALSE(r.bossesKilled.empty());
    EXPECT_EQ(r.bossesKilled[0].first, 5);
    EXPECT_EQ(r.bossesKilled[0].second, 9);
}

// The angel's fight past wave 49, where it changes its shape, with pictures (about a minute).
TEST_F(BattleRun, DISABLED_LateAngel) {
    Pilot pilot(10, 30, 6);
    const RunReport r = play(pilot, 60 * 60 * 20, 56, true, 1234, "late");
    print("protected pilot", r);
}

// BROOM_PLAY_MINUTES bounds each run (20 by default); BROOM_PILOTS lists pilots as
// "speed:horizon:margin:delay" separated by commas (by default a skilled, a medium and a novice one).
TEST_F(BattleRun, DISABLED_PlayTests) {
    const char* minutesText = std::getenv("BROOM_PLAY_MINUTES");
    const int minutes = minutesText ? std::atoi(minutesText) : 20;
    const char* pilotsText = std::getenv("BROOM_PILOTS");
    std::string pilots = pilotsText ? pilotsText : "9:40:8:4,7:25:4:8,5:20:3:10";
    for (long seed : {11L, 22L, 33L, 44L, 55L}) {
        size_t start = 0;
        while (start < pilots.size()) {
            const size_t end = std::min(pilots.find(',', start), pilots.size());
            const std::string pilotText = pilots.substr(start, end - start);
            start = end + 1;
            float speed = 0, margin = 0;
            int horizon = 0, delay = 0;
            if (std::sscanf(pilotText.c_str(), "%f:%d:%f:%d", &speed, &horizon, &margin, &delay) != 4)
                continue;
            Pilot pilot(speed, horizon, margin, delay);
            print(pilotText.c_str(), play(pilot, 60 * 60 * minutes, 1000, false, seed));
        }
    }
}

} // namespace
