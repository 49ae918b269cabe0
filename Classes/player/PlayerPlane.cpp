/*
 * Runs the player's plane: its figures, guns, temporary protection and death. init sets only the
 * hit points; figures, shield and guns are made on the first onEnter, and the setters skip
 * whichever of them is still null. Protection feeds both the countdown in doUpdate and the choice
 * of hit area. Once beKilled sets dying, update and doUpdate return at once.
 */
#include "player/PlayerPlane.h"

#include "base/AudioManager.h"
#include "base/BattleWorld.h"
#include "base/VkValue.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "module/bone2d/node/BonySprite.h"
#include "plat/Log.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"
#include "weapon/DispersonGun.h"
#include "weapon/PumpkinEmitter.h"
#include "weapon/ScatterGun.h"
#include "weapon/ShotNode.h"
#include "weapon/TrackShotEmitter.h"
#include "weapon/bulletBomb.h"

#include <algorithm>

namespace {

struct GunLevels {
    int scatter, dispers, track, pumpkin;
};

// Gun levels for weapon levels 0 to 5.
constexpr GunLevels kGunLevels[] = {
    {0, 0, 0, 0}, {1, 1, 1, 0}, {2, 1, 2, 1}, {2, 2, 3, 1}, {2, 3, 3, 2}, {2, 3, 3, 3},
};

plat::Rect offsetRect(const plat::Rect& r, const plat::Vec2& by) {
    return {r.origin.x + by.x, r.origin.y + by.y, r.size.width, r.size.height};
}

// A missing skeleton is logged and gives null, so callers must check the result.
BonySprite* makeFigure(const char* skeleton, const char* animation, float scaleX, float scaleY) {
    BonySprite* figure = ResourcesManager::getInstance()->getSpine2D(skeleton);
    if (!figure) {
        plat::log("PlayerPlane::loadLooks ~~ skeleton %s not found !!!", skeleton);
        return nullptr;
    }
    // As long as the figure has not been built by entering a scene, this only stores the name; the
    // animation starts when it enters.
    figure->setAnimation(animation);
    figure->setScale(scaleX, scaleY);
    return figure;
}

} // namespace

PlayerPlane::PlayerPlane() = default;
PlayerPlane::~PlayerPlane() = default;

PlayerPlane* PlayerPlane::create() {
    return plat::makeAutoreleased<PlayerPlane>();
}

bool PlayerPlane::init() {
    hp = std::make_unique<VkValue>();
    hp->setMaxValue(15);
    hp->fullValue();
    return true;
}

void PlayerPlane::onEnter() {
    plat::Node::onEnter();
    // Entering the scene again must not add a second set of figures and guns.
    if (entered) return;
    entered = true;
    loadLooks();
    // Has to follow loadLooks: with no figures yet, setDir would only record the direction and all
    // of them would stay visible.
    setDir(kDirFront);
    createGuns();
    setIsNoHurt(false);
    setDir(kDirFront);
}

void PlayerPlane::loadLooks() {
    frontFigure = makeFigure("witch", "zhengbei", 0.7f, 0.7f);
    sideFigure = makeFigure("witch2", "ceshen", 0.7f, 0.7f);
    // The negative x scale flips the side skeleton, so both side views share one skeleton.
    mirroredFigure = makeFigure("witch2", "ceshen", -0.7f, 0.7f);
    for (BonySprite* figure : {frontFigure.get(), sideFigure.get(), mirroredFigure.get()})
        if (figure) addChild(figure);

    ResourcesManager* resources = ResourcesManager::getInstance();
    markerSprite = resources->getSpriteX("500007");
    if (markerSprite) {
        markerSprite->setPosition(0, 12);
        addChild(markerSprite.get());
    }
    shieldSprite = resources->getSpriteX("1400004");
    if (shieldSprite) {
        shieldSprite->setPosition(0, 0);
        addChild(shieldSprite.get());
    }
}

void PlayerPlane::createGuns() {
    m_scatterGun = ScatterGun::create();
    m_scatterGun->setPosition(0, 50);
    m_scatterGun->level = 1;
    addChild(m_scatterGun.get(), -1);
    m_dispersGum = DispersonGun::create();
    m_dispersGum->level = 1;
    addChild(m_dispersGum.get(), -1);
    m_trackGum = TrackShotEmitter::create();
    m_trackGum->level = 1;
    addChild(m_trackGum.get(), -1);
    m_pumpkinGum = PumpkinEmitter::create();
    m_pumpkinGum->level = 0;
    addChild(m_pumpkinGum.get(), -1);

    // Needs the guns to exist, since setLevelUp skips null ones. Row 1 sets scatter, dispers and
    // track to 1 and pumpkin to 0.
    setLevelUp(1);
    plat::log("SHOW LV");
    plat::log("m_scatterGun  Lv: %d", m_scatterGun->level);
    plat::log("m_dispersGum  Lv: %d", m_dispersGum->level);
    plat::log("m_trackGum  Lv: %d", m_trackGum->level);
    plat::log("m_pumpkinGum  Lv: %d", m_pumpkinGum->level);
}

