/*
 * Turns one slot's picture into the vertices of a textured quad that follows a bone. Choosing a
 * skin sets the texture coordinates and the corner offsets relative to the bone. For each frame,
 * updateSlotTimeline picks the image and slot colour, updateColor writes the tinted colour into
 * the quad, and updateWithBone moves the corners and copies the quad out. That copy takes whole
 * vertices, so changes to image or colour must come before it to show in the same frame.
 */
#include "Attachment.h"

#include "Bone.h"
#include "node/BonySprite.h"

#include "plat/SpriteFrame.h"
#include "plat/SpriteFrameCache.h"

#include <cmath>

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
}

Attachment::Attachment(BonySprite* owner, const SlotData* slot, Bone* bone, int slotIndex, BoneVertex* record)
    : owner_(owner), slotIndex_(slotIndex), record_(record), bone_(bone), slotData_(slot) {
    for (BoneVertex& v : quad_)
        v = BoneVertex();
}

void Attachment::setSkinData(const std::string& prefix, const SkinData* skin) {
    if (!skin) return;
    frameName_.assign(prefix);
    frameName_ += '/';
    frameName_ += skin->attachmentName;
    // If the cache lacks the frame, the quad keeps its former texture coordinates, while the skin
    // and the corner offsets still change.
    if (plat::SpriteFrame* frame = plat::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName_)) {
        setDisplayFrame(frame);
    }
    skinData_ = skin;
    updateOffset();
}

void Attachment::setSkinData(const SkinData* skin) {
    static const std::string none;
    setSkinData(owner_ ? owner_->getFramePrefix() : none, skin);
}

void Attachment::setDisplayFrame(plat::SpriteFrame* frame) {
    plat::Texture2D* texture = frame ? frame->getTexture() : nullptr;
    // Zero sizes are refused because the pixel rectangle is divided by them below. On a texture
    // 512 wide, a frame at x 128 with width 64 gets u from 0.25 to 0.375.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
    const plat::Rect& rect = frame->getRectInPixels();
    const float w = float(texture->getPixelsWide());
    const float h = float(texture->getPixelsHigh());
    const float left = rect.origin.x / w;
    const float right = (rect.origin.x + rect.size.width) / w;
    const float top = rect.origin.y / h;
    const float bottom = (rect.origin.y + rect.size.height) / h;
    quad_[BL].u = left;
    quad_[BL].v = bottom;
    quad_[TL].u = left;
    quad_[TL].v = top;
    quad_[BR].u = right;
    quad_[BR].v = bottom;
    quad_[TR].u = right;
    quad_[TR].v = top;
}

void Attachment::updateOffset() {
    if (!skinData_) {
        // With all offsets 0 the four corners fall on the bone's origin, so the quad has no area.
        for (float& o : offsets_)
            o = 0;
        return;
    }
    const SkinData& s = *skinData_;
    // The corners are scaled about the picture's centre, then rotated, then shifted by the skin's
    // position. A 100 by 40 picture at scale 1, rotated 90 degrees and placed at (10, 0), has its
    // bottom-left corner (-50, -20) moved to (30, -50).
    const float lx = -s.width / 2 * s.scaleX;
    const float ly = -s.height / 2 * s.scaleY;
    const float lx2 = -lx;
    const float ly2 = -ly;
    const float r = s.rotation * kDegreesToRadians;
    const float c = std::cos(r), sn = std::sin(r);
    const float corners[4][2] = {{lx, ly}, {lx, ly2}, {lx2, ly2}, {lx2, ly}};
    for (int i = 0; i < 4; ++i) {
        offsets_[2 * i] = corners[i][0] * c - corners[i][1] * sn + s.x;
        offsets_[2 * i + 1] = corners[i][1] * c + corners[i][0] * sn + s.y;
    }
}

