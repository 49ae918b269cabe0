#include "battle/BattleLayer.h"

#include "base/AudioManager.h"
#include "base/BattleHud.h"
#include "base/GameRandom.h"
#include "base/Global.h"
#include "base/VkValue.h"
#include "battle/EnemyCreater.h"
#include "battle/TouchLayer.h"
#include "enemy/EnemyObj.h"
#include "enemy/EnergyDot.h"
#include "enemy/GameItem.h"
#include "enemy/ItemDropData.h"
#include "enemy/MoneyCoin.h"
#include "enemy/MoveItem.h"
#include "engine/spritex/VkSpriteX.h"
#include "engine/xml/VkXml.h"
#include "module/bone2d/node/BonySprite.h"
#include "plat/Director.h"
#include "plat/Log.h"
#include "plat/Prefetch.h"
#include "player/PlayerPlane.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"
#include "ui/VkNumber.h"
#include "weapon/AttackGuard.h"
#include "weapon/DefendGuard.h"
#include "weapon/DispersonGun.h"
#include "weapon/Effect.h"
#include "weapon/LaserEmitter.h"
#include "weapon/ShotNode.h"
#include "weapon/TrackShotEmitter.h"
#include "weapon/Weapon.h"

#include <algorithm>
#include <climits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace {

// Enemy types 5 to 7 of the level tables are the battleship, the angel and the dragon.
constexpr int kFirstBossType = 5;
constexpr int kCoinBurstCount = 10;
// How many entries ahead a walk over a shot list asks for the shot it will read.
constexpr size_t kPrefetchAhead = 24;

BattleLayer* runningLayer = nullptr;

// Draw bands of the listed objects, bottom to top; the player (z 100) stays above them all. Within a band
// each kind of object gets a z of its own, so that objects of one kind are drawn one after another and the
// renderer can merge them into one GL draw instead of switching textures between interleaved kinds.
enum DrawBand { kEnemyBand, kItemBand, kPlayerShotBand, kEnemyShotBand, kEffectBand, kBandCount };
constexpr int kBandWidth = 15;

int drawZ(DrawBand band, const plat::Node& node) {
    static std::unordered_map<std::type_index, int> slots[kBandCount];
    // The kinds seen last, by the address of their type record: a shot of a known kind finds its slot
    // without hashing its type's name.
    struct Seen {
        const std::type_info* type = nullptr;
        int slot = 0;
    };
    static Seen seen[kBandCount][kBandWidth];
    const std::type_info& type = typeid(node);
    Seen* known = seen[band];
    for (int i = 0; i < kBandWidth && known[i].type; ++i)
        if (known[i].type == &type) return 1 + band * kBandWidth + known[i].slot;
    auto& bandSlots = slots[band];
    const auto found = bandSlots.find(type);
    int slot = 0;
    if (found != bandSlots.end()) {
        slot = found->second;
    } else {
        slot = std::min(int(bandSlots.size()), kBandWidth - 1);
        bandSlots.emplace(type, slot);
    }
    // The newest kind takes the first place, the others move down one (the oldest drops out).
    for (int i = kBandWidth - 1; i > 0; --i)
        known[i] = known[i - 1];
    known[0] = Seen{&type, slot};
    return 1 + band * kBandWidth + slot;
}

int readKey(int key) {
    return VkXml::sharedXml()->duQvShuJv(key);
}
void writeKey(int key, int value) {
    VkEventSaver::getInstance()->setEventValue(key, value);
}

// Drops every finished entry in one pass.
template <class List> void dropDead(List& list) {
    std::erase_if(list, [](const auto& entry) { return !entry || entry->getIsDead(); });
}

// A dead shot's entry is the last reference to it, and dropping it destroys the shot and hands its look back
// to the pool: both are asked for a few steps ahead (the shot's first line has come by then and holds the
// look's address), so that the walk does not wait for them.
void prefetchRelease(const ShotNode* shot) {
    if (!shot || !shot->getIsDead()) return;
    plat::prefetchForWrite(shot, sizeof(ShotNode));
    // The look's first two lines: its count and clean-up state, and the parent it is taken from.
    if (shot->getChildrenCount() > 0) plat::prefetchForWrite(shot->getChildren().front(), 128);
}

