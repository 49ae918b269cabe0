/*
 * Sends touches through the director's dispatcher to a menu in a running scene and checks
 * pictures, clicks and which touches get past the menu. The setup builds a panel, a menu and one
 * image item, and registers a second delegate that claims whatever the menu leaves. A touch
 * therefore ends up either as a press on the item or in that delegate's count. The last test works
 * on image items directly, with no scene or touches.
 */
#include "ScratchDir.h"

#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/Menu.h"
#include "plat/MenuItemImage.h"
#include "plat/Scene.h"
#include "plat/Sprite.h"
#include "plat/TargetedTouchDelegate.h"
#include "plat/Texture2D.h"
#include "plat/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using plat::Director;
using plat::Menu;
using plat::MenuItemImage;
using plat::RefPtr;
using plat::Vec2;

// Answers every touch that the menu lets through.
class Fallthrough : public plat::TargetedTouchDelegate {
public:
    bool onTouchBegan(plat::Touch*, plat::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

plat::Sprite* block(int w, int h) {
    const std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 200);
    return plat::Sprite::createWithTexture(plat::Texture2D::createWithRGBA(w, h, rgba.data()));
}

class MenuTest : public ::testing::Test {
protected:
    // A reward-panel layout: panel at the canvas centre, menu at (-100, -40) in it, a 40 x 20 item at (0,
    // -235) by its lower-left corner, so the item covers canvas x 140..180, y 153..173.
    void SetUp() override {
        scene_ = RefPtr<plat::Scene>(plat::Scene::create());
        plat::Node* panel = plat::Node::create();
        panel->setPosition(240, 428);
        scene_->addChild(panel);
        normal_ = block(40, 20);
        pressed_ = block(40, 20);
        // The callback records the count and the sender, so tests can check that a click happened
        // and which object it names.
        item_ = MenuItemImage::create(normal_, pressed_, [this](plat::Ref* sender) {
            ++clicks_;
            sender_ = sender;
        });
        item_->setAnchorPoint(Vec2(0, 0));
        // The offsets add up: 240 - 100 + 0 = 140 and 428 - 40 - 235 = 153 for the lower-left
        // corner, then 40 x 20 more for the upper right.
        item_->setPosition(0, -235);
        menu_ = Menu::create({item_});
        menu_->setPosition(-100, -40);
        panel->addChild(menu_);
        dispatcher().addTargetedDelegate(&fallthrough_, 0, true);
        Director::getInstance().runWithScene(scene_.get());
        // One tick with the scene running, so that the menu is ready before a test sends its first
        // touch.
        Director::getInstance().mainLoop(1.0f / 60);
    }
    void TearDown() override {
        // The delegate is a member of the fixture, so it has to leave the shared dispatcher before
        // the fixture is destroyed.
        dispatcher().removeTargetedDelegate(&fallthrough_);
        Director::getInstance().end();
    }

    static plat::TouchDispatcher& dispatcher() { return Director::getInstance().getTouchDispatcher(); }

    RefPtr<plat::Scene> scene_;
    // These raw pointers do not own anything: the scene tree keeps the nodes alive, and they must
    // not be used after being removed from it.
    plat::Sprite* normal_ = nullptr;
    plat::Sprite* pressed_ = nullptr;
    MenuItemImage* item_ = nullptr;
    Menu* menu_ = nullptr;
    Fallthrough fallthrough_;
    int clicks_ = 0;
    plat::Ref* sender_ = nullptr;
};

// The first point lies within 140..180 by 153..173; the second is 20 to the right of the item at
// the same height.
const Vec2 kInside(150, 160);
const Vec2 kOutside(200, 160);

// The press only swaps the pictures; the click comes with the release. The menu claims the touch,
// so nothing reaches the other delegate.
TEST_F(MenuTest, PressShowsThePressedPictureAndReleaseInsideClicks) {
    EXPECT_TRUE(normal_->isVisible());
    EXPECT_FALSE(pressed_->isVisible());
    dispatcher().touchBegan(0, kInside);
    EXPECT_TRUE(pressed_->isVisible());
    EXPECT_FALSE(normal_->isVisible());
    EXPECT_EQ(clicks_, 0);
    dispatcher().touchEnded(0, kInside);
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(sender_, item_);
    EXPECT_TRUE(normal_->isVisible());
    EXPECT_FALSE(pressed_->isVisible());
    EXPECT_EQ(fallthrough_.began, 0);
}

TEST_F(MenuTest, TouchPathsDecideTheClick) {
    struct Case {
        const char* name;
        std::vector<Vec2> path; // began, moves..., ended
        int clicks;
        int fallthrough;
    };
    // The first touch point decides who owns the touch: one that begins outside stays with the
    // other delegate even if it moves onto the item. For a touch the menu owns, the release point
    // decides the click. The corners (140, 153) and (180, 173) count as inside.
    const std::vector<Case> cases = {
        {"inside to inside", {kInside, Vec2(175, 170), Vec2(175, 170)}, 1, 0},
        {"dragged out and released", {kInside, kOutside, kOutside}, 0, 0},
        {"out and back in", {kInside, kOutside, kInside, kInside}, 1, 0},
        {"released outside without a move", {kInside, kOutside}, 0, 0},
        {"began outside", {kOutside, kInside, kInside}, 0, 1},
        {"edge of the item", {Vec2(140, 153), Vec2(180, 173)}, 1, 0},
    };
    for (const Case& c : cases) {
        clicks_ = 0;
        fallthrough_.began = 0;
        dispatcher().touchBegan(1, c.path.front());
        // First and last points are the begin and the end, so a path of two points sends no move
        // at all.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) {
            dispatcher().touchMoved(1, c.path[i]);
            // Picks out the drag that leaves the item for good: the normal picture must be back
            // while the finger is still down, not just after the release.
            if (c.clicks == 0 && c.fallthrough == 0 && c.path[i] == kOutside) {
                EXPECT_TRUE(normal_->isVisible()) << c.name;
            }
        }
        dispatcher().touchEnded(1, c.path.back());
        EXPECT_EQ(clicks_, c.clicks) << c.name;
        EXPECT_EQ(fallthrough_.began, c.fallthrough) << c.name;
        EXPECT_TRUE(normal_->isVisible()) << c.name;
    }
}

