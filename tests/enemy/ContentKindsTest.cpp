// The enemy kinds with the game's real content loaded as the loading scene loads it: every look is found,
// and the bosses' phases wait for their animations to play.

#include "EnemyTestSupport.h"
#include "LogCapture.h"

#include "app/script/GameScriptBindings.h"
#include "base/VkValue.h"
#include "enemy/BattleShip.h"
#include "enemy/BigAngle.h"
#include "enemy/EvilBear.h"
#include "enemy/GreenDragon.h"
#include "enemy/MotoAirship.h"
#include "enemy/Pudding.h"
#include "enemy/SmallDaimon.h"
#include "enemy/ToyCopter.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/spritex/VkSpriteX.h"
#include "engine/xdf/XDFModule.h"
#include "module/bone2d/AnimationEntity.h"
#include "module/bone2d/node/BonySprite.h"
#include "save/VkEventSaver.h"

#include "plat/FileUtils.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>

using namespace enemytest;

namespace {

// Runs the kinds against the loaded content instead of an empty resource manager. The loading
// happens once for the suite, while EnemyFixture still builds a fresh scene and layer for each
// test.
class ContentFixture : public EnemyFixture {
protected:
    // gtest calls this once, before the first test's SetUp. The order matters: the content root
    // has to be set before the scripts are run by bare file name, and the script bindings are
    // opened before the first script that may use them.
    static void SetUpTestSuite() {
        plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
        plat::FileUtils::getInstance().setContentRoot(std::string(BROOM_BINARY_DIR) + "/content");
        LogCapture log(LogCapture::Stderr::Silence);
        GameScriptBindings::open();
        XDFModule::package("r2");
        XDFModule::runScript("lib.lua");
        XDFModule::runScript("load_menu.lua");
    }

    template <class T> T* addKind(float attackTime = 2) {
        T* enemy = T::create();
        enemy->setPosition(240, H + 200);
        enemy->setStopLine(H - 200);
        enemy->setAttackTime(attackTime);
        enemy->setMaxHp(1000);
        layer->addEnemy(enemy);
        return enemy;
    }
};

// Length of one play in seconds, or -1 when the resource manager returns no animation. The -1
// makes the angel test stop at its ASSERT_GT before it does any frame arithmetic.
float duration(const char* skeleton, const char* animation) {
    AnimationEntity* entity = ResourcesManager::getInstance()->getBone2DAnimation(skeleton, animation);
    return entity ? entity->getDuration() : -1;
}

} // namespace

TEST_F(ContentFixture, EveryKindFindsAllItsLooks) {
    // Opened before the first kind is created, so messages logged during construction are counted
    // along with those of the later frames.
    LogCapture log(LogCapture::Stderr::Keep);
    ToyCopter* copter = addKind<ToyCopter>();
    EvilBear* bear = addKind<EvilBear>();
    MotoAirship* airship = addKind<MotoAirship>();
    Pudding* pudding = addKind<Pudding>();
    SmallDaimon* demon = addKind<SmallDaimon>();
    BattleShip* ship = addKind<BattleShip>();
    BigAngle* angel = addKind<BigAngle>();
    GreenDragon* dragon = addKind<GreenDragon>();
    // These are EXPECTs rather than ASSERTs so that one run reports each kind with a missing look.
    // The && chain also means one failure line covers a kind's whole set of parts.
    EXPECT_TRUE(copter->getBody() && copter->getRotor());
    EXPECT_TRUE(bear->getBody() && bear->getGunSprite());
    EXPECT_TRUE(airship->getSprite() && airship->getGunSprite(0) && airship->getGunSprite(1));
    EXPECT_TRUE(pudding->getBody());
    EXPECT_TRUE(demon->getBody());
    EXPECT_TRUE(ship->getSprite() && ship->getTurret());
    EXPECT_TRUE(angel->getBody() && angel->getSprite());
    EXPECT_TRUE(dragon->getBody());
    // A null body has already failed its check above; the guard in the loop just keeps the test
    // from dereferencing it.
    for (BonySprite* body : {copter->getBody(), bear->getBody(), pudding->getBody(), demon->getBody(),
                             angel->getBody(), dragon->getBody()})
        if (body) {
            EXPECT_NE(body->getAnimation(), nullptr) << body->getSkeleton();
        }
    // Half a second of updates, so that looks first requested while the enemy is running are
    // covered by the log count too.
    frames(30);
    EXPECT_EQ(log.count("~~"), 0) << "no look, sprite or animation is missing";
}

