/*
 * Stores a finished run, then presents it from the layer's own copies. Entering stores first and
 * builds the board second, because the choice of stats panel depends on whether the run set a
 * record. From there doUpdate moves the state forward on a timer that runs down from kStartTimer:
 * the buttons slide in, then the counters and stats appear, then countUp raises the numbers on
 * each update. A touch ends the counting, and either button leaves through btnClick.
 */
#include "menu/HighScoreLayer.h"

#include "base/Global.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "engine/xml/VkXml.h"
#include "menu/ScreenFlow.h"
#include "module/bone2d/node/BonySprite.h"
#include "plat/Actions.h"
#include "plat/Director.h"
#include "plat/Label.h"
#include "plat/LayerGradient.h"
#include "plat/Log.h"
#include "plat/Sprite.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"
#include "ui/VkNumber.h"
#include "ui/VkSpxButton.h"

#include <algorithm>
#include <climits>

namespace {
constexpr float W = plat::kCanvasWidth;
constexpr float H = plat::kCanvasHeight;
// The timer runs down from 8, so the buttons come after 1 second and the counters half a second
// later.
constexpr float kButtonsAt = 7.0f;
constexpr float kCountersAt = 6.5f;
constexpr float kCounterScale = 0.6f;
const char* const kButtonsSpx = "4000006";
constexpr int kBadgeLook = 4;
constexpr int kPlayAgainLook = 5;
constexpr int kMainMenuLook = 6;
const char* const kBoardSpx = "2500002";
constexpr int kStatsLook = 2;
constexpr int kStatsAfterRecordLook = 3;
constexpr int kColonLook = 4;
// The run's panel under the board: its centre, the row of time, kills and bosses, and the best score's row.
const plat::Vec2 kStatsAt(W / 2, 168);
constexpr float kStatsValueY = 174;
constexpr float kBestY = 146;
constexpr float kStatsColumn = 140;
constexpr float kStatsScale = 0.55f;
constexpr float kDigitSpacing = 30;
// The row titles end this far left of their counters' first digit.
constexpr float kTitleRight = W / 2 - 44;

// One counting step toward the target, never past it: by `big`, by 100, then by 1.
int countToward(int shown, int target, int big) {
    // With a target of 2350 and a big step of 1000 the number goes 1000, 2000, 2100, 2200, 2300
    // and then up by 1 to 2350. A jump is taken only while the target is further away than its
    // length, so it cannot overshoot; a value at or above the target stays as it is.
    if (shown < target - big) return shown + big;
    if (shown < target - 100) return shown + 100;
    return shown < target ? shown + 1 : shown;
}
} // namespace

HighScoreLayer::HighScoreLayer() = default;
HighScoreLayer::~HighScoreLayer() = default;

void HighScoreLayer::onEnter() {
    VkUILayer::onEnter();
    saveGameData();
    if (!built) {
        // A second entry must not add the board again or restart the opening; it only schedules
        // the update anew.
        built = true;
        setState(kStateOpening);
        timer = kStartTimer;
        buildBoard();
    }
    scheduleUpdate();
}

void HighScoreLayer::onExit() {
    unscheduleUpdate();
    VkUILayer::onExit();
}

void HighScoreLayer::saveGameData() {
    if (stored) return;
    // Set before the work, so a failed save is logged but not tried again, and the coins cannot be
    // added twice.
    stored = true;
    Global* global = Global::instance();
    runScore = global->getScore();
    runCoins = global->getPlayerMoney();
    runSeconds = global->runSeconds;
    runKills = global->kills;
    runBosses = global->bossKills;
    VkXml* xml = VkXml::sharedXml();
    VkEventSaver* store = VkEventSaver::getInstance();
    // The old best has to be read before it is overwritten, as the board shows it later. An equal
    // score is no record.
    previousBest = xml->duQvShuJv(EventKey::kBestScore);
    if (runScore > previousBest) {
        store->setEventValue(EventKey::kBestScore, runScore);
        newRecord = true;
    }
    // A total at the limit stays there rather than turning negative and losing the player's gold.
    const long long gold =
        static_cast<long long>(xml->duQvShuJv(EventKey::kGoldTotal)) + std::max(runCoins, 0);
    // The sum is made in 64 bits and then capped: a total of 2147483000 plus 1000 coins is stored
    // as 2147483647. A negative coin count adds nothing.
    store->setEventValue(EventKey::kGoldTotal, static_cast<int>(std::min<long long>(gold, INT_MAX)));
    // The reset must follow the copies above, since the board takes this run's values from them.
    global->resetDatas();
    if (store->save() != 0)
        plat::log("HighScoreLayer::saveGameData ~~ the run (score %d, coins %d) could not be saved", runScore,
                  runCoins);
}

