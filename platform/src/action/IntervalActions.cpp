/*
 * Animates a node's position, scale, rotation and opacity, and adds a plain wait and a function
 * call. Parameters are stored on creation, but the node's state is read only in startWithTarget(),
 * so an action can be created long before its turn. Each update() works from that start value and
 * t rather than adding small steps, so rounding errors do not build up. MoveTo and RotateTo reuse
 * the relative versions by computing the difference at start, while ScaleBy turns its factors into
 * end scales.
 */
#include "plat/Actions.h"

#include "plat/Node.h"

#include <cmath>

namespace plat {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return makeAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // This sets a whole position, so two moves running on one node overwrite each other instead of
    // adding up.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return makeAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the start_ that the base call has just read: from (10, 0) to (30, 40) the delta is
    // (20, 40). A repeated start computes it afresh.
    delta_ = end_ - start_;
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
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
    return makeAutoreleased<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    return initWithDuration(duration);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The factors apply to the scale found at start: 0.5 with a factor of 2 ends at 1, and a
    // second run ends at 2.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    return makeAutoreleased<RotateBy>(duration, deltaDegrees);
}

bool RotateBy::init(float duration, float deltaDegrees) {
    delta_ = deltaDegrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // Takes the shorter way round. From 350 to 10 the difference of -340 becomes 20, so the
    // rotation ends at 370, the same angle as 10. A difference of exactly 180 keeps its sign.
    float diff = std::fmod(end_ - start_, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    delta_ = diff;
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    // At least one hop, so zero or negative counts still give an arc.
    jumps_ = jumps < 1 ? 1 : jumps;
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Each hop is a parabola over its share of the time, landing exactly on the line from start to end.
    const float hop = t >= 1 ? 0 : std::fmod(t * jumps_, 1.0f);
    // The factor 4 * hop * (1 - hop) is 0 at both ends of a hop and 1 in the middle: with a height
    // of 50, hop 0.25 lifts by 37.5 and hop 0.5 by 50.
    const float lift = height_ * 4 * hop * (1 - hop);
    target_->setPosition(start_ + delta_ * t + Vec2(0, lift));
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Rounds to the nearest byte: from 0 to 255 at t 0.5 gives 127.5, stored as 128. The result
    // fits a byte only while t stays within 0 to 1.
    if (target_) target_->setOpacity(uint8_t(std::lround(from_ + (float(to_) - from_) * t)));
}

FadeIn* FadeIn::create(float duration) {
    return makeAutoreleased<FadeIn>(duration);
}

bool FadeIn::init(float duration) {
    to_ = 255;
    return initWithDuration(duration);
}

void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Replaces the opacity the base call has just read, so the fade runs from 0 even if the node
    // was already partly visible.
    from_ = 0;
}

FadeOut* FadeOut::create(float duration) {
    return makeAutoreleased<FadeOut>(duration);
}

bool FadeOut::init(float duration) {
    to_ = 0;
    return initWithDuration(duration);
}

void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Set after the base call for the same reason as in FadeIn: a half-transparent node jumps to
    // full opacity before it fades.
    from_ = 255;
}

DelayTime* DelayTime::create(float duration) {
    return makeAutoreleased<DelayTime>(duration);
}

bool DelayTime::init(float duration) {
    return initWithDuration(duration);
}

CallFunc* CallFunc::create(const std::function<void()>& function) {
    return makeAutoreleased<CallFunc>(function);
}

bool CallFunc::init(const std::function<void()>& function) {
    function_ = function;
    return true;
}

void CallFunc::update(float t) {
    // Runs on every update whatever t is; an empty std::function would throw if called, so it is
    // skipped.
    if (function_) function_();
}

} // namespace plat
