#include "plat/Actions.h"

#include "plat/Node.h"

#include <cmath>

namespace plat {

namespace {

template <class T> T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

} // namespace

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration);
    action->delta_ = delta;
    return autoreleased(action);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->end_ = position;
    return autoreleased(action);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return autoreleased(action);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    // The end value is set exactly rather than interpolated, so that the final scale has no rounding error.
    if (target_)
        target_->setScale(t >= 1 ? endX_ : startX_ + (endX_ - startX_) * t,
                          t >= 1 ? endY_ : startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    action->factorX_ = factorX;
    action->factorY_ = factorY;
    return autoreleased(action);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->delta_ = deltaDegrees;
    return autoreleased(action);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->end_ = degrees;
    return autoreleased(action);
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    float diff = std::fmod(end_ - start_, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    delta_ = diff;
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->initWithDuration(duration);
    action->delta_ = delta;
    action->height_ = height;
    action->jumps_ = jumps < 1 ? 1 : jumps;
    return autoreleased(action);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Each hop is a parabola over its share of the time, landing exactly on the line from start to end.
    const float hop = t >= 1 ? 0 : std::fmod(t * jumps_, 1.0f);
    const float lift = height_ * 4 * hop * (1 - hop);
    target_->setPosition(start_ + delta_ * t + Vec2(0, lift));
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration);
    action->to_ = opacity;
    return autoreleased(action);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(uint8_t(std::lround(from_ + (float(to_) - from_) * t)));
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration);
    action->to_ = 255;
    return autoreleased(action);
}

void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    from_ = 0;
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration);
    action->to_ = 0;
    return autoreleased(action);
}

void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    from_ = 255;
}

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    return autoreleased(action);
}

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* action = new CallFunc();
    action->function_ = function;
    return autoreleased(action);
}

void CallFunc::update(float t) {
    if (function_) function_();
}

} // namespace plat
