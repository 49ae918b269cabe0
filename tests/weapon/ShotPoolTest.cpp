// Finished shots go back to their class's pool with their look, and the next shot of the class is built in
// the same memory: it must start, move and animate exactly as a shot made from nothing.
#include "WeaponFixture.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "weapon/AngleShot.h"
#include "weapon/Bullet.h"
#include "weapon/ShotPool.h"

#include "plat/Actions.h"
#include "plat/Director.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using weapontest::kDt;

// Everything a look shows or steps with, in one line.
std::string describe(const VkSpriteX& look) {
    const plat::Color3B& c = look.getColor();
    const plat::BlendFunc& b = look.getBlendFunc();
    char text[400];
    std::snprintf(text, sizeof text,
                  "data=%p action=%d frame=%d freq=%g scale=%g elapsed=%g at=(%g,%g) scale=(%g,%g) rot=%g "
                  "anchor=(%g,%g) size=(%g,%g) visible=%d colour=%d,%d,%d,%d blend=%u,%u mirror=%d hold=%d "
                  "dead=%d paused=%d tag=%d name='%s' shader=%p actions=%d",
                  static_cast<void*>(look.getData()), look.getAction(), look.getFrame(),
                  look.getFrameFrequency(), look.getFrameFrequencyScale(), look.getElapsed(),
                  look.getPositionX(), look.getPositionY(), look.getScaleX(), look.getScaleY(),
                  look.getRotation(), look.getAnchorPoint().x, look.getAnchorPoint().y,
                  look.getContentSize().width, look.getContentSize().height, look.isVisible(), c.r, c.g, c.b,
                  look.getOpacity(), b.src, b.dst, look.getIsMirror(), look.getIsFinalHold(),
                  look.getIsDead(), look.getIsPauseUpdate(), look.getTag(), look.getName().c_str(),
                  static_cast<void*>(look.getShaderProgram()), look.getNumberOfRunningActions());
    return text;
}

class ShotPoolTest : public weapontest::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        ShotPool::of<AngleShot>().clear();
        ShotPool::of<Bullet>().clear();
    }
    // Lets a shot live a frame (as every shot of a battle does) and then finish: the layer lets go of it and
    // the pool has it.
    void finish(ShotNode* shot) {
        plat::Director::getInstance().mainLoop(kDt);
        shot->setIsDead(true);
        finishAll();
    }
    void finishAll() {
        for (int i = 0; i < 3; ++i)
            plat::Director::getInstance().mainLoop(kDt);
    }
};

TEST_F(ShotPoolTest, AFinishedShotIsBuiltAgainInItsMemoryAndItsLookStartsAsNew) {
    AngleShot* first = AngleShot::create();
    first->setPosition(240, 400);
    layer->addEnemyShot(first);
    first->setAngle(1.0f);
    first->setSpeed(77);
    first->setSprite("700009", 2);
    VkSpriteX* look = first->getSprite();
    ASSERT_NE(look, nullptr);
    // Everything a gun or a kind may change on a look.
    look->setFrameFrequency(9);
    look->setFrameFrequencyScale(3);
    look->doUpdate(0.05f);
    look->setScale(0.3f, 0.4f);
    look->setRotation(33);
    look->setColor(plat::Color3B{1, 2, 3});
    look->setOpacity(4);
    look->setVisible(false);
    look->setIsMirror(true);
    look->setIsFinalHold(true);
    look->setBlendFunc(plat::BlendFunc{plat::blend::ONE, plat::blend::ONE});
    look->setTag(5);
    look->setName("used");
    look->runAction(plat::ScaleTo::create(5, 2));
    look->scheduleStep("step");
    finish(first);
    ASSERT_EQ(ShotPool::of<AngleShot>().getFreeCount(), 1u);
    // A look freed instead of kept would leave its memory to this one.
    plat::RefPtr<VkSpriteX> other(ResourcesManager::getInstance()->getSpriteX("700009"));

    AngleShot* again = AngleShot::create();
    EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(first));
    EXPECT_EQ(ShotPool::of<AngleShot>().getFreeCount(), 0u);
    EXPECT_EQ(again->getSpeed(), 30);
    EXPECT_EQ(again->getAngle(), 0);
    EXPECT_EQ(again->getDamage()->getValue(), 2);
    EXPECT_FALSE(again->getIsDead());
    EXPECT_EQ(again->getSprite(), nullptr);
    again->setPosition(100, 100);
    layer->addEnemyShot(again);
    again->setSprite("700009", 1);
    ASSERT_EQ(again->getSprite(), look);
    EXPECT_FALSE(look->isScheduled("step"));

    plat::RefPtr<VkSpriteX> fresh(ResourcesManager::getInstance()->getSpriteX("700009"));
    fresh->setAction(1);
    EXPECT_EQ(describe(*look), describe(*fresh));
}

