/*
 * Checks the dark cover that a tutorial lays around its lit area, first as geometry and then as a
 * touch filter. The geometry test compares the dark rectangles with hand-worked ones, then with
 * the vertices a recording backend received for one frame. The touch test runs a small counting
 * tutorial in the scene with a second delegate registered below it, so one tap shows both whether
 * a step ran and whether the touch went on.
 */
#include "TutorialTestSupport.h"

#include "menu/Backdrop.h"
#include "menu/XinShouYinDaoLayer.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/TargetedTouchDelegate.h"

#include <memory>
#include <vector>

namespace {

using plat::Rect;
using tutorialtest::TutorialTest;

TEST(Backdrop, DarkensAllButTheLightWithTwoSpecialHeights) {
    struct Case {
        const char* name;
        TeacherLight light;
        std::vector<Rect> dark;
    };
    const float W = plat::kCanvasWidth, H = plat::kCanvasHeight;
    // The order of the expected rectangles counts, because the vectors are compared element by
    // element: higher y, lower y, left, right. A 50 x 50 light at (400, 25) ends at x 450 and y
    // 75, so the first strip starts at 75 and the second is 25 high. The side strips are only as
    // tall as the light, so no two strips overlap and blend twice.
    const std::vector<Case> cases = {
        {"height 0 darkens the whole canvas", {{0, 0}, 0, 0}, {Rect(0, 0, W, H)}},
        {"height 77 darkens nothing", {{140, 170}, 77, 210}, {}},
        {"height 77 anywhere", {{-300, 2000}, 77, 5}, {}},
        {"height 900 darkens everything", {{0, 0}, 900, 500}, {Rect(0, 0, 500, 900)}},
        {"a normal light",
         {{400, 25}, 50, 50},
         {Rect(0, 75, W, H - 75), Rect(0, 0, W, 25), Rect(0, 25, 400, 50), Rect(450, 25, W - 450, 50)}},
        {"a light over the whole canvas", {{0, 0}, 1000, 1000}, {}},
    };
    auto backend = std::make_unique<plat::RecordingBackend>();
    // The renderer takes over the backend, so this plain pointer is the way to read the draws, and
    // it is good only while the renderer lives.
    plat::RecordingBackend* recording = backend.get();
    plat::Renderer renderer;
    renderer.setBackend(std::move(backend));
    for (const Case& c : cases) {
        plat::RefPtr<Backdrop> backdrop(BackdropDengLu::create(c.light));
        EXPECT_EQ(backdrop->getDarkRects(), c.dark) << c.name;
        renderer.beginFrame(int(W), int(H));
        backdrop->visit(renderer, plat::Affine::identity());
        renderer.endFrame();
        std::vector<plat::Vertex> drawn;
        for (const auto& draw : recording->draws()) {
            EXPECT_EQ(draw.state.texture, nullptr) << c.name;
            drawn.insert(drawn.end(), draw.vertices.begin(), draw.vertices.end());
        }
        // Two triangles make six vertices a rectangle. The count must match before the loop runs,
        // or c.dark[i / 6] could index past the end; vertices 6 to 11, for example, are checked
        // against c.dark[1].
        ASSERT_EQ(drawn.size(), 6 * c.dark.size()) << c.name;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].color, (plat::Color4B{0, 0, 0, 178})) << c.name;
            const Rect& r = c.dark[i / 6];
            EXPECT_TRUE(drawn[i].x == r.getMinX() || drawn[i].x == r.getMaxX()) << c.name;
            EXPECT_TRUE(drawn[i].y == r.getMinY() || drawn[i].y == r.getMaxY()) << c.name;
        }
    }
}

// A tutorial of one light at (100, 100), 50 x 50, whose steps only count.
template <class Kind> class ProbeTutorial : public XinShouYinDaoLayer {
public:
    static ProbeTutorial* create() { return plat::makeAutoreleased<ProbeTutorial>(); }
    std::vector<int> steps;

protected:
    friend struct plat::Creation;
    void initTeacherData() override {
        setStepLight(1, 100, 100, 50, 50);
        setBackdrop(Kind::create(getStepLight(0)));
    }
    void createBackdrop(int stepNumber) override {
        steps.push_back(stepNumber);
        useLight(1);
    }
};

// Takes whatever the backdrop lets through.
struct Below : plat::TargetedTouchDelegate {
    bool onTouchBegan(plat::Touch*, plat::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class BackdropTouches : public TutorialTest {};

TEST_F(BackdropTouches, EachKindClaimsByItsRuleAndTheLightMovesOn) {
    struct Case {
        const char* name;
        bool battle;
        bool teacherEvent;
        plat::Vec2 at;
        int steps;   // steps run, counting the first
        int reached; // touches that went on below the backdrop
    };
    const std::vector<Case> cases = {
        {"menu kind, in the light", false, true, {120, 120}, 2, 0},
        {"menu kind, outside the light", false, true, {300, 300}, 1, 0},
        {"menu kind ignores teacher event", false, false, {120, 120}, 2, 0},
        {"battle kind with teacher event, in the light", true, true, {120, 120}, 2, 0},
        {"battle kind with teacher event, outside", true, true, {300, 300}, 1, 0},
        {"battle kind without teacher event lets touches through", true, false, {120, 120}, 1, 1},
    };
    for (const Case& c : cases) {
        Below below;
        touches().addTargetedDelegate(&below, 1, true);
        XinShouYinDaoLayer* tutorial = nullptr;
        // Points into the tutorial, because the base class does not have the list. It must be read
        // before removeChild, which may free the tutorial.
        const std::vector<int>* steps = nullptr;
        if (c.battle) {
            auto* t = ProbeTutorial<BackdropBattle>::create();
            tutorial = t;
            steps = &t->steps;
        } else {
            auto* t = ProbeTutorial<BackdropDengLu>::create();
            tutorial = t;
            steps = &t->steps;
        }
        scene->addChild(tutorial);
        tutorial->runXinShouYinDao();
        tutorial->getBackdrop()->setTeacherEnent(c.teacherEvent);
        tap(c.at.x, c.at.y);
        EXPECT_EQ(int(steps->size()), c.steps) << c.name;
        EXPECT_EQ(below.began, c.reached) << c.name;
        scene->removeChild(tutorial, true);
        // below is a local of this pass, so it has to leave the dispatcher before it goes out of
        // scope.
        touches().removeTargetedDelegate(&below);
    }
}

} // namespace
