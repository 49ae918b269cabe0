/*
 * Launches mirrored pairs of missiles from beside the owner, each further pair starting wider,
 * lower and more splayed. Above level 3 the last pair count is kept.
 */
#include "weapon/TrackShotEmitter.h"

#include "weapon/TrackMissile.h"

TrackShotEmitter::TrackShotEmitter() {
    level = 1;
}

void TrackShotEmitter::doUpdate2(float dt) {
    if (level < 1) return;
    fireTimer -= dt;
    if (fireTimer > kTimerDone) return;
    if (level >= 1 && level <= 3) missilePairs = level;
    fireTimer = 2;
    fire();
}

void TrackShotEmitter::fire() {
    const plat::Vec2 p = getOwnerPosition();
    for (int i = 0; i < missilePairs; ++i) {
        const float offset = 40 - 40.0f * i;
        const struct {
            float x, heading;
        } sides[2] = {{p.x - 20 - 30.0f * i, 1.74f + 0.3f * i}, {p.x + 20 + 30.0f * i, 1.4f - 0.3f * i}};
        for (const auto& side : sides) {
            TrackMissile* missile = TrackMissile::create();
            missile->setPosition(side.x, p.y + offset);
            if (!addPlayerShot(missile)) return;
            // Must follow addPlayerShot: entering the scene resets the heading to 1.57, and
            // findAim needs the battle the missile now belongs to.
            missile->setAngle(side.heading);
            missile->findAim();
        }
    }
}
