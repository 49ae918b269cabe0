// The keyboard as a finger: the virtual touch presses where the witch can be picked up, drags at the pad's
// steady speed while keys are held and lets go on release; the action keys tap the HUD's buttons. Off the
// battle the directions move the menus' focus and the keys tap where the game says the focus, the back
// button and the resume button are.

#include "VirtualPad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// The event is zeroed first, then only the type, scancode and repeat flag are set; a test needing
// another field must add it here.
SDL_Event key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = code;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// Plays the game's part for the pad. The callbacks read the fields below at the moment they are
// called, so a test that changes grab or buttons halfway is heard from the next call on.
class PadTest : public ::testing::Test {
protected:
    VirtualPad::Game game() {
        // The callbacks are matched by position: pick-up point, button of an action, focus move,
        // focus press point, back button, resume button, hide focus. Two neighbours of the same
        // type could be swapped without a compile error.
        return {[this] { return grab; },
                [this](PadAction action) -> std::optional<plat::Vec2> {
                    if (!buttons) return std::nullopt;
                    // Whatever is neither Bomb nor Shield gets the pause button's point, which is
                    // how Escape and P both end up at (390, 757).
                    return action == PadAction::Bomb     ? plat::Vec2(400, 60)
                           : action == PadAction::Shield ? plat::Vec2(80, 60)
                                                         : plat::Vec2(390, 757);
                },
                [this](int dx, int dy) {
                    moves.push_back({dx, dy});
                },
                [] { return std::optional<plat::Vec2>(plat::Vec2(240, 120)); },
                [this] { return back; },
                [this] { return resume; },
                [this] { ++hides; }};
    }
    std::vector<TouchInput> step() {
        std::vector<TouchInput> out;
        // One step is a sixtieth of a second, which is why the expected distances are kSpeed / 60.
        pad.step(1.0 / 60.0, out);
        return out;
    }
    // Holding a point means a battle with a witch to pick up; empty means there is none, and the
    // pad then treats the directions as menu keys.
    std::optional<plat::Vec2> grab = plat::Vec2(100, 200);
    bool buttons = true;
    std::vector<std::pair<int, int>> moves;
    std::optional<plat::Vec2> back = plat::Vec2(50, 777);
    std::optional<plat::Vec2> resume;
    int hides = 0;
    // Declared last so that the fields its callbacks refer to are built before it and destroyed
    // after it.
    VirtualPad pad{game()};
};

TEST_F(PadTest, HeldKeysDragFromTheWitchAtTheSteadySpeedAndReleaseLetsGo) {
    const float perStep = VirtualPad::kSpeed / 60.0f;
    // A diagonal is no faster than a straight line: the step is shared so that its length stays
    // perStep. With a perStep of 10, each axis gets about 7.07.
    const float d = perStep / std::sqrt(2.0f);
    // Letters and arrows steer alike, and y grows upwards, so W is positive. In the last row left
    // and right cancel, which leaves full speed straight up rather than a diagonal share.
    const struct {
        std::vector<SDL_Scancode> keys;
        float dx, dy;
    } cases[] = {
        {{SDL_SCANCODE_RIGHT}, perStep, 0},
        {{SDL_SCANCODE_A}, -perStep, 0},
        {{SDL_SCANCODE_W}, 0, perStep},
        {{SDL_SCANCODE_DOWN}, 0, -perStep},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_D}, d, d},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP}, 0, perStep},
    };
    for (const auto& c : cases) {
        for (SDL_Scancode k : c.keys)
            EXPECT_TRUE(pad.handleEvent(key(k, true)));
        // The first step only presses, exactly on the pick-up point, and moves nothing; the
        // distance starts counting with the next one.
        std::vector<TouchInput> out = step();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].id, VirtualPad::kSteerTouchId);
        EXPECT_EQ(out[0].phase, TouchPhase::Down);
        EXPECT_EQ(out[0].canvas, *grab);
        for (int i = 1; i <= 10; ++i) {
            out = step();
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(out[0].phase, TouchPhase::Move);
            // The drag is measured from where it began, since grab stays fixed here: the third
            // move is expected three steps away from it.
            EXPECT_NEAR(out[0].canvas.x, grab->x + c.dx * float(i), 1e-3);
            EXPECT_NEAR(out[0].canvas.y, grab->y + c.dy * float(i), 1e-3);
        }
        // The cases share one pad, so every key must be up again before the next case. The release
        // shows as a single Up, followed by silence.
        for (SDL_Scancode k : c.keys)
            pad.handleEvent(key(k, false));
        out = step();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].phase, TouchPhase::Up);
        EXPECT_TRUE(step().empty());
    }
}

TEST_F(PadTest, OpposedKeysAndNoBattleMakeNoTouch) {
    pad.handleEvent(key(SDL_SCANCODE_LEFT, true));
    pad.handleEvent(key(SDL_SCANCODE_RIGHT, true));
    EXPECT_TRUE(step().empty());
    // Left alone is now a real direction, so the empty step below is due to the missing pick-up
    // point and not to cancelling keys.
    pad.handleEvent(key(SDL_SCANCODE_RIGHT, false));
    grab.reset();
    EXPECT_TRUE(step().empty());
}

TEST_F(PadTest, TheDragIsCancelledWhenTheBattleGoes) {
    pad.handleEvent(key(SDL_SCANCODE_RIGHT, true));
    // Puts the finger down, so there is a touch to cancel when the pick-up point goes.
    step();
    grab.reset();
    const std::vector<TouchInput> out = step();
    ASSERT_EQ(out.size(), 1u);
    // Cancel, not Up: the key is still held, and the drag ended because the battle went, not
    // because the player let go.
    EXPECT_EQ(out[0].phase, TouchPhase::Cancel);
}