// Closes the gaps a walk left where it dropped dead shots, however the walk ends: one pass instead of an
// erase for each of them.
template <class List> class GapCloser {
public:
    explicit GapCloser(List& list) : list_(list) {}
    ~GapCloser() {
        std::erase_if(list_, [](const auto& entry) { return !entry; });
    }
    GapCloser(const GapCloser&) = delete;
    GapCloser& operator=(const GapCloser&) = delete;

private:
    List& list_;
};

// A stock after adding n, held at the largest int rather than wrapping round to a negative count.
int stockPlus(int stock, int n) {
    return int(std::min<long long>(INT_MAX, static_cast<long long>(stock) + n));
}

// Stops every playing skeleton in the subtree of `node` and keeps it in `held`.
void holdSkeletons(plat::Node* node, std::vector<plat::RefPtr<BonySprite>>& held) {
    for (plat::Node* child : node->getChildren()) {
        if (auto* skeleton = dynamic_cast<BonySprite*>(child); skeleton && skeleton->getPlayAnimation()) {
            skeleton->setPlayAnimation(false);
            held.emplace_back(skeleton);
        }
        holdSkeletons(child, held);
    }
}

// A coin near p, at a random offset of up to 50 units on each axis.
MoneyCoin* coinNear(const plat::Vec2& p) {
    MoneyCoin* coin = MoneyCoin::create();
    coin->setKuaiSu(false);
    const float u = gameRandomFraction();
    const float v = gameRandomFraction();
    coin->setPosition(p.x + 100 * u - 50, p.y + 100 * v - 50);
    return coin;
}

} // namespace

BattleLayer::BattleLayer() = default;
BattleLayer::~BattleLayer() {
    if (runningLayer == this) runningLayer = nullptr;
}

BattleLayer* BattleLayer::create() {
    return plat::makeAutoreleased<BattleLayer>(true);
}
BattleLayer* BattleLayer::createEmpty() {
    return plat::makeAutoreleased<BattleLayer>(false);
}
BattleLayer* BattleLayer::getRunning() {
    return runningLayer;
}

plat::Node* BattleLayer::getPlayerNode() const {
    return player.get();
}

bool BattleLayer::getIsPlayerDying() const {
    return player && player->isDying();
}

plat::Node* BattleLayer::getEnemyNode(int index) const {
    return index >= 0 && index < int(enemyList.size()) ? enemyList[size_t(index)].get() : nullptr;
}

int BattleLayer::getWaveNumber() const {
    return enemyCreater ? enemyCreater->getLevelManager().getWaveNumber() : 0;
}

void BattleLayer::showLevelUp() {
    if (hud) hud->addUpLv();
}

void BattleLayer::showProgress(int progress) {
    if (hud) hud->setJinDu(progress);
}

void BattleLayer::showFloor(int floor) {
    if (hud) hud->setJiCeng(floor);
}

bool BattleLayer::init(bool setUp) {
    if (!plat::Layer::init()) return false;
    setUpOnEnter = setUp;
    return true;
}

void BattleLayer::onEnter() {
    plat::Layer::onEnter();
    runningLayer = this;
    if (setUpDone) return;
    setUpDone = true;
    scheduleUpdate();
    if (!setUpOnEnter) return;

    setUpPlayer();
    TouchLayer* touch = TouchLayer::create();
    touchLayer = touch;
    addChild(touch);
    dragging = false;
    dirTimer = 0;
    deathTimer = 0.1f;
    if (EnemyCreater* creater = EnemyCreater::create()) {
        enemyCreater = creater;
        addChild(creater);
    }
    // The store is loaded here, on entering, so that what the battle scene and the tutorial write after
    // adding this layer is kept.
    VkEventSaver::getInstance()->load();
    writeKey(EventKey::kFloor, 1);
    setUpStocks();
    writeKey(EventKey::kCoinShower, 0);
}

void BattleLayer::onExit() {
    if (runningLayer == this) runningLayer = nullptr;
    plat::Layer::onExit();
}

void BattleLayer::setPlayer(PlayerPlane* plane) {
    if (player.get() == plane) return;
    if (player) removeChild(player.get(), true);
    player = plane;
    if (plane) addChild(plane, 100);
}

void BattleLayer::setUpPlayer() {
    PlayerPlane* plane = PlayerPlane::create();
    plane->setPosition(plat::kCanvasWidth / 2, 100);
    setPlayer(plane);
    lastPos = plane->getPosition();
    plane->getHp()->setValue(1);
    if (Global::instance()->getisBuyDefence()) addChild(DefendGuard::create());
    if (Global::instance()->getisBuyAttack()) addChild(AttackGuard::create());
    plane->setLevelUp(1);
    scheduleOnce([this](float) { startBonus(); }, 0.1f, "BattleLayer::startBonus");
}