TEST_F(ContentFixture, TheAngelHoldsItsShapeChangeUntilTheAnimationHasPlayed) {
    const float change = duration("bigAngle", "shapeChange");
    // More than 12 frames long, so the tolerance of 3 frames below can still tell a full play from
    // a phase that ends at once.
    ASSERT_GT(change, 0.2f);
    BigAngle* angel = addKind<BigAngle>(3);
    angel->setTableCounter(50);
    // Leaves room for the descent of about 80 frames before the health is lowered.
    frames(100);
    // 450 of 1000 is low enough that the next frame must start the shape change, which is phase 1.
    angel->getHp()->setValue(450);
    frames(1);
    ASSERT_EQ(angel->getPhase(), 1);
    EXPECT_EQ(angel->getBody()->getAnimationName(), "shapeChange");
    // Starts at 1 because the frame that entered phase 1 has already been run.
    int framesInChange = 1;
    // The limit of 600 frames, ten seconds, ends the loop if the phase never advances; the phase
    // check after it then fails instead of the test hanging.
    while (angel->getPhase() == 1 && framesInChange < 600) {
        frames(1);
        ++framesInChange;
    }
    EXPECT_EQ(angel->getPhase(), 2);
    // The count has to match the length of the animation in the content: a change of 1.5 s would
    // need 90 frames, give or take 3.
    EXPECT_NEAR(framesInChange, change * 60, 3) << "one play of the shape change";
    EXPECT_EQ(angel->getBody()->getAnimationName(), "shape2");
    EXPECT_NE(angel->getLeftHiddenGun(), nullptr);
}

TEST_F(ContentFixture, TheDragonGoesBackToWaitingAfterEachOneShotAnimation) {
    GreenDragon* dragon = addKind<GreenDragon>(4);
    // No frame has been stepped yet, so the left attack must already be playing when addEnemy
    // returns.
    EXPECT_EQ(dragon->getBody()->getAnimationName(), "attackLeft");
    // Rounded up so a partly used last frame counts as a whole one: 0.91 s is 54.6 frames and
    // gives 55.
    const int attack = int(std::ceil(duration("dragon", "attackLeft") * 60));
    ASSERT_LT(attack, 58) << "the left attack plays through before the next step";
    // Three spare frames let the switch back to waiting happen. With the bound above, the check
    // comes no later than frame 60.
    frames(attack + 3);
    EXPECT_EQ(dragon->getBody()->getAnimationName(), "wait");
    EXPECT_FALSE(dragon->getBody()->getPlayAnimationOnce()) << "waiting loops";
}

// Watches 300 frames. With starts near frames 120 and 246, a third pose would be due near 372, so
// exactly two fit in the window.
TEST_F(ContentFixture, TheCopterShowsItsFiringPoseForATenthOfASecondEveryTwoSeconds) {
    ToyCopter* copter = addKind<ToyCopter>();
    std::vector<int> poseStarts;
    int poseFrames = 0;
    bool was = false;
    for (int frame = 1; frame <= 5 * 60; ++frame) {
        frames(1);
        const bool pose = copter->getBody()->getAnimationName() == "kaihuo";
        // Records the frame in which the pose appears, not each frame it stays up; the previous
        // frame's state in was makes the difference.
        if (pose && !was) poseStarts.push_back(frame);
        poseFrames += pose;
        was = pose;
    }
    // An ASSERT, because the checks below index both entries.
    ASSERT_EQ(poseStarts.size(), 2u);
    EXPECT_NEAR(poseStarts[0], 120, 1);
    // The fire timer rests while the pose shows: 2 s plus the tenth of a second between pairs.
    EXPECT_NEAR(poseStarts[1], 120 + 120 + 6, 1);
    EXPECT_NEAR(poseFrames, 2 * 6, 2);
}

TEST_F(ContentFixture, AHitTintsTheListedLooksForFiveFrames) {
    BattleShip* ship = addKind<BattleShip>();
    ship->addHurtEff(ship->getPosition());
    // Named once and used for both parts. A braced list written straight into the macro would be
    // split at its commas, which is why the white below stands in parentheses.
    const plat::Color3B tinted{255, 160, 160};
    EXPECT_EQ(ship->getSprite()->getColor(), tinted);
    EXPECT_EQ(ship->getTurret()->getColor(), tinted);
    frames(5);
    EXPECT_EQ(ship->getSprite()->getColor(), (plat::Color3B{255, 255, 255}));
}

