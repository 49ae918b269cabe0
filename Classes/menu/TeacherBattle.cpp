/*
 * Runs the battle tutorial as numbered steps. createBackdrop sets up each step, and updataTeacher
 * watches the player's position and the cue event value to decide when runXinShouYinDao moves on.
 * The shield and bomb lessons are only armed by their step: updataTeacher counts down a delay,
 * showLesson freezes the battle, and the following step calls afterLesson to release it. The
 * tutorial therefore talks to the battle partly through event values in the store and partly
 * through the layers given to init.
 */
#include "menu/TeacherBattle.h"

#include "battle/BattleLayer.h"
#include "battle/MapLayer.h"
#include "menu/UILayer.h"
#include "plat/Actions.h"
#include "player/PlayerPlane.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"
#include "ui/VkUILayerManager.h"

namespace {

// Separate keys let stopHint end the hand's movement without stopping the tutorial check.
const char* const kCheckKey = "TeacherBattle::updataTeacher";
const char* const kHintKey = "TeacherBattle::hint";

// Step-table entries.
constexpr int kLightNone = 1;
constexpr int kLightAll = 2;
constexpr int kLightBomb = 3;
constexpr int kLightShield = 4;

constexpr int kShieldLesson = 7;
constexpr int kBombLesson = 9;

} // namespace

bool TeacherBattle::init(BattleLayer* battle, MapLayer* map, UILayer* hud, VkUILayerManager* stack) {
    battleLayer = battle;
    mapLayer = map;
    uiLayer = hud;
    layerManager = stack;
    if (!XinShouYinDaoLayer::init()) return false;
    // Both values are written only after the base init has succeeded.
    VkEventSaver::getInstance()->setEventValue(EventKey::kTutorialDrops, EventKey::kDropsStart);
    VkEventSaver::getInstance()->setEventValue(EventKey::kTutorialProtection, EventKey::kProtectionOn);
    return true;
}

void TeacherBattle::initTeacherData() {
    setStepLight(0, 0, 0, 0, 0);
    setStepLight(kLightNone, 0, 0, 1000, 1000);
    setStepLight(kLightAll, 0, 0, 900, 500);
    setStepLight(kLightBomb, 15, 25, 50, 50);
    setStepLight(kLightShield, 400, 25, 50, 50);
    VkEventSaver::getInstance()->setEventValue(EventKey::kTutorialCue, EventKey::kCueStart);
    // Comes after the table is filled, because the backdrop is created from entry 0.
    setBackdrop(BackdropBattle::create(getStepLight(0)));
}

void TeacherBattle::onEnter() {
    XinShouYinDaoLayer::onEnter();
    schedule([this](float dt) { updataTeacher(dt); }, 0, kCheckKey);
}

void TeacherBattle::gameZanTing(bool frozen) {
    // Recorded on either path below, since updataTeacher holds back a waiting lesson while this is
    // set. A lessonHold, when present, replaces the pausing of map and battle altogether.
    lessonFrozen = frozen;
    if (lessonHold) {
        lessonHold(frozen);
        return;
    }
    if (mapLayer) mapLayer->setIsPauseUpdate(frozen);
    if (battleLayer) battleLayer->setIsPauseUpdate(frozen);
}

// Returns false and leaves position untouched when there is no battle or no player.
bool TeacherBattle::playerPosition(plat::Vec2& position) const {
    const PlayerPlane* player = battleLayer ? battleLayer->getPlayer() : nullptr;
    if (!player) return false;
    position = player->getPosition();
    return true;
}

void TeacherBattle::updataTeacher(float dt) {
    // Keeps the layer alive until this call ends, even if a step started below removes it from the
    // scene.
    const plat::RefPtr<TeacherBattle> self(this);
    plat::Vec2 player;
    const bool hasPlayer = playerPosition(player);
    // step runs one ahead of the number createBackdrop was given: lesson 7 waits while step is 8.
    // Values 4 and 6 are thus the movement tasks set up by cases 3 and 5, in which the hand
    // follows the player's height.
    if (step == 4 || step == 6) {
        showUI(kPartDialogue, false);
        if (secondHand && hasPlayer) secondHand->setPositionY(player.y);
    }
    if (step == 5 && secondHand) secondHand->setPositionY(-500);
    if (hasPlayer && player.x < kLeftMark && step == 4) runXinShouYinDao();
    if (hasPlayer && player.x > kRightMark && step == 6) {
        if (secondHand) {
            secondHand->stopAllActions();
            secondHand->setPositionY(-100);
        }
        runXinShouYinDao();
    }
    VkEventSaver* saver = VkEventSaver::getInstance();
    if (saver->getEventValue(EventKey::kTutorialCue) == EventKey::kCueWave3) {
        runOnCue();
        // Marks the cue as used; otherwise the next check would advance the tutorial again.
        saver->setEventValue(EventKey::kTutorialCue, EventKey::kCueDone);
    }
    if (saver->getEventValue(EventKey::kTutorialCue) == EventKey::kCueWave5) {
        runOnCue();
        saver->setEventValue(EventKey::kTutorialCue, EventKey::kCueDone);
    }
    if (pendingLesson) {
        if (step != pendingLesson + 1) {
            // A cue moved the tutorial past the lesson before it showed: it would freeze a battle that no
            // later step releases.
            pendingLesson = 0;
        } else if (!(pausedQuery && pausedQuery()) && !lessonFrozen) {
            // The delay counts only while the battle runs, so a pause does not use it up.
            lessonDelay -= dt;
            if (lessonDelay <= 0.0001f) {
                const int lesson = pendingLesson;
                // Cleared before showing, so the lesson appears once.
                pendingLesson = 0;
                showLesson(lesson);
            }
        }
    }
}