void BattleLayer::setUpStocks() {
    plat::Node* scene = getParent();
    auto makeDisplay = [scene](float x, int count) {
        VkNumber* display = VkNumber::create();
        display->initNumber("1300004", x, 35, 20, VkNumber::kGrowRight, count);
        if (scene) scene->addChild(display, 10);
        display->updateScore(count);
        display->setScale(0.6f);
        return plat::RefPtr<VkNumber>(display);
    };
    baoHuZhaoNum = readKey(EventKey::kShieldStock);
    baoHuZhaoDisplay = makeDisplay(380, baoHuZhaoNum);
    biShaNum = readKey(EventKey::kBombStock);
    biShaDisplay = makeDisplay(70, biShaNum);
}

void BattleLayer::startBonus() {
    if (readKey(EventKey::kSkillExtra) != 1) return;
    if (player) player->setLevelUp(2);
    writeKey(EventKey::kSkillExtra, 0);
    showLevelUp();
    VkEventSaver::getInstance()->save();
}

void BattleLayer::doUpdate(float dt) {
    if (getIsPauseUpdate()) return;
    Global::instance()->runSeconds += dt;
    if (player && touchLayer) {
        updatePlayerDir(dt);
        moveThePlayer();
    }
    checkEnemyBulletCollide();
    checkPlayerBulletCollide();
    dropDead(enemyList);
    dropDead(itemList);
    dropDead(effectList);
    if (!player) return;
    if (player->isDying()) {
        plat::log("dying ..");
        deathTimer -= dt;
        if (deathTimer <= kTimerDone) showResults();
        return;
    }
    if (TrackShotEmitter* track = player->getTrackGum()) track->doUpdate2(dt);
    if (DispersonGun* dispers = player->getDispersGum()) dispers->doUpdate2(dt);
}

void BattleLayer::setIsPauseUpdate(bool paused) {
    const bool wasPaused = getIsPauseUpdate();
    plat::Layer::setIsPauseUpdate(paused);
    if (paused && !wasPaused) {
        holdSkeletons(this, heldSkeletons);
    } else if (!paused && wasPaused) {
        for (const auto& skeleton : heldSkeletons)
            skeleton->setPlayAnimation(true);
        heldSkeletons.clear();
    }
}

void BattleLayer::showResults() {
    if (resultsShown) return;
    resultsShown = true;
    if (resultsMove) {
        resultsMove();
    } else {
        plat::log("BattleLayer::showResults ~~ no results scene !!!");
    }
    if (player) player->setLevelUp(0);
}

void BattleLayer::updatePlayerDir(float dt) {
    dirTimer -= dt;
    if (dirTimer > kTimerDone) return;
    dirTimer = 0;
    const float x = player->getPositionX();
    if (x < lastPos.x - 15) {
        if (player->getDir() != PlayerPlane::kDirSide) player->setDir(PlayerPlane::kDirSide);
    } else if (x > lastPos.x + 15) {
        if (player->getDir() != PlayerPlane::kDirSideMirrored) player->setDir(PlayerPlane::kDirSideMirrored);
    } else {
        player->setDir(PlayerPlane::kDirFront);
    }
    lastPos = player->getPosition();
    dirTimer = 0.25f;
}

void BattleLayer::moveThePlayer() {
    const bool touched = touchLayer->isTouched();
    if (!dragging) {
        const plat::Vec2 p = player->getPosition();
        const plat::Rect grab(p.x - 50, p.y - 80, 100, 140);
        if (touched && grab.containsPoint(touchLayer->getCurrentPoint())) {
            dragging = true;
            // A finger that slid onto her picks her up where she is: the drag counts from here.
            dragStartPos = p;
            touchLayer->setDragAnchor(touchLayer->getCurrentPoint());
            steeringFinger = touchLayer->getSteeringFingers();
        }
        return;
    }
    if (!touched) {
        dragging = false;
        lastPos = player->getPosition();
        player->setDir(PlayerPlane::kDirFront);
        return;
    }
    if (steeringFinger != touchLayer->getSteeringFingers()) {
        // Another finger steers now, anchored where it is: she goes on from where she is.
        steeringFinger = touchLayer->getSteeringFingers();
        dragStartPos = player->getPosition();
    }
    const plat::Vec2 current = touchLayer->getCurrentPoint();
    plat::Vec2 anchor = touchLayer->getDragAnchor();
    plat::Vec2 p = dragStartPos + (current - anchor);
    // At a border the drag is re-anchored, so that moving the finger back moves the witch back at once.
    if (p.x <= 0) {
        p.x = dragStartPos.x = 0;
        anchor.x = current.x;
    } else if (p.x >= plat::kCanvasWidth) {
        p.x = dragStartPos.x = plat::kCanvasWidth;
        anchor.x = current.x;
    }
    const float top = plat::kCanvasHeight - 50;
    if (p.y <= 0) {
        p.y = dragStartPos.y = 0;
        anchor.y = current.y;
    } else if (p.y >= top) {
        p.y = dragStartPos.y = top;
        anchor.y = current.y;
    }
    touchLayer->setDragAnchor(anchor);
    player->setPosition(p);
}

