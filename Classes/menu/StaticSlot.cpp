/*
 * Holds a value and its maximum, and passes their ratio to the fill as a fraction from 0 to 1.
 * Both setters store through setBoth and differ only in whether the fill jumps or slides.
 */
#include "menu/StaticSlot.h"

#include "base/VkValue.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "menu/ActiveSlot.h"
#include "plat/Log.h"

StaticSlot::StaticSlot() = default;
StaticSlot::~StaticSlot() = default;

bool StaticSlot::init() {
    value = std::make_unique<VkValue>();
    fill = ActiveSlot::create();
    // The fill has to exist before setKind, which passes the clip mode on to it.
    addChild(fill.get(), kFillZ);
    setKind(kind);
    return true;
}

void StaticSlot::setKind(int value) {
    kind = value;
    fill->setClipMode(value);
}

void StaticSlot::setBoth(float maximum, float v) {
    // A gauge without a positive maximum (a level whose threshold the table left at 0) keeps its last one;
    // callers update every frame, so this is said once.
    if (maximum > 0) {
        if (maximum != value->getMaxValue()) value->setMaxValue(maximum);
    } else if (!maximumWarned) {
        maximumWarned = true;
        plat::log("StaticSlot::updateValue ~~ maximum %f is not above 0; the gauge keeps %f", maximum,
                  value->getMaxValue());
    }
    // The value is stored even when the maximum was refused, so the fraction is then taken against
    // the old maximum.
    value->setValue(v);
}

float StaticSlot::getFraction() const {
    const float maximum = value->getMaxValue();
    if (maximum <= 0) return 0;
    const float fraction = value->getValue() / maximum;
    // A value of 150 out of 100 gives 1, and -5 gives 0.
    return fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
}

void StaticSlot::initValue(float maximum, float v) {
    setBoth(maximum, v);
    changeValue();
}

void StaticSlot::updateValue(float maximum, float v) {
    setBoth(maximum, v);
    fill->setTargetFraction(getFraction());
}

void StaticSlot::changeValue() {
    fill->setShownFraction(getFraction());
    // The target is set too, or the fill would slide back towards its previous one.
    fill->setTargetFraction(getFraction());
}

void StaticSlot::setRes(const std::string& backgroundName, int backgroundAction, const std::string& fillName,
                        int fillAction) {
    if (VkSpriteX* sprite = ResourcesManager::getInstance()->getSpriteX(backgroundName)) {
        // The old background goes only once its replacement is found, so a failed load keeps it.
        if (background) background->removeFromParentAndCleanup(true);
        sprite->setAction(backgroundAction);
        sprite->setFrame(0);
        addChild(sprite, kBackgroundZ);
        background = sprite;
    } else {
        plat::log("StaticSlot::setRes ~~ no sprite %s !!!", backgroundName.c_str());
    }
    fill->setRes(fillName, fillAction);
}

void StaticSlot::doUpdate(float dt) {
    // Picks up changes made directly through getValue.
    fill->setTargetFraction(getFraction());
}
