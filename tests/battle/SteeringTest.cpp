// Drag steering through the touch layer (fingers from the platform's touch dispatcher) and the lean
// direction sampled four times a second.

#include "BattleTestSupport.h"

#include "battle/TouchLayer.h"
#include "plat/Director.h"
#include "plat/TouchDispatcher.h"
#include "player/PlayerPlane.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using battletest::BattleFixture;

namespace {

plat::TouchDispatcher& touches() {
    return plat::Director::getInstance().getTouchDispatcher();
}

// Touch ids of their own for every test, so that a finger a failed test leaves down never meets the next.
struct Fingers {
    // Each object claims the next block of ten ids: the first has base 10, so f(1) is 11, and the
    // second has base 20, so its f(1) is 21. The blocks stay apart only while n is between 0 and
    // 9.
    Fingers() {
        static int next = 0;
        base = next += 10;
    }
    int operator()(int n) const { return base + n; }
    int base = 0;
};

const plat::Vec2 kStart(240, 100);

struct BorderCase {
    const char* name;
    plat::Vec2 past;    // finger travel that crosses the border
    plat::Vec2 clamped; // the witch at the border
    plat::Vec2 back;    // a small travel back
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside the
// type; without it a failure would print the struct's raw bytes.
void PrintTo(const BorderCase& c, std::ostream* os) {
    *os << c.name;
}

class DragBorders : public BattleFixture, public ::testing::WithParamInterface<BorderCase> {};

// Past a border the drag re-anchors: moving the finger back moves the witch back at once.
TEST_P(DragBorders, ReanchorWithoutDeadZone) {
    // Traced for Left: the finger goes from x 240 to -60 and the witch stops at 0. Moving it back
    // by 10 puts it at -50, yet she must be at 10. Measured from the first anchor she would still
    // be held at 0, which is the dead zone ruled out here.
    const BorderCase& c = GetParam();
    BattleLayer* battle = enter(true);
    const Fingers f;
    PlayerPlane* player = battle->getPlayer();
    touches().touchBegan(f(1), kStart);
    // The drag state is read only after a frame has run, because the battle takes up the touch in
    // its update.
    frames(1);
    ASSERT_TRUE(battle->getIsDragging());

    touches().touchMoved(f(1), kStart + c.past);
    frames(1);
    EXPECT_EQ(player->getPosition(), c.clamped);

    touches().touchMoved(f(1), kStart + c.past + c.back);
    frames(1);
    EXPECT_EQ(player->getPosition(), c.clamped + c.back);
}

// Each travel overshoots from (240, 100): Top asks for y 900 and is held at 807, Bottom for -50
// and is held at 0. The names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Borders, DragBorders,
                         ::testing::Values(BorderCase{"Left", {-300, 0}, {0, 100}, {10, 0}},
                                           BorderCase{"Right", {300, 0}, {480, 100}, {-10, 0}},
                                           BorderCase{"Bottom", {0, -150}, {240, 0}, {0, 10}},
                                           BorderCase{"Top", {0, 800}, {240, 807}, {0, -10}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleFixture, SecondFingerTakesOverWhereTheWitchIs) {
    BattleLayer* battle = enter(true);
    const Fingers f;
    PlayerPlane* player = battle->getPlayer();
    touches().touchBegan(f(1), kStart);
    frames(1);
    // The finger went down exactly where she stands, so here her position and the finger's
    // coincide; later steps break that match.
    touches().touchMoved(f(1), {300, 130});
    frames(1);
    EXPECT_EQ(player->getPosition(), plat::Vec2(300, 130));

    touches().touchBegan(f(2), {50, 400});
    touches().touchMoved(f(2), {60, 410});
    frames(1);
    EXPECT_EQ(player->getPosition(), plat::Vec2(300, 130)) << "only the first finger steers";

    // The anchor is checked before another frame runs, so lifting the first finger must itself
    // hand over. It takes the second finger's latest point (60, 410), not (50, 400) where it went
    // down; otherwise she would jump by (10, 10).
    touches().touchEnded(f(1), {300, 130});
    EXPECT_EQ(battle->getTouchLayer()->getDragAnchor(), plat::Vec2(60, 410));
    frames(1);
    EXPECT_TRUE(battle->getIsDragging());
    EXPECT_EQ(player->getPosition(), plat::Vec2(300, 130)) << "she stays where the first finger left her";

    // From the anchor (60, 410) the finger travels (20, -10), which takes her from (300, 130) to
    // (320, 120).
    touches().touchMoved(f(2), {80, 400});
    frames(1);
    EXPECT_EQ(player->getPosition(), plat::Vec2(320, 120));
}

TEST_F(BattleFixture, CancelledTouchEndsTheDrag) {
    BattleLayer* battle = enter(true);
    const Fingers f;
    PlayerPlane* player = battle->getPlayer();
    touches().touchBegan(f(1), kStart);
    frames(1);
    touches().touchMoved(f(1), {140, 100});
    frames(1);
    ASSERT_EQ(player->getPosition(), plat::Vec2(140, 100));
    // The touch flag must drop during the dispatch itself, while the drag flag and the
    // front-facing direction are checked after the next frame.
    touches().touchCancelled(f(1), {140, 100});
    EXPECT_FALSE(battle->getTouchLayer()->isTouched());
    frames(1);
    EXPECT_FALSE(battle->getIsDragging());
    EXPECT_EQ(player->getDir(), PlayerPlane::kDirFront);

    // A new finger away from the witch does not drag her.
    touches().touchBegan(f(3), {400, 600});
    // Two frames are run because a pick-up and the movement it causes can fall in different
    // frames; a single one could miss a wrong drag.
    touches().touchMoved(f(3), {410, 600});
    frames(2);
    EXPECT_EQ(player->getPosition(), plat::Vec2(140, 100));
}

TEST_F(BattleFixture, FingerSlidingOntoTheWitchPicksHerUpWhereSheIs) {
    BattleLayer* battle = enter(true);
    const Fingers f;
    PlayerPlane* player = battle->getPlayer();
    touches().touchBegan(f(1), {240, 300});
    frames(1);
    EXPECT_FALSE(battle->getIsDragging());
    // The finger stops 50 units above her, close enough to pick her up. The extra frame after the
    // assertion would reveal a jump if the slide's 150 units were applied to her.
    touches().touchMoved(f(1), {240, 150});
    frames(1);
    ASSERT_TRUE(battle->getIsDragging());
    frames(1);
    EXPECT_EQ(player->getPosition(), kStart) << "the slide that reached her does not move her";
    // Only travel after the pick-up counts: (10, 10) from (240, 150) moves her to (250, 110), and
    // the 50-unit gap to the finger remains.
    touches().touchMoved(f(1), {250, 160});
    frames(1);
    EXPECT_EQ(player->getPosition(), plat::Vec2(250, 110));
}

struct LeanCase {
    float dx;
    int dir;
};

void PrintTo(const LeanCase& c, std::ostream* os) {
    *os << "dx " << c.dx;
}

class Lean : public BattleFixture, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(Lean, MoreThan15UnitsInAQuarterSecondTurnsHer) {
    BattleLayer* battle = enter(true);
    PlayerPlane* player = battle->getPlayer();
    // This stores the start position as the reference for the next sample, so the later difference
    // is exactly dx.
    battle->updatePlayerDir(0.25f); // the first sample: from the start position
    player->setPosition(kStart.x + GetParam().dx, kStart.y);
    battle->updatePlayerDir(0.2f);
    EXPECT_EQ(player->getDir(), PlayerPlane::kDirFront) << "not yet a quarter second";
    // The time since the last sample is now 0.3 s, so a sample is due. It stores the new position
    // as the next reference and sets the timer to the full 0.25; the extra 0.05 s is not carried
    // over.
    battle->updatePlayerDir(0.1f);
    EXPECT_EQ(player->getDir(), GetParam().dir);
    EXPECT_EQ(battle->getLastPos(), player->getPosition());
    EXPECT_FLOAT_EQ(battle->getDirTimer(), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Threshold, Lean,
                         ::testing::Values(LeanCase{-15, PlayerPlane::kDirFront},
                                           LeanCase{-15.5f, PlayerPlane::kDirSide},
                                           LeanCase{15, PlayerPlane::kDirFront},
                                           LeanCase{15.5f, PlayerPlane::kDirSideMirrored}));

TEST_F(BattleFixture, LeanIsSampledEvery15Frames) {
    BattleLayer* battle = enter(true);
    PlayerPlane* player = battle->getPlayer();
    // The first call samples at once and starts the interval. The 14 frames in the loop add up to
    // about 0.233 s, and the fifteenth reaches the quarter second.
    battle->updatePlayerDir(1.0f / 60);
    player->setPosition(kStart.x + 20, kStart.y);
    for (int frame = 1; frame < 15; ++frame) {
        battle->updatePlayerDir(1.0f / 60);
        ASSERT_EQ(player->getDir(), PlayerPlane::kDirFront) << frame;
    }
    battle->updatePlayerDir(1.0f / 60);
    EXPECT_EQ(player->getDir(), PlayerPlane::kDirSideMirrored);
}

} // namespace
