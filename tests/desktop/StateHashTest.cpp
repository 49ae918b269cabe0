// The run's state hash: every part it covers changes it, and putting the part back gives the same hash.

#include "SceneTestSupport.h"

#include "app/GameScene.h"
#include "app/StateHash.h"
#include "base/VkValue.h"
#include "battle/BattleLayer.h"
#include "player/PlayerPlane.h"

#include <functional>

namespace {

class StateHashTest : public SceneTest {};

TEST_F(StateHashTest, EachPartOfTheRunStateChangesTheHash) {
    storeKeys({{40002, 1}});
    run(GameScene::create());
    frames(30);
    // The layer is looked up after thirty frames of the scene; everything below depends on a
    // running battle with a player in it.
    BattleLayer* battle = BattleLayer::getRunning();
    ASSERT_NE(battle, nullptr);
    PlayerPlane* witch = battle->getPlayer();
    ASSERT_NE(witch, nullptr);
    Global* global = Global::instance();
    VkEventSaver* store = VkEventSaver::getInstance();
    // Each undo works from the current value and not from a saved one, so it must reverse its
    // change exactly. The witch moves by 0.5 because a float holds that step exactly: 240 + 0.5 -
    // 0.5 is 240 again, while a step like 0.1 could leave the last bit changed and with it the
    // hash.
    const struct {
        const char* part;
        std::function<void()> change, undo;
    } cases[] = {
        {"score", [&] { global->score += 1; }, [&] { global->score -= 1; }},
        {"map level", [&] { global->setMapLevel(global->getMapLevel() + 1); },
         [&] { global->setMapLevel(global->getMapLevel() - 1); }},
        {"extra bought", [&] { global->setisBuyRelive(!global->getisBuyRelive()); },
         [&] { global->setisBuyRelive(!global->getisBuyRelive()); }},
        {"event value", [&] { store->setEventValue(7001, store->getEventValue(7001) + 5); },
         [&] { store->setEventValue(7001, store->getEventValue(7001) - 5); }},
        {"witch position", [&] { witch->setPositionX(witch->getPositionX() + 0.5f); },
         [&] { witch->setPositionX(witch->getPositionX() - 0.5f); }},
        {"witch hit points", [&] { witch->getHp()->setValue(witch->getHp()->getValue() + 1); },
         [&] { witch->getHp()->setValue(witch->getHp()->getValue() - 1); }},
    };
    // No frame may run from here on, since the moving game would change the hash by itself. The
    // second call shows that computing the hash does not alter it.
    const uint64_t before = StateHash::compute();
    EXPECT_EQ(StateHash::compute(), before);
    for (const auto& c : cases) {
        c.change();
        EXPECT_NE(StateHash::compute(), before) << c.part;
        c.undo();
        // All rows share the one hash taken before the loop, so a part that was not put back would
        // also spoil the rows after it.
        EXPECT_EQ(StateHash::compute(), before) << c.part;
    }
    // A 64-bit value in hex takes 16 digits with its leading zeros kept, the width the replay
    // test's pattern for "state=" looks for.
    EXPECT_EQ(StateHash::computeHex().size(), 16u);
}

} // namespace