void TeacherBattle::runOnCue() {
    // The flag is up only during this call, so that afterLesson can tell a cue from a tap by the
    // player.
    onCue = true;
    runXinShouYinDao();
    onCue = false;
}

// Every 0.6 seconds the hand returns to the player's x and glides dx sideways in 0.5 seconds, to
// the left for -100 and to the right for 100.
void TeacherBattle::startHint(float dx) {
    schedule(
        [this, dx](float) {
            plat::Vec2 player;
            if (!secondHand || !playerPosition(player)) return;
            secondHand->stopAllActions();
            secondHand->setPositionX(player.x);
            secondHand->runAction(plat::MoveBy::create(0.5f, plat::Vec2(dx, 0)));
        },
        0.6f, kHintKey);
}

void TeacherBattle::stopHint() {
    unschedule(kHintKey);
}

void TeacherBattle::showLesson(int stepNumber) {
    const bool shield = stepNumber == kShieldLesson;
    // Remembered for afterLesson, which picks the matching skill by it.
    shownLesson = stepNumber;
    useLight(shield ? kLightShield : kLightBomb);
    handToLight();
    getBackdrop()->setTeacherEnent(true);
    showUI(kPartDialogue, true);
    // The freeze lasts until step 8 or 10 calls afterLesson.
    gameZanTing(true);
    setSAY(shield ? "baohu" : "bisah");
}

void TeacherBattle::afterLesson() {
    const int lesson = shownLesson;
    shownLesson = 0;
    useLight(kLightNone);
    getBackdrop()->setTeacherEnent(false);
    getHand()->setPositionY(-401);
    gameZanTing(false);
    // The lesson says "Tap SHIELD" or "Tap BOMB": the tap that ends it, on the button in the light, uses the
    // skill as a tap on the button would. A cue that moves the tutorial on taps nothing.
    if (onCue || !uiLayer) return;
    // If the tutorial moved on before the lesson was shown, lesson is 0 and neither skill is used.
    if (lesson == kShieldLesson) uiLayer->tapShield();
    if (lesson == kBombLesson) uiLayer->tapBomb();
}

void TeacherBattle::createBackdrop(int stepNumber) {
    beginStep();
    Backdrop* backdrop = getBackdrop();
    switch (stepNumber) {
    case 1:
    case 2:
    case 4:
        useLight(kLightAll);
        backdrop->setTeacherEnent(true);
        showUI(kPartDialogue, true);
        // This hold on the map spans both movement tasks and is lifted in step 6.
        if (stepNumber == 1 && mapLayer) mapLayer->setTeacherZanTing(true);
        setSAY(stepNumber == 1 ? "shaoshao" : stepNumber == 2 ? "zuoyi" : "youyi");
        break;
    case 3:
        useLight(kLightNone);
        // The hand is made once; later steps move it or park it below the screen.
        if (!secondHand) {
            secondHand = makeHand();
            addChild(secondHand.get(), 1111);
        }
        secondHand->setPosition(140, 240);
        backdrop->setTeacherEnent(false);
        startHint(-100);
        break;
    case 5:
        useLight(kLightNone);
        backdrop->setTeacherEnent(false);
        // The leftward hint has to end first, as both directions are scheduled under the same key.
        stopHint();
        startHint(100);
        break;
    case 6:
        backdrop->setTeacherEnent(false);
        stopHint();
        if (mapLayer) mapLayer->setTeacherZanTing(false);
        break;
    case kShieldLesson:
        // Only arms the lesson; updataTeacher shows it once the delay has run out.
        pendingLesson = kShieldLesson;
        lessonDelay = kShieldLessonDelay;
        break;
    case kBombLesson:
        pendingLesson = kBombLesson;
        lessonDelay = kBombLessonDelay;
        break;
    case 8:
    case 10:
        afterLesson();
        break;
    default:
        break;
    }
}

TeacherBattle::TeacherBattle() = default;
TeacherBattle::~TeacherBattle() = default;
