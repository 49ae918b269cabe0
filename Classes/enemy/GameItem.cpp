/*
 * Moves a pick-up around the canvas until it touches the player, then applies its effect and marks
 * it dead. setType chooses the look for the kind, and onEnter calls it if no look exists yet, then
 * draws a random drift. Each frame moves first and tests for a touch at the new position. getItem
 * then either levels up one of the player's guns or passes the work to one of the four helpers at
 * the end.
 */
#include "enemy/GameItem.h"

#include "base/AudioManager.h"
#include "base/BattleWorld.h"
#include "base/GameRandom.h"
#include "base/VkValue.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "player/PlayerPlane.h"
#include "weapon/DispersonGun.h"
#include "weapon/PumpkinEmitter.h"
#include "weapon/ScatterGun.h"
#include "weapon/TrackMissile.h"
#include "weapon/TrackShotEmitter.h"

#include "plat/Log.h"
#include "plat/ParticleSystem.h"
#include "plat/Sprite.h"

#include <cmath>

namespace {

struct ItemLook {
    int action;
    const char* picture;
};

// The look of kinds 1 to 8: the action of "1400001" and the extra picture on top, if any.
constexpr ItemLook kItemLooks[8] = {
    {1, nullptr}, {1, nullptr},
    {1, nullptr}, {1, nullptr},
    {4, nullptr}, {3, "r25/r251/tb_bisha.png"},
    {2, nullptr}, {0, "r25/r251/tb_baohuzhao.png"},
};

// The bounds of frame 0 of a look, moved by its owner's position; a point at the position without a look.
plat::Rect frameZeroBounds(const VkSpriteX* sprite, const plat::Vec2& position) {
    plat::Rect bounds;
    // Frame 0 is used whatever frame is showing, so the touch area doesn't change with the
    // animation.
    if (!sprite || !sprite->getFrameBounds(0, bounds)) return plat::Rect(position.x, position.y, 0, 0);
    bounds.origin = bounds.origin + position;
    return bounds;
}

} // namespace

GameItem::GameItem() = default;
GameItem::~GameItem() = default;

void GameItem::setType(int k) {
    kind = k;
    // The kind may be changed on a live item, so the old look and picture leave the scene before
    // new ones are made.
    if (sprite) sprite->removeFromParentAndCleanup(true);
    if (picture) picture->removeFromParentAndCleanup(true);
    // Not every kind has a picture, so the old pointer must not linger; sprite needs no reset
    // because it is overwritten next.
    picture.reset();
    sprite = ResourcesManager::getInstance()->getSpriteX("1400001");
    const bool known = kind >= kItemScatter && kind <= kItemKindLast;
    // Kinds count from 1 and rows from 0, so kind 6 reads row 5. Testing known first keeps an
    // unknown kind from indexing outside the table.
    if (known && kItemLooks[kind - 1].picture) {
        picture = plat::Sprite::create(kItemLooks[kind - 1].picture);
        if (picture) addChild(picture.get(), 2);
    }
    if (!sprite) return;
    sprite->setAction(known ? kItemLooks[kind - 1].action : 0);
    sprite->setScale(0.8f);
    addChild(sprite.get());
}

void GameItem::onEnter() {
    MoveItem::onEnter();
    if (entered) return;
    entered = true;
    if (!sprite) setType(kind);
    const float p = gameRandomRange(0, 4);
    // The first draw picks the side and this one the speed. Both ranges stay at least 1 away from
    // zero, so an item never hangs still or drops straight down.
    driftX = p < 2 ? gameRandomRange(-2.5f, -1.0f) : gameRandomRange(1.0f, 2.5f);
    driftY = gameRandomRange(-3.5f, -1.0f);
}

void GameItem::doUpdate(float) {
    if (getIsDead()) return;
    randomMove();
    checkCollide();
}

void GameItem::randomMove() {
    float x = getPositionX() + driftX;
    float y = getPositionY() + driftY;
    if (x <= 0) {
        x = 0;
        // Setting the sign, rather than flipping it, always sends the item inward. At x = 2 with a
        // drift of -2.5 it would reach -0.5, so it is put at 0 and leaves at +2.5.
        driftX = std::fabs(driftX);
    } else if (x >= plat::kCanvasWidth) {
        x = plat::kCanvasWidth;
        driftX = -std::fabs(driftX);
    }
    if (y <= 0) {
        y = 0;
        driftY = std::fabs(driftY);
    } else if (y >= plat::kCanvasHeight) {
        y = plat::kCanvasHeight;
        driftY = -std::fabs(driftY);
    }
    setPosition(x, y);
}