void HighScoreLayer::buildBoard() {
    addChild(plat::LayerGradient::create(plat::Color4B{216, 197, 71, 255}, plat::Color4B{255, 176, 137, 255}),
             -1);
    ResourcesManager* resources = ResourcesManager::getInstance();
    // Sun rays, clouds and hills over the gradient, so the board stands in a scene rather than on a fill.
    if (plat::Sprite* backdrop = plat::Sprite::create("r26/results_bg.png")) {
        backdrop->setPosition(W / 2, H / 2);
        addChild(backdrop, -1);
    }
    if (BonySprite* board = resources->getSpine2D("jiesuan")) {
        board->setPosition(W / 2 - 20, 270);
        board->setScale(0.8f);
        board->setPlayAnimationOnce(true);
        board->setAnimation("moveIn");
        addChild(board);
        skeleton = board;
    }
    // The order matches the counters' rows: the titles at H - 175, H - 250 and H - 325 stand
    // beside score, coins and floors in createCounters. Moving a row means changing both places.
    const char* const keys[3] = {"jifen", "jinbi", "ceng"};
    for (int i = 0; i < 3; ++i) {
        plat::Label* label = plat::Label::create(VkXml::sharedXml()->getStringByKey(keys[i]), "Arial", 20);
        if (!label) continue;
        label->setColor(plat::Color3B{255, 255, 0});
        // Each title stands on its counter's line and ends left of its first digit.
        label->setPosition(kTitleRight - label->getContentSize().width / 2, H - 175 - 75 * i);
        addChild(label, 2);
    }
    for (int look = 0; look < 2; ++look) {
        if (VkSpriteX* board = resources->getSpriteX(kBoardSpx)) {
            board->setAction(look);
            board->setPosition(W / 2, H - 260);
            addChild(board, 1);
        }
    }
    statsPanel = resources->getSpriteX(kBoardSpx);
    if (statsPanel) {
        statsPanel->setAction(newRecord ? kStatsAfterRecordLook : kStatsLook);
        statsPanel->setPosition(kStatsAt);
        addChild(statsPanel.get(), 1);
    }
}

std::string HighScoreLayer::getTimeText() const {
    // A run of 125.7 seconds is cut to 125 and gives "2:05". The last digit can use seconds % 10
    // because 60 is a multiple of 10. Minutes have no upper limit, so 3600 seconds give "60:00".
    const int seconds = std::max(0, int(runSeconds));
    return std::to_string(seconds / 60) + ":" + char('0' + seconds % 60 / 10) + char('0' + seconds % 10);
}

VkNumber* HighScoreLayer::makeNumber(const char* digits, float x, float y, float scale, int value) {
    VkNumber* number = VkNumber::create();
    number->initNumber(digits, x, y, kDigitSpacing, VkNumber::kGrowRight, value);
    number->setScale(scale);
    number->updateScore(value);
    addChild(number, 3);
    return number;
}

void HighScoreLayer::createStats() {
    // The spacing shrinks with the digits: 30 * 0.55 puts neighbours 16.5 apart.
    const float step = kDigitSpacing * kStatsScale;
    // A value centred on x: its first digit sits half its width left of the middle.
    auto centred = [&](int value, float x) {
        // For 123 the row spans two gaps, 33 in all, so the first digit goes 16.5 left of x.
        const int digits = int(std::to_string(std::max(value, 0)).size());
        return makeNumber("1300004", x - (digits - 1) * step / 2, kStatsValueY, kStatsScale, value);
    };
    // The time as minutes, a colon and two digits of seconds, centred in its column.
    const std::string time = getTimeText();
    // The colon and the two digits of seconds take three characters; the rest are minutes.
    const int minuteDigits = int(time.size()) - 3;
    constexpr float kColonWidth = 10;
    // For "2:05" the width is 16.5 + 10 + 33 = 59.5, so the left edge lies 29.75 left of the
    // column's middle. Digits are placed by their centres, hence the half steps added below.
    const float left = W / 2 - kStatsColumn - (minuteDigits * step + kColonWidth + 2 * step) / 2;
    const int seconds = std::max(0, int(runSeconds));
    makeNumber("1300004", left + step / 2, kStatsValueY, kStatsScale, seconds / 60);
    if (VkSpriteX* colon = ResourcesManager::getInstance()->getSpriteX(kBoardSpx)) {
        colon->setAction(kColonLook);
        colon->setPosition(left + minuteDigits * step + kColonWidth / 2, kStatsValueY);
        addChild(colon, 3);
    }
    const float secondsX = left + minuteDigits * step + kColonWidth + step / 2;
    // Tens and ones are two separate numbers, so 5 seconds show as 0 and 5.
    makeNumber("1300004", secondsX, kStatsValueY, kStatsScale, seconds % 60 / 10);
    makeNumber("1300004", secondsX + step, kStatsValueY, kStatsScale, seconds % 10);
    killDisplay = centred(runKills, W / 2);
    bossDisplay = centred(runBosses, W / 2 + kStatsColumn);
    // Without a record the best before the run is still the best; after one the panel says "previous best".
    bestDisplay = makeNumber("1300003", W / 2 - 10, kBestY, 0.5f, previousBest);
}

