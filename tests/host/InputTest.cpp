#include "Letterbox.h"
#include "Lifecycle.h"
#include "TouchRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Letterbox, KeepsTheCanvasAspectCentred) {
    struct Case {
        int w, h;
        Letterbox expected;
    };
    const std::vector<Case> cases = {
        {480, 857, {0, 0, 480, 857}},
        {960, 1714, {0, 0, 960, 1714}},
        {960, 857, {240, 0, 480, 857}},  // too wide: bars left and right
        {480, 1057, {0, 100, 480, 857}}, // too tall: bars above and below
        {1920, 1080, {657, 0, 605, 1080}},
        {1, 1, {0, 0, 1, 1}},
        {0, 857, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::fit(c.w, c.h);
        EXPECT_EQ(box.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(box.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(box.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(box.height, c.expected.height) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, GLRectangleIsFlippedAndScaledToTheDrawable) {
    const Letterbox box = Letterbox::fit(480, 1057); // bars of 100 above and below
    const Letterbox same = box.toGL(480, 1057, 480, 1057);
    EXPECT_EQ(same.y, 100);
    const Letterbox hiDpi = Letterbox::fit(960, 857).toGL(960, 857, 1920, 1714);
    EXPECT_EQ(hiDpi.x, 480);
    EXPECT_EQ(hiDpi.y, 0);
    EXPECT_EQ(hiDpi.width, 960);
    EXPECT_EQ(hiDpi.height, 1714);
    // An off-centre box: 10 pixels from the top in window terms is the rest from the bottom in GL terms.
    const Letterbox top{0, 10, 100, 50};
    EXPECT_EQ(top.toGL(100, 200, 100, 200).y, 140);
}

struct Recorder {
    std::vector<TouchInput> touches;
    TouchRouter router{[this](const TouchInput& t) { touches.push_back(t); },
                       // A plain stand-in for the director: frame pixels, y flipped over 857.
                       [](float x, float y) { return plat::Vec2(x, 857 - y); }};
};

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(TouchRouter, MouseButtonOneIsTouchZero) {
    Recorder r;
    r.router.handleEvent(mouseMotion(5, 5));                                        // no button held: nothing
    r.router.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)); // other buttons: nothing
    r.router.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 57));
    r.router.handleEvent(mouseMotion(20, 157));
    r.router.handleEvent(mouseMotion(30, 257, SDL_TOUCH_MOUSEID)); // SDL's copy of a finger: nothing
    r.router.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 40, 357));
    r.router.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 40, 357)); // a second release: nothing
    ASSERT_EQ(r.touches.size(), 3u);
    const TouchPhase phases[] = {TouchPhase::Down, TouchPhase::Move, TouchPhase::Up};
    const plat::Vec2 points[] = {{10, 800}, {20, 700}, {40, 500}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.touches[i].id, 0);
        EXPECT_EQ(r.touches[i].phase, phases[i]);
        EXPECT_EQ(r.touches[i].canvas, points[i]);
    }
}

TEST(TouchRouter, FingersGetTheLowestFreeIdAndWindowPixels) {
    Recorder r;
    r.router.setWindow(960, 857, Letterbox::fit(960, 857));         // the canvas sits 240 pixels in
    r.router.handleEvent(finger(SDL_FINGERMOTION, 99, 0.5f, 0.5f)); // never pressed: nothing
    r.router.handleEvent(finger(SDL_FINGERDOWN, 7, 0.25f, 0.0f));
    r.router.handleEvent(finger(SDL_FINGERDOWN, 8, 0.5f, 1.0f));
    r.router.handleEvent(finger(SDL_FINGERDOWN, 7, 0.3f, 0.1f)); // repeated press: nothing
    r.router.handleEvent(finger(SDL_FINGERUP, 7, 0.25f, 0.0f));
    r.router.handleEvent(finger(SDL_FINGERDOWN, 9, 0.75f, 0.5f)); // reuses the freed id 1
    r.router.handleEvent(finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f));
    struct Expected {
        int id;
        TouchPhase phase;
        plat::Vec2 canvas;
    };
    const std::vector<Expected> expected = {
        {1, TouchPhase::Down, {0, 857}},      {2, TouchPhase::Down, {240, 0}},
        {1, TouchPhase::Up, {0, 857}},        {1, TouchPhase::Down, {480, 428.5f}},
        {2, TouchPhase::Move, {240, 428.5f}},
    };
    ASSERT_EQ(r.touches.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.touches[i].id, expected[i].id) << i;
        EXPECT_EQ(r.touches[i].phase, expected[i].phase) << i;
        EXPECT_EQ(r.touches[i].canvas, expected[i].canvas) << i;
    }
}

TEST(TouchRouter, CancelAllEndsEveryHeldTouchOnce) {
    Recorder r;
    r.router.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 57));
    r.router.handleEvent(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    r.touches.clear();
    r.router.cancelAll();
    r.router.cancelAll();
    ASSERT_EQ(r.touches.size(), 2u);
    for (const TouchInput& t : r.touches)
        EXPECT_EQ(t.phase, TouchPhase::Cancel);
    EXPECT_EQ(r.touches[0].id, 0);
    EXPECT_EQ(r.touches[1].id, 1);
    // After a cancel a move of the same finger is not a touch any more.
    r.router.handleEvent(finger(SDL_FINGERMOTION, 3, 0.6f, 0.6f));
    EXPECT_EQ(r.touches.size(), 2u);
}

TEST(Lifecycle, ReportsEachVisitOnce) {
    struct Case {
        std::string events; // h = hidden (minimise, focus lost), s = shown (restore, focus gained)
        std::string reports;
    };
    const std::vector<Case> cases = {
        {"", ""},     {"s", ""},      {"h", "B"},      {"hh", "B"},
        {"hs", "BF"}, {"hhss", "BF"}, {"shsh", "BFB"}, {"hshs", "BFBF"},
    };
    for (const Case& c : cases) {
        std::string reports;
        Lifecycle lifecycle([&] { reports += 'B'; }, [&] { reports += 'F'; });
        for (char e : c.events)
            e == 'h' ? lifecycle.hidden() : lifecycle.shown();
        EXPECT_EQ(reports, c.reports) << c.events;
    }
}

} // namespace
