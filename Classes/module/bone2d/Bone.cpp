/*
 * Poses a tree of bones for one moment in time. Each update first lets the timelines write the
 * local pose, then turns that pose into a world matrix using the parent's results, and only then
 * moves on to the children, which therefore find their parent up to date. Channels without a
 * timeline keep their last value, so resetPose is what brings back the setup pose.
 */
#include "Bone.h"

#include <cmath>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// Brings a turn into [-180, 180]; whole turns are removed in one step so that huge angles cannot stall.
float wrapDegrees(float d) {
    if (!std::isfinite(d)) return 0;
    // fmod keeps the sign and can still leave more than half a turn: 550 becomes 190 here and -170
    // below.
    if (d > 180 || d < -180) d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

} // namespace

std::unique_ptr<Bone> Bone::createByBoneData(const SkeletonData* data) {
    std::unique_ptr<Bone> bone(new Bone(data));
    bone->resetPose();
    return bone;
}

void Bone::addChild(Bone* child) {
    child->parent_ = this;
    children_.push_back(child);
}

void Bone::resetPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

void Bone::setAnimation(const AnimBySort* lists) {
    translate_.reset();
    rotate_.reset();
    scale_.reset();
    if (!lists) return;
    if (const auto* keys = lists->get(TIMELINE_TRANSLATE)) translate_.emplace(keys);
    if (const auto* keys = lists->get(TIMELINE_ROTATE)) rotate_.emplace(keys);
    if (const auto* keys = lists->get(TIMELINE_SCALE)) scale_.emplace(keys);
}

void Bone::applyTimelines(float time) {
    if (translate_) {
        translate_->ckeckFrame(time);
        float dx = 0, dy = 0;
        translate_->updateFrame(time, dx, dy);
        x = data_->x + dx;
        y = data_->y + dy;
    }
    if (rotate_) {
        rotate_->ckeckFrame(time);
        float angle = 0;
        rotate_->updateFrame(time, angle);
        // Moves from the current angle by the shorter way round, so the value stays continuous: at
        // 350 with a target of 10, the difference -340 wraps to 20 and rotation becomes 370.
        rotation += wrapDegrees(data_->rotation + angle - rotation);
    }
    if (scale_) {
        scale_->ckeckFrame(time);
        scale_->updateFrame(time, scaleX, scaleY);
    }
}

void Bone::updateWorldTransform() {
    if (parent_) {
        worldX = x * parent_->m00 + y * parent_->m01 + parent_->worldX;
        worldY = x * parent_->m10 + y * parent_->m11 + parent_->worldY;
        worldScaleX = parent_->worldScaleX * scaleX;
        worldScaleY = parent_->worldScaleY * scaleY;
        worldRotation = parent_->worldRotation + rotation;
    } else {
        worldX = x;
        worldY = y;
        worldScaleX = scaleX;
        worldScaleY = scaleY;
        worldRotation = rotation;
    }
    // The matrix is rebuilt from the summed rotation and the multiplied scales, not from the
    // parent's matrix, so uneven parent scales do not shear a child.
    const float r = worldRotation * kDegreesToRadians;
    const float c = std::cos(r), s = std::sin(r);
    m00 = c * worldScaleX;
    m10 = s * worldScaleX;
    m01 = -s * worldScaleY;
    m11 = c * worldScaleY;
}

void Bone::updateBone(float time) {
    applyTimelines(time);
    updateWorldTransform();
    for (Bone* child : children_)
        child->updateBone(time);
}

void Bone::updateBoneXTimeline() {
    updateWorldTransform();
    for (Bone* child : children_)
        child->updateBoneXTimeline();
}