void PlayerPlane::setLevelUp(int level) {
    // No level below 0: a negative one would be kept and shown as it is.
    level = std::max(level, 0);
    weaponLevel = level;
    // The table ends at 5. A higher level, say 7, is still stored in weaponLevel, but the guns
    // keep the levels they had.
    if (level > 5) return;
    const GunLevels& levels = kGunLevels[level];
    if (m_scatterGun) m_scatterGun->level = levels.scatter;
    if (m_dispersGum) m_dispersGum->level = levels.dispers;
    if (m_trackGum) m_trackGum->level = levels.track;
    if (m_pumpkinGum) m_pumpkinGum->level = levels.pumpkin;
}

void PlayerPlane::setDir(int d) {
    for (BonySprite* figure : {frontFigure.get(), sideFigure.get(), mirroredFigure.get()})
        if (figure) figure->setVisible(false);
    dir = d;
    // A direction other than these three is stored too and leaves all figures hidden.
    BonySprite* shown = d == kDirFront          ? frontFigure.get()
                        : d == kDirSide         ? sideFigure.get()
                        : d == kDirSideMirrored ? mirroredFigure.get()
                                                : nullptr;
    if (shown) shown->setVisible(true);
}

void PlayerPlane::setIsNoHurt(bool b, int frames) {
    noHurt = b;
    noHurtTimer = frames;
    if (shieldSprite) shieldSprite->setVisible(b);
}

bool PlayerPlane::isProtected() const {
    // The saved tutorial event protects on its own, so the plane can remain protected after noHurt
    // is cleared.
    return VkEventSaver::getInstance()->getEventValue(EventKey::kTutorialProtection) ==
               EventKey::kProtectionOn ||
           noHurt;
}

void PlayerPlane::doUpdate(float) {
    if (dying || !isProtected()) return;
    // Counts calls, not seconds: the time step is ignored, so how long protection lasts depends on
    // the call rate.
    --noHurtTimer;
    // Near the end the shield blinks, hidden whenever the count divides by five: shown at 6,
    // hidden at 5, shown at 4.
    if (noHurtTimer < kBlinkFrames && shieldSprite) shieldSprite->setVisible(noHurtTimer % 5 != 0);
    if (noHurtTimer <= 0) {
        noHurtTimer = 0;
        setIsNoHurt(false);
    }
}

void PlayerPlane::update(float dt) {
    if (dying) return;
    plat::Node::update(dt);
}

plat::Rect PlayerPlane::getHitRect() const {
    return offsetRect(hitBox, getPosition());
}

plat::Rect PlayerPlane::getHitArea() const {
    // While protected, shots collide with the shield picture's frame 0. Its bounds need only the
    // plane's position added, as the shield sits at (0, 0). Without a shield sprite or bounds, the
    // normal hit box applies.
    plat::Rect bounds;
    if (isProtected() && shieldSprite && shieldSprite->getFrameBounds(0, bounds))
        return offsetRect(bounds, getPosition());
    return getHitRect();
}

bool PlayerPlane::checkCollideBullet(ShotNode* shot) const {
    return shot && getHitArea().intersectsRect(shot->getCollisionRect());
}

void PlayerPlane::beKilled() {
    // Later calls do nothing, so the sound and the explosion happen once per death.
    if (dying) return;
    // The casts give the list a single element type, which the differing gun classes would not.
    for (Weapon* gun : {static_cast<Weapon*>(m_scatterGun.get()), static_cast<Weapon*>(m_dispersGum.get()),
                        static_cast<Weapon*>(m_trackGum.get()), static_cast<Weapon*>(m_pumpkinGum.get())})
        if (gun) gun->level = 1;
    dying = true;
    setVisible(false);
    AudioManager::getInstance()->playEffectMusic("music/witchFall.mp3");
    // Outside a battle there is no explosion. Inside one it is handed to the battle at the plane's
    // position rather than added to this node, which has just been hidden.
    if (BattleWorld* battle = BattleWorld::of(this)) {
        bulletBomb* explosion = bulletBomb::create("120005");
        explosion->setPosition(getPosition());
        battle->addEffect(explosion);
    }
}