VkSpxButton* HighScoreLayer::makeButton(int action, int tag, const plat::Vec2& from, const plat::Vec2& to) {
    VkSpxButton* button = VkSpxButton::createVkSpxButton(
        ResourcesManager::getInstance()->getSpriteX(kButtonsSpx), action, action);
    if (!button) return nullptr;
    // The tag registered here comes back as btnClick's second argument and picks the destination.
    button->registerListener(this, &HighScoreLayer::btnClick, intptr_t(tag));
    button->setPosition(from);
    addChildWidget(button, 10);
    button->runAction(plat::MoveTo::create(0.3f, to));
    return button;
}

void HighScoreLayer::slideInButtons() {
    playAgainButton = makeButton(kPlayAgainLook, kTagPlayAgain, plat::Vec2(-100, 150), plat::Vec2(80, 10));
    mainMenuButton =
        makeButton(kMainMenuLook, kTagMainMenu, plat::Vec2(W + 100, 150), plat::Vec2(W - 80, 10));
    setDefaultFocus(playAgainButton.get());
    setBackButton(mainMenuButton.get());
}

void HighScoreLayer::showRecordBadge() {
    recordBadge = ResourcesManager::getInstance()->getSpriteX(kButtonsSpx);
    if (!recordBadge) return;
    recordBadge->setAction(kBadgeLook);
    recordBadge->setPosition(W / 2 - 145, H - 200);
    recordBadge->setScale(3);
    addChild(recordBadge.get(), 5);
    recordBadge->runAction(plat::ScaleTo::create(0.5f, 1));
    if (VkSpriteX* rays = ResourcesManager::getInstance()->getSpriteX("4000007")) {
        // The badge's picture is not centred on its node: the rays turn about the middle of what is drawn.
        plat::Rect drawn;
        if (recordBadge->getFrameBounds(drawn))
            rays->setPosition(drawn.getMidX() - recordBadge->getPositionX(),
                              drawn.getMidY() - recordBadge->getPositionY());
        // As the badge's child the rays shrink along with it, and the negative depth puts them
        // behind its picture.
        recordBadge->addChild(rays, -1);
        // 10000 turns of 3 seconds last over eight hours, longer than the board is likely to stay
        // open.
        rays->runAction(plat::Repeat::create(plat::RotateBy::create(3, -360), 10000));
    }
}

// Called once, on the change to the counting state. countUp and doTouchBegan use the displays made
// here without a null check, so they may touch them only from that state on.
void HighScoreLayer::createCounters() {
    auto makeCounter = [this](const char* digits, float y) {
        VkNumber* counter = VkNumber::create();
        counter->initNumber(digits, W / 2 - 20, y, 30, VkNumber::kGrowRight, 0);
        counter->setScale(kCounterScale);
        counter->updateScore(0);
        addChild(counter, 3);
        return counter;
    };
    scoreDisplay = makeCounter("1300003", H - 175);
    coinDisplay = makeCounter("1300004", H - 250);
    floorDisplay = makeCounter("1300004", H - 325);
    createStats();
    if (skeleton) {
        skeleton->setPlayAnimationOnce(false);
        skeleton->setAnimation("upDown");
    }
}

void HighScoreLayer::countUp() {
    scoreDisplay->updateScore(countToward(scoreDisplay->getValue(), runScore, 1000));
    coinDisplay->updateScore(countToward(coinDisplay->getValue(), runCoins, 100));
    floorDisplay->updateScore(VkXml::sharedXml()->duQvShuJv(EventKey::kFloor));
}

// One call moves at most one state ahead, even after a long frame, so the buttons are made before
// the counters. The counting goes by updates, not by dt, and reaching the targets does not end its
// state; only a touch does.
void HighScoreLayer::doUpdate(float dt) {
    switch (getState()) {
    case kStateOpening:
        timer -= dt;
        if (timer <= kButtonsAt) {
            setState(kStateButtons);
            slideInButtons();
            if (newRecord) showRecordBadge();
        }
        break;
    case kStateButtons:
        timer -= dt;
        if (timer <= kCountersAt) {
            setState(kStateCounting);
            createCounters();
        }
        break;
    case kStateCounting:
        countUp();
        break;
    default:
        break;
    }
}

bool HighScoreLayer::doTouchBegan(plat::Touch* touch, plat::Event* event) {
    if (getState() == kStateCounting) {
        scoreDisplay->updateScore(runScore);
        coinDisplay->updateScore(runCoins);
        setState(kStateDone);
    }
    return true;
}

void HighScoreLayer::btnClick(plat::Node* sender, intptr_t tag) {
    if (leaving) return;
    // Stays set after the first click, so a second tap or the other button cannot start another
    // scene change.
    leaving = true;
    if (sceneMove) {
        sceneMove(int(tag));
        return;
    }
    ScreenFlow::show(tag == kTagPlayAgain ? ScreenFlow::Screen::LevelSelect : ScreenFlow::Screen::Start);
}