void BattleLayer::checkEnemyBulletCollide() {
    const GapCloser closer(enemyShotList);
    for (size_t i = enemyShotList.size(); i-- > 0;) {
        if (i >= enemyShotList.size()) continue;
        if (i >= kPrefetchAhead) __builtin_prefetch(enemyShotList[i - kPrefetchAhead].get());
        if (i >= kPrefetchAhead / 2) prefetchRelease(enemyShotList[i - kPrefetchAhead / 2].get());
        // The list's entry holds the shot while it is looked at; only a hit, which may burst it into more
        // shots, holds it on its own.
        ShotNode* const passing = enemyShotList[i].get();
        if (!passing || passing->getIsDead()) {
            enemyShotList[i] = nullptr;
            continue;
        }
        if (!player || player->isDying() || !player->checkCollideBullet(passing)) continue;
        const plat::RefPtr<ShotNode> shot(passing);
        shot->explode();
        if (readKey(EventKey::kTutorialProtection) == EventKey::kProtectionOn || player->isProtected())
            continue;

        AudioManager::getInstance()->playEffectMusic("music/beHurt.mp3");
        VkValue* hp = player->getHp();
        hp->subValue(shot->getDamage() ? shot->getDamage()->getValue() : 0);
        if (readKey(EventKey::kReliveExtra) == 1) {
            writeKey(EventKey::kReliveExtra, 0);
            hp->setValue(1);
            // The shot that hit may have burst into more on her; a short, blinking bubble lets them pass.
            player->setIsNoHurt(true, PlayerPlane::kReviveFrames);
            VkEventSaver::getInstance()->save();
            return;
        }
        if (hp->getValue() > 0) return;
        if (baoHuZhaoNum >= 1) {
            --baoHuZhaoNum;
            if (baoHuZhaoDisplay) baoHuZhaoDisplay->updateScore(baoHuZhaoNum);
            hp->setValue(1);
            player->setIsNoHurt(true);
            saveStock(EventKey::kShieldStock, baoHuZhaoNum);
            continue;
        }
        player->beKilled();
        return;
    }
}

void BattleLayer::checkPlayerBulletCollide() {
    const size_t enemyCount = enemyList.size();
    const GapCloser closer(playerShotList);
    for (size_t i = playerShotList.size(); i-- > 0;) {
        if (i >= playerShotList.size()) continue;
        // The shots lie all over the pool's memory: the one looked at a few steps on is fetched meanwhile.
        if (i >= kPrefetchAhead) __builtin_prefetch(playerShotList[i - kPrefetchAhead].get());
        if (i >= kPrefetchAhead / 2) prefetchRelease(playerShotList[i - kPrefetchAhead / 2].get());
        ShotNode* const passing = playerShotList[i].get();
        if (!passing || passing->getIsDead()) {
            playerShotList[i] = nullptr;
            continue;
        }
        if (enemyCount == 0) continue;
        const plat::RefPtr<ShotNode> shot(passing);
        for (size_t j = enemyCount; j-- > 0;) {
            // Held by its entry, which stays until the dead are dropped after the walks.
            EnemyObj* const enemy = enemyList[j].get();
            // A dead enemy (killed earlier in this frame) ends the walk: it is dropped from the list in the
            // next step.
            if (!enemy || enemy->getIsDead()) break;
            if (!enemy->collideBullet(shot.get())) continue;
            shot->explode();
            if (enemy->isFreeHurt()) enemy->addHurtEff(shot->getPosition());
            if (enemy->getIsDead()) enemyBeKilled(enemy);
            break;
        }
    }
}

