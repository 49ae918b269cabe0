/*
 * Flies a dot to a fixed point in equal steps. The step is worked out on first entry, so the
 * position must be set before then.
 */
#include "enemy/EnergyDot.h"

#include "base/Global.h"
#include "enemy/ItemDropData.h"

#include "plat/Sprite.h"

#include <cmath>

void EnergyDot::onEnter() {
    MoveItem::onEnter();
    if (entered) return;
    entered = true;
    if (plat::Sprite* picture = plat::Sprite::create("r11/energy.png")) addChild(picture);
    confirmDir();
}

void EnergyDot::confirmDir() {
    const float dx = kTargetX - getPositionX();
    const float dy = kTargetY - getPositionY();
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d == 0) return;
    // From (300, 600) the offsets are -300 and -400 and the distance is 500, giving a step of (-3,
    // -4).
    stepX = 5 * dx / d;
    stepY = 5 * dy / d;
}

bool EnergyDot::isArriving() const {
    const int dx = int(kTargetX - getPositionX());
    const int dy = int(kTargetY - getPositionY());
    // A step of 5 can't leap over this box.
    return std::abs(dx) < 5 && std::abs(dy) < 5;
}

void EnergyDot::addEnergy() {
    Global::instance()->playerEnergy += int(ItemDropData::getFenShu());
}

void EnergyDot::doUpdate(float) {
    if (getIsDead()) return;
    if (isArriving()) {
        addEnergy();
        setIsDead(true);
    }
    setPosition(getPositionX() + stepX, getPositionY() + stepY);
}