// A look that something else still holds, a look of another id and a look whose id now names other data
// are never handed to a new shot.
TEST_F(ShotPoolTest, OnlyALookNothingElseHoldsOfTheSameCurrentDataIsReused) {
    struct Case {
        const char* what;
        bool holdLook;
        const char* askedId;
        bool registerAgain;
    };
    const Case cases[] = {
        {"held elsewhere", true, "700009", false},
        {"another id", false, "700010", false},
        {"data registered again under the id", false, "700009", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AngleShot* first = AngleShot::create();
        layer->addEnemyShot(first);
        first->setSprite("700009", 0);
        plat::RefPtr<VkSpriteX> held;
        if (c.holdLook) held = first->getSprite();
        first->getSprite()->setScale(0.25f);
        finish(first);
        if (c.registerAgain) weapontest::registerSprite("700009", 4, 3, 10, 10);

        AngleShot* again = AngleShot::create();
        layer->addEnemyShot(again);
        again->setSprite(c.askedId, 0);
        ASSERT_NE(again->getSprite(), nullptr);
        if (held) {
            EXPECT_NE(again->getSprite(), held.get());
        }
        EXPECT_EQ(again->getSprite()->getData(), ResourcesManager::getInstance()->getSpxData(c.askedId));
        EXPECT_EQ(again->getSprite()->getScale(), 1);
        if (held) {
            EXPECT_EQ(held->getScale(), 0.25f);
        }
        again->setIsDead(true);
        finishAll();
    }
}

// What a stream of scatter-gun bullets does frame by frame: places, animation frames and deaths.
std::vector<std::string> bulletStream(BattleLayer& layer) {
    std::vector<std::string> seen;
    for (int frame = 0; frame < 40; ++frame) {
        if (frame % 3 == 0) {
            Bullet* shot = Bullet::create();
            shot->setPosition(float(100 + frame), 700);
            layer.addPlayerShot(shot);
        }
        plat::Director::getInstance().mainLoop(kDt);
        std::string line;
        for (const auto& shot : layer.getPlayerShotList()) {
            const VkSpriteX* look = shot->getSprite();
            line += std::to_string(shot->getPositionY()) + "/" +
                    std::to_string(look ? look->getFrame() : -1) + "/" +
                    std::to_string(look ? look->getElapsed() : -1) + (shot->getIsDead() ? "x " : " ");
        }
        seen.push_back(line);
    }
    return seen;
}

TEST_F(ShotPoolTest, ShotsBuiltInKeptMemoryMoveAndAnimateAsNewOnes) {
    const std::vector<std::string> fromNothing = bulletStream(*layer);
    for (int i = 0; i < 30 && !layer->getPlayerShotList().empty(); ++i)
        plat::Director::getInstance().mainLoop(kDt);
    ASSERT_TRUE(layer->getPlayerShotList().empty());
    ASSERT_GT(ShotPool::of<Bullet>().getFreeCount(), 3u);
    EXPECT_EQ(bulletStream(*layer), fromNothing);
}

} // namespace
