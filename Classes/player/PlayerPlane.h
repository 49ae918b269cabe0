#pragma once
// The player's craft, a flying witch: one of three skeleton figures by lean direction, a marker dot that
// shows her 12 x 12 hit box, a shield bubble while she is invulnerable, her four guns as children at z -1 (so
// they run before her own step), her hit points, and her death with an explosion.

#include "plat/Node.h"
#include "plat/Ref.h"
#include "plat/Types.h"

#include <memory>

class BonySprite;
class VkSpriteX;
class VkValue;
class ShotNode;
class ScatterGun;
class DispersonGun;
class TrackShotEmitter;
class PumpkinEmitter;

class PlayerPlane : public plat::Node {
public:
    static constexpr int kDirFront = 0;
    static constexpr int kDirSide = 1;
    static constexpr int kDirSideMirrored = 2;
    // Frames of invulnerability a shield gives; the bubble blinks over the last kBlinkFrames of them.
    static constexpr int kNoHurtFrames = 450;
    static constexpr int kBlinkFrames = 130;
    // Frames of invulnerability after a bought revive: shorter than a shield's, so the bubble blinks all along.
    static constexpr int kReviveFrames = 90;

    static PlayerPlane* create();
    ~PlayerPlane() override;

    void onEnter() override;
    void doUpdate(float dt) override;
    // Nothing below a dying witch runs: her hidden guns fire no more.
    void update(float dt) override;

    // Sets the four guns' levels from the level table (0 to 5) and stores the level; higher levels only
    // store.
    void setLevelUp(int level);
    int getLevel() const { return weaponLevel; }

    void setDir(int dir);
    int getDir() const { return dir; }

    // Invulnerable or not; either way the countdown restarts at 450 frames and the bubble follows the flag.
    // Invulnerable (the shield bubble shown) for `frames` frames, or no longer.
    void setIsNoHurt(bool noHurt, int frames = kNoHurtFrames);
    bool getIsNoHurt() const { return noHurt; }
    int getNoHurtTimer() const { return noHurtTimer; }
    // Invulnerable by the flag, or by the tutorial's no-damage phase (event key 119 holding 119).
    bool isProtected() const;

    // True when the shot's collision shape meets the player's: the shield bubble's bounds while protected,
    // else the 12 x 12 hit box; both in the battle layer's coordinates.
    bool checkCollideBullet(ShotNode* shot) const;
    // The rectangle that catches shots now, in the parent's coordinates.
    plat::Rect getHitArea() const;
    // The 12 x 12 hit box moved by the player's position (what pickups test against).
    plat::Rect getHitRect() const;

    void beKilled();
    bool isDying() const { return dying; }

    // Read and written directly by the battle layer and the HUD.
    VkValue* getHp() const { return hp.get(); }

    ScatterGun* getScatterGun() const { return m_scatterGun.get(); }
    DispersonGun* getDispersGum() const { return m_dispersGum.get(); }
    TrackShotEmitter* getTrackGum() const { return m_trackGum.get(); }
    PumpkinEmitter* getPumpkinGum() const { return m_pumpkinGum.get(); }

    BonySprite* getFrontFigure() const { return frontFigure.get(); }
    BonySprite* getSideFigure() const { return sideFigure.get(); }
    BonySprite* getMirroredFigure() const { return mirroredFigure.get(); }
    // The marker dot "500007", also the hit-box sprite whose frame 0 the power items test against.
    VkSpriteX* getMarkerSprite() const { return markerSprite.get(); }
    VkSpriteX* getShieldSprite() const { return shieldSprite.get(); }

protected:
    PlayerPlane();
    friend struct plat::Creation;
    bool init() override;

private:
    void loadLooks();
    void createGuns();

    plat::RefPtr<ScatterGun> m_scatterGun;
    plat::RefPtr<DispersonGun> m_dispersGum;
    plat::RefPtr<TrackShotEmitter> m_trackGum;
    plat::RefPtr<PumpkinEmitter> m_pumpkinGum;

    std::unique_ptr<VkValue> hp;
    plat::Rect hitBox{-6, 6, 12, 12};

    plat::RefPtr<BonySprite> frontFigure;
    plat::RefPtr<BonySprite> sideFigure;
    plat::RefPtr<BonySprite> mirroredFigure;
    plat::RefPtr<VkSpriteX> markerSprite;
    plat::RefPtr<VkSpriteX> shieldSprite;

    int weaponLevel = 1;
    int dir = kDirFront;
    bool dying = false;
    bool noHurt = false;
    int noHurtTimer = 0;
    bool entered = false;
};