TEST_F(MenuTest, DisabledOrHiddenMenusLetTouchesThrough) {
    struct Case {
        const char* name;
        bool menuEnabled, itemEnabled, menuVisible;
    };
    const Case cases[] = {{"menu disabled", false, true, true},
                          {"item disabled", true, false, true},
                          {"menu hidden", true, true, false}};
    for (const Case& c : cases) {
        menu_->setEnabled(c.menuEnabled);
        item_->setEnabled(c.itemEnabled);
        menu_->setVisible(c.menuVisible);
        clicks_ = 0;
        fallthrough_.began = 0;
        dispatcher().touchBegan(2, kInside);
        dispatcher().touchEnded(2, kInside);
        EXPECT_EQ(clicks_, 0) << c.name;
        EXPECT_EQ(fallthrough_.began, 1) << c.name;
        // Everything is switched on again, so each case tests its one setting alone.
        menu_->setEnabled(true);
        item_->setEnabled(true);
        menu_->setVisible(true);
    }
}

TEST_F(MenuTest, CancelledTouchDoesNotClick) {
    dispatcher().touchBegan(3, kInside);
    // A cancel inside the item ends the press as well, but without the click a release there would
    // give.
    dispatcher().touchCancelled(3, kInside);
    EXPECT_EQ(clicks_, 0);
    EXPECT_TRUE(normal_->isVisible());
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    item_->setCallback([this](plat::Ref*) {
        ++clicks_;
        // Only the tree holds the menu, so this may release the very item whose callback is
        // running. The touch in progress has to get through that.
        menu_->removeFromParentAndCleanup(true);
    });
    dispatcher().touchBegan(4, kInside);
    dispatcher().touchEnded(4, kInside);
    EXPECT_EQ(clicks_, 1);
    Director::getInstance().mainLoop(1.0f / 60);
    dispatcher().touchBegan(5, kInside);
    dispatcher().touchEnded(5, kInside);
    EXPECT_EQ(clicks_, 1);
    // One in total: the first touch was still the menu's, and the second found no menu and went
    // past.
    EXPECT_EQ(fallthrough_.began, 1);
}

TEST(MenuItemImageTest, PicturesByPathAndContentSize) {
    const ScratchDir scratch("broom_menu");
    const std::filesystem::path& root = scratch.path();
    std::filesystem::create_directories(root / "r4");
    const std::vector<uint8_t> rgba(30 * 12 * 4, 255);
    ASSERT_TRUE(plat::writePng((root / "r4/a.png").string(), 30, 12, rgba.data()));
    ASSERT_TRUE(plat::writePng((root / "r4/b.png").string(), 30, 12, rgba.data()));
    plat::FileUtils::getInstance().setContentRoot(root.string());

    RefPtr<MenuItemImage> item(MenuItemImage::create("r4/a.png", "r4/b.png", nullptr));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getContentSize(), plat::Size(30, 12));
    ASSERT_NE(item->getSelectedImage(), nullptr);
    // Called directly, this is the same picture swap that a touch causes.
    item->selected();
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    item->activate(); // no callback: nothing happens

    // A missing normal picture gives no item; a missing pressed one keeps the normal look when pressed.
    EXPECT_EQ(MenuItemImage::create("r4/none.png", "r4/b.png", nullptr), nullptr);
    RefPtr<MenuItemImage> half(MenuItemImage::create("r4/a.png", "r4/none.png", nullptr));
    ASSERT_TRUE(half);
    half->selected();
    EXPECT_TRUE(half->getNormalImage()->isVisible());
}

} // namespace