void Attachment::setAnimation(const AnimBySort* lists) {
    colorTimeline_.reset();
    attachmentTimeline_.reset();
    // No keyframe has index -1, so the next update looks up the image even if the new animation
    // starts on the same index as the old one. White likewise drops the old animation's slot
    // colour.
    shownKeyframe_ = -1;
    slotColor_ = plat::Color4B{255, 255, 255, 255};
    if (!lists) return;
    if (const auto* keys = lists->get(TIMELINE_COLOR)) colorTimeline_.emplace(keys);
    if (const auto* keys = lists->get(TIMELINE_ATTACHMENT)) attachmentTimeline_.emplace(keys);
}

void Attachment::updateSlotTimeline(float time) {
    if (attachmentTimeline_) {
        attachmentTimeline_->ckeckFrame(time);
        // The segment's start keyframe names the image; past the last keyframe it is the last one's, as
        // for every other channel. The skin is only searched when that keyframe changes.
        const auto& keys = *attachmentTimeline_->getKeyframes();
        const int k = time > keys.back().time ? int(keys.size()) - 1 : attachmentTimeline_->getFrameIndex();
        if (k != shownKeyframe_ && owner_ && slotData_) {
            // Noted before the search, so a name without a skin is not searched again every frame;
            // the previous picture then stays.
            shownKeyframe_ = k;
            const AnimationData& key = keys[k];
            if (const SkinData* skin = owner_->getSkinData(slotData_->name, key.name)) setSkinData(skin);
        }
    }
    if (colorTimeline_) {
        colorTimeline_->ckeckFrame(time);
        uint8_t rgba[4] = {slotColor_.r, slotColor_.g, slotColor_.b, slotColor_.a};
        colorTimeline_->updateFrame(time, rgba);
        slotColor_ = plat::Color4B{rgba[0], rgba[1], rgba[2], rgba[3]};
    }
}

void Attachment::updateWithBone(BoneVertex* record, const Bone* bone) {
    // Without a bone the corners keep their last positions, but the record is still written.
    if (bone) {
        for (int corner = 0; corner < 4; ++corner) {
            // Offsets run bottom-left, top-left, top-right, bottom-right; the quad bottom-left, top-left,
            // bottom-right, top-right.
            static constexpr int offsetOf[4] = {0, 1, 3, 2};
            const float ox = offsets_[2 * offsetOf[corner]];
            const float oy = offsets_[2 * offsetOf[corner] + 1];
            // The bone's 2 by 2 matrix turns and scales the offset, and its world position is
            // added last.
            quad_[corner].x = ox * bone->m00 + oy * bone->m01 + bone->worldX;
            quad_[corner].y = ox * bone->m10 + oy * bone->m11 + bone->worldY;
            quad_[corner].z = 0;
        }
    }
    if (!record) return;
    // Six vertices make two triangles, BL-BR-TL and TR-TL-BR, which share the diagonal.
    record[0] = quad_[BL];
    record[1] = quad_[BR];
    record[2] = quad_[TL];
    record[3] = quad_[TR];
    record[4] = quad_[TL];
    record[5] = quad_[BR];
}

void Attachment::updateColor(const plat::Color4B& tint) {
    for (BoneVertex& v : quad_) {
        // The product is computed as int, so it does not overflow a byte: 200 with tint 128 gives
        // 25600 / 255, cut to 100. A tint of 255 leaves the slot colour as it is.
        v.r = uint8_t(slotColor_.r * tint.r / 255);
        v.g = uint8_t(slotColor_.g * tint.g / 255);
        v.b = uint8_t(slotColor_.b * tint.b / 255);
        v.a = uint8_t(slotColor_.a * tint.a / 255);
    }
}

// Replaces the quad's colour without the slot colour; the next updateColor overwrites it.
void Attachment::setColor4B(const plat::Color4B& color) {
    for (BoneVertex& v : quad_) {
        v.r = color.r;
        v.g = color.g;
        v.b = color.b;
        v.a = color.a;
    }
}
