/*
 * Builds a gold star that turns for ever and moves it from the touch callbacks. A touch that
 * begins grows the star; an ended or cancelled one shrinks it through settle(). Both replace
 * whatever action carries kScaleTag, while the rotation has no tag and so keeps running.
 */
#include "DemoFollowerLayer.h"

#include "DemoArt.h"

#include "plat/Actions.h"
#include "plat/Sprite.h"
#include "plat/Touch.h"

namespace plat {

namespace {
constexpr float kRestScale = 1.1f;
constexpr float kHeldScale = 1.6f;
constexpr int kScaleTag = 7;
} // namespace

DemoFollowerLayer* DemoFollowerLayer::create() {
    return makeAutoreleased<DemoFollowerLayer>();
}

bool DemoFollowerLayer::init() {
    if (!Layer::init()) return false;
    Texture2D* star = DemoArt::star();
    if (!star) return false;
    follower_ = Sprite::createWithTexture(star);
    if (!follower_) return false;
    follower_->setColor(Color3B{255, 214, 90});
    follower_->setScale(kRestScale);
    follower_->setPosition(240, 160);
    follower_->runAction(RepeatForever::create(RotateBy::create(6.0f, 360.0f)));
    addChild(follower_, 10);
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

bool DemoFollowerLayer::onTouchBegan(Touch* touch, Event*) {
    follower_->setPosition(touch->getLocation());
    // A new touch within 0.25 s of a release finds the shrinking action still running; left in
    // place, it would work against the growth on the same scale.
    follower_->stopActionByTag(kScaleTag);
    Action* grow = follower_->runAction(ScaleTo::create(0.15f, kHeldScale));
    if (grow) grow->setTag(kScaleTag);
    return true;
}

void DemoFollowerLayer::onTouchMoved(Touch* touch, Event*) {
    follower_->setPosition(touch->getLocation());
}

void DemoFollowerLayer::onTouchEnded(Touch* touch, Event*) {
    follower_->setPosition(touch->getLocation());
    settle();
}

void DemoFollowerLayer::onTouchCancelled(Touch*, Event*) {
    settle();
}

void DemoFollowerLayer::settle() {
    follower_->stopActionByTag(kScaleTag);
    Action* shrink = follower_->runAction(ScaleTo::create(0.25f, kRestScale));
    if (shrink) shrink->setTag(kScaleTag);
}

} // namespace plat