void BattleLayer::enemyBeKilled(EnemyObj* enemy) {
    const plat::Vec2 p = enemy->getPosition();
    EnergyDot* dot = EnergyDot::create();
    dot->setPosition(p);
    addItem(dot);
    enemy->explode();
    Global::instance()->score += enemy->getScore();
    Global::instance()->addKill(enemy->getEnemyType() >= kFirstBossType);

    if (readKey(EventKey::kCoinShower) != 0) {
        writeKey(EventKey::kCoinShower, 0);
        for (int i = 0; i < kCoinBurstCount; ++i)
            addItem(coinNear(p));
    }

    float dropChance = 0;
    // The drop record's coins (doubled by the "money" extra) come with every kill.
    if (ItemDropData* drop = enemy->getDropData()) {
        const int coins = drop->checkMoneyNum();
        for (int i = 0; i < coins; ++i)
            addItem(coinNear(p));
        dropChance = drop->getMoneyPersent();
    }

    auto dropItem = [this, p](int kind) {
        GameItem* item = GameItem::create();
        item->setType(kind);
        item->setPosition(p);
        addItem(item);
    };
    if (readKey(EventKey::kTutorialDrops) == EventKey::kDropsShieldNext) {
        writeKey(EventKey::kTutorialDrops, EventKey::kDropsBombDue);
        dropItem(kItemShield);
    }
    if (readKey(EventKey::kTutorialDrops) == EventKey::kDropsBombNext) {
        dropItem(kItemBomb);
        writeKey(EventKey::kTutorialDrops, EventKey::kDropsDone);
    }
    if (readKey(EventKey::kTutorialProtection) != EventKey::kProtectionOn) {
        if (gameRandomInt() % 100 < long(int(dropChance)))
            dropItem(gameRandomInt() % 100 > 49 ? kItemShield : kItemBomb);
    }
}

void BattleLayer::enemyQuanSi() {
    if (biShaNum < 1 || (player && player->isDying())) return;
    --biShaNum;
    saveStock(EventKey::kBombStock, biShaNum);
    if (biShaDisplay) biShaDisplay->updateScore(biShaNum);
    if (player) player->addChild(LaserEmitter::create(), -1);
    AudioManager::getInstance()->playEffectMusic("music/laser.mp3");
}

void BattleLayer::addBaoHuZhao() {
    if (baoHuZhaoNum < 1 || (player && player->isDying())) return;
    --baoHuZhaoNum;
    if (player) player->setIsNoHurt(true);
    if (baoHuZhaoDisplay) baoHuZhaoDisplay->updateScore(baoHuZhaoNum);
    saveStock(EventKey::kShieldStock, baoHuZhaoNum);
}

void BattleLayer::playerAddBiShaiNum(int n) {
    biShaNum = stockPlus(biShaNum, n);
    saveStock(EventKey::kBombStock, biShaNum);
    if (biShaDisplay) biShaDisplay->updateScore(biShaNum);
}

void BattleLayer::playerAddBaoHuZhaoNum(int n) {
    baoHuZhaoNum = stockPlus(baoHuZhaoNum, n);
    saveStock(EventKey::kShieldStock, baoHuZhaoNum);
    if (baoHuZhaoDisplay) baoHuZhaoDisplay->updateScore(baoHuZhaoNum);
}

void BattleLayer::saveStock(int key, int value) {
    writeKey(key, value);
    VkEventSaver::getInstance()->save();
}

void BattleLayer::addEnemy(EnemyObj* enemy) {
    if (!enemy) return;
    addChild(enemy, drawZ(kEnemyBand, *enemy));
    enemyList.emplace_back(enemy);
}

void BattleLayer::addPlayerShot(ShotNode* shot) {
    if (!shot) return;
    addChild(shot, drawZ(kPlayerShotBand, *shot));
    playerShotList.emplace_back(shot);
}

void BattleLayer::addEnemyShot(ShotNode* shot) {
    if (!shot) return;
    addChild(shot, drawZ(kEnemyShotBand, *shot));
    enemyShotList.emplace_back(shot);
}

void BattleLayer::addEffect(Effect* effect) {
    if (!effect) return;
    addChild(effect, drawZ(kEffectBand, *effect));
    effectList.emplace_back(effect);
}

void BattleLayer::addItem(MoveItem* item) {
    if (!item) return;
    addChild(item, drawZ(kItemBand, *item));
    itemList.emplace_back(item);
}