// Every enemy shot hits where the player sees it: its hit box (which the code never scales) lies inside the
// frame it is drawn with, at the scale its gun gives it, and is not a speck inside a big picture either.
TEST_F(ContentFixture, EveryEnemyShotHitsWhereItIsDrawn) {
    addPlayer({240, 100});
    VkEventSaver::getInstance()->setEventValue(119, 119); // the witch takes no damage
    addKind<ToyCopter>();
    addKind<EvilBear>();
    addKind<MotoAirship>();
    addKind<Pudding>();
    addKind<SmallDaimon>();
    addKind<BattleShip>(3);
    addKind<BigAngle>(3)->setTableCounter(50);
    addKind<GreenDragon>(4);
    // The largest sighting of one look: the hit box as the sprite reports it, and the drawn frame
    // already multiplied by the scale. The starting scale of 0 lets the first sighting with a
    // visible size replace the empty entry.
    struct Seen {
        plat::Rect hit, drawn;
        float scale = 0;
    };
    // A sprite hands out its data, not its id, so this maps the data pointer back to a readable id
    // for the failure messages. Ids without data in the range are skipped.
    std::map<const SPXData*, std::string> ids;
    for (int n = 700001; n <= 700020; ++n)
        if (const SPXData* data = ResourcesManager::getInstance()->getSpxData(std::to_string(n)))
            ids[data] = std::to_string(n);
    std::map<std::string, Seen> looks; // by shot class and sprite id
    // Twenty seconds, long enough for guns with attack times of 2 to 4 to fire repeatedly.
    for (int frame = 0; frame < 20 * 60; ++frame) {
        frames(1);
        for (const auto& shot : layer->getEnemyShotList()) {
            VkSpriteX* look = shot->getSprite();
            plat::Rect hit, bounds;
            if (shot->getIsDead() || !look || !look->getCollision(0, hit) || !look->getFrameBounds(bounds))
                continue;
            // The scales of the shot and of its sprite multiply. The absolute value keeps a
            // mirrored look, with a negative scale, from producing a rectangle with negative
            // width.
            const float scale = std::fabs(shot->getScale() * look->getScale());
            // typeid of the dereferenced shot gives its runtime class, so two classes sharing a
            // sprite are kept as separate entries.
            Seen& seen = looks[std::string(typeid(*shot).name()) + " " + ids[look->getData()]];
            // Keeps the largest scale, so a shot that grows in flight is judged at its biggest
            // drawn size.
            if (scale <= seen.scale) continue;
            seen = {hit,
                    {bounds.origin.x * scale, bounds.origin.y * scale, bounds.size.width * scale,
                     bounds.size.height * scale},
                    scale};
        }
    }
    // Without this the loop below would pass with nothing to check if the guns stayed silent.
    EXPECT_GE(looks.size(), 6u) << "the kinds fire their guns";
    for (const auto& [name, seen] : looks) {
        const plat::Rect& hit = seen.hit;
        const plat::Rect& drawn = seen.drawn;
        const std::string what = name + " at " + std::to_string(seen.scale) + ": hit " +
                                 std::to_string(hit.size.width) + " wide, drawn " +
                                 std::to_string(drawn.size.width);
        constexpr float kSlack = 1;
        EXPECT_GE(hit.getMinX(), drawn.getMinX() - kSlack) << what;
        EXPECT_LE(hit.getMaxX(), drawn.getMaxX() + kSlack) << what;
        EXPECT_GE(hit.getMinY(), drawn.getMinY() - kSlack) << what;
        EXPECT_LE(hit.getMaxY(), drawn.getMaxY() + kSlack) << what;
        // The lower limit on size: a shot drawn 80 wide needs a hit box at least 20 wide.
        EXPECT_GE(hit.size.width, drawn.size.width / 4) << what;
    }
    // The event saver is a singleton, so the setting would carry over into later tests. The checks
    // above are EXPECTs, which do not return early and skip this line.
    VkEventSaver::getInstance()->setEventValue(119, 0);
}