TEST_F(PadTest, ActionKeysTapTheirButtonsOncePerPress) {
    const struct {
        SDL_Scancode code;
        plat::Vec2 at;
    } cases[] = {{SDL_SCANCODE_X, {400, 60}},
                 {SDL_SCANCODE_C, {80, 60}},
                 {SDL_SCANCODE_ESCAPE, {390, 757}},
                 {SDL_SCANCODE_P, {390, 757}}};
    for (const auto& c : cases) {
        pad.handleEvent(key(c.code, true));
        pad.handleEvent(key(c.code, true, true)); // the key's auto-repeat is no new press
        std::vector<TouchInput> out = step();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].id, VirtualPad::kTapTouchId);
        EXPECT_EQ(out[0].phase, TouchPhase::Down);
        EXPECT_EQ(out[0].canvas, c.at);
        // A tap takes two steps, Down and then Up at the same point, even though the key is still
        // held.
        out = step();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].phase, TouchPhase::Up);
        EXPECT_EQ(out[0].canvas, c.at);
        pad.handleEvent(key(c.code, false));
        // Neither the repeat nor the release has queued a second tap.
        EXPECT_TRUE(step().empty());
    }
    // Outside a battle the buttons are not there: the press is dropped, not kept for later.
    buttons = false;
    pad.handleEvent(key(SDL_SCANCODE_X, true));
    EXPECT_TRUE(step().empty());
    buttons = true;
    // The buttons are back, so a press that had been kept would come out here.
    EXPECT_TRUE(step().empty());
}

TEST_F(PadTest, OffTheBattleKeysMoveTheFocusAndTapWhereTheGameSays) {
    grab.reset();
    buttons = false;
    // The first point must equal the focus press point that game() returns; the second is left
    // empty and means no tap.
    const std::optional<plat::Vec2> press = plat::Vec2(240, 120), nothing;
    // P appears twice on purpose: off the battle it taps only while a resume button is shown,
    // whereas Escape uses the back button.
    const struct {
        SDL_Scancode code;
        std::optional<plat::Vec2> resumeShown;
        std::optional<plat::Vec2> tapped;
    } cases[] = {
        {SDL_SCANCODE_RETURN, nothing, press},
        {SDL_SCANCODE_SPACE, nothing, press},
        {SDL_SCANCODE_ESCAPE, nothing, back},
        {SDL_SCANCODE_P, nothing, nothing},
        {SDL_SCANCODE_P, plat::Vec2(140, 428), plat::Vec2(140, 428)},
        {SDL_SCANCODE_X, nothing, nothing},
        {SDL_SCANCODE_C, nothing, nothing},
    };
    for (const auto& c : cases) {
        resume = c.resumeShown;
        pad.handleEvent(key(c.code, true));
        // Down and up both arrive before the step, and the tap must still come: a quick press
        // between two steps is not lost.
        pad.handleEvent(key(c.code, false));
        std::vector<TouchInput> out = step();
        if (!c.tapped) {
            EXPECT_TRUE(out.empty()) << c.code;
            continue;
        }
        ASSERT_EQ(out.size(), 1u) << c.code;
        EXPECT_EQ(out[0].phase, TouchPhase::Down);
        EXPECT_EQ(out[0].canvas, *c.tapped) << c.code;
        out = step();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].phase, TouchPhase::Up);
    }
    // Every press of a direction, and the keyboard's own repeats, steps the focus; nothing steers.
    for (SDL_Scancode code : {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_A, SDL_SCANCODE_RIGHT})
        pad.handleEvent(key(code, true));
    // Unlike the action keys, a direction does act on auto-repeat, so holding it walks the focus
    // along.
    pad.handleEvent(key(SDL_SCANCODE_RIGHT, true, true));
    EXPECT_TRUE(step().empty());
    // Five moves from four presses and one repeat: up is (0, 1), A is (-1, 0), and the second (1,
    // 0) is the repeat of right.
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {1, 0}}));
    // The same keys in a battle steer and never reach the focus.
    pad.releaseAll();
    grab = plat::Vec2(100, 200);
    moves.clear();
    // This press steers only because releaseAll cleared the four directions left down above; still
    // held, they would cancel each other and no touch would start.
    pad.handleEvent(key(SDL_SCANCODE_UP, true));
    EXPECT_EQ(step().size(), 1u);
    EXPECT_TRUE(moves.empty());
}

TEST_F(PadTest, AMouseOrFingerPressHidesTheFocusAndIsLeftToTheTouches) {
    for (const Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_FINGERDOWN)}) {
        SDL_Event event{};
        event.type = type;
        // False tells the caller the event was not used up, so it can still serve as an ordinary
        // touch.
        EXPECT_FALSE(pad.handleEvent(event));
    }
    // One call for each of the two event types.
    EXPECT_EQ(hides, 2);
}

// The request is kept until it is taken, and taking it clears it, so one press cannot toggle the
// window twice.
TEST_F(PadTest, F11AsksForFullscreenOnce) {
    EXPECT_FALSE(pad.takeFullscreenRequest());
    pad.handleEvent(key(SDL_SCANCODE_F11, true));
    EXPECT_TRUE(pad.takeFullscreenRequest());
    EXPECT_FALSE(pad.takeFullscreenRequest());
}

TEST_F(PadTest, LosingFocusReleasesHeldKeys) {
    pad.handleEvent(key(SDL_SCANCODE_UP, true));
    step();
    // No key-up event is sent, so this call alone ends the hold. The finger lifts in the next
    // step, with Up as in a normal release.
    pad.releaseAll();
    const std::vector<TouchInput> out = step();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].phase, TouchPhase::Up);
}

} // namespace