bool GameItem::checkCollide() {
    PlayerPlane* player = findPlayer();
    // A dying player collects nothing, and the item goes on drifting.
    if (getIsDead() || !player || player->isDying()) return false;
    const plat::Rect own = frameZeroBounds(sprite.get(), getPosition());
    // The marker's bounds are preferred as the touch area, with the player's hit rectangle as the
    // fallback.
    const plat::Rect target = player->getMarkerSprite()
                                  ? frameZeroBounds(player->getMarkerSprite(), player->getPosition())
                                  : player->getHitRect();
    if (!own.intersectsRect(target)) return false;
    getItem();
    setIsDead(true);
    return true;
}

void GameItem::getItem() {
    plat::log("Chi Dao Ju %d", kind);
    // assoilMissile and fullLife play sounds of their own, so their kinds skip the common one.
    if (kind != 5 && kind != 7) AudioManager::getInstance()->playEffectMusic("music/pickUp.mp3");
    PlayerPlane* player = findPlayer();
    Weapon* gun = nullptr;
    switch (kind) {
    case kItemScatter:
        if (player) gun = player->getScatterGun();
        break;
    case kItemDispers:
        if (player) gun = player->getDispersGum();
        break;
    case kItemPumpkin:
        if (player) gun = player->getPumpkinGum();
        break;
    case kItemTrack:
        if (player) gun = player->getTrackGum();
        break;
    case kItemMissiles:
        assoilMissile();
        break;
    case kItemBomb:
        assoilLaser();
        break;
    case kItemHealth:
        fullLife();
        break;
    case kItemShield:
        noHurt();
        break;
    default:
        break;
    }
    // gun stays null for the kinds without a gun and when there is no player, so one test covers
    // them all.
    if (gun) gun->levelUp();
}

// Launches ten missiles, six from a row near the bottom and two from each side. Outside a battle
// nothing is launched and no sound plays.
void GameItem::assoilMissile() {
    BattleWorld* battle = BattleWorld::of(this);
    if (!battle) return;
    const auto launch = [battle](float x, float y, float heading) {
        TrackMissile* missile = TrackMissile::create();
        if (!missile) return;
        missile->setPosition(x, y);
        if (VkValue* damage = missile->getDamage()) damage->setValue(kMissileDamage);
        battle->addPlayerShot(missile);
        // After adding: a missile takes its default heading when it enters the scene.
        missile->setAngle(heading);
    };
    for (int i = 1; i <= 6; ++i)
        launch(plat::kCanvasWidth / 7 * float(i), 10, 1.57f);
    for (int i = 1; i <= 2; ++i) {
        // The sides mirror each other around 1.57, and the higher pair tilts further: 1.47 and
        // 1.67 at y = 80, then 1.37 and 1.77 at y = 160.
        launch(10, 80.0f * float(i), 1.57f - 0.1f * float(i));
        launch(plat::kCanvasWidth - 10, 80.0f * float(i), 1.57f + 0.1f * float(i));
    }
    AudioManager::getInstance()->playEffectMusic("music/genZong.mp3");
}

void GameItem::assoilLaser() {
    if (BattleWorld* battle = BattleWorld::of(this)) battle->playerAddBiShaiNum(1);
}

void GameItem::fullLife() {
    PlayerPlane* player = findPlayer();
    if (!player) return;
    // The refill doesn't depend on the particles below, so it still happens when they fail to
    // load.
    if (VkValue* hp = player->getHp()) hp->fullValue();
    ResourcesManager* resources = ResourcesManager::getInstance();
    if (plat::ParticleSystem* particles = resources->loadParticleSystemQuad("r11", "addHp")) {
        particles->setTexture(resources->loadTexture2D("r11", "addHp"));
        // Nothing here keeps a pointer to the particles, so they have to remove themselves from
        // the player when done.
        particles->setAutoRemoveOnFinish(true);
        particles->setPosition(0, -50);
        player->addChild(particles);
    }
    AudioManager::getInstance()->playEffectMusic("music/addHp.mp3");
}

// Like assoilLaser, this only passes a 1 to the battle. Without a battle the item is still used
// up, since checkCollide marks it dead either way.
void GameItem::noHurt() {
    if (BattleWorld* battle = BattleWorld::of(this)) battle->playerAddBaoHuZhaoNum(1);
}
