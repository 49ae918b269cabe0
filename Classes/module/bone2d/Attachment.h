#pragma once
// The runtime side of one slot: the image it shows (a skin entry and its sprite frame), its slot timelines
// (image switches and colour), and the six vertices it writes into its sprite's vertex buffer.

#include "AnimBySort.h"
#include "BoneVertex.h"
#include "SkinData.h"
#include "SlotData.h"
#include "Timeline.h"
#include "TimelineColor.h"

#include "plat/Types.h"

#include <optional>
#include <string>

namespace plat {
class SpriteFrame;
}

class Bone;
class BonySprite;

class Attachment {
public:
    // owner may be null for an attachment used on its own; it then has no skin to switch images from.
    Attachment(BonySprite* owner, const SlotData* slot, Bone* bone, int slotIndex, BoneVertex* record);

    // Shows the skin entry: its sprite frame (prefix + "/" + attachment name) gives the texture
    // coordinates when the cache has it, and the corner offsets follow the entry.
    void setSkinData(const std::string& prefix, const SkinData* skin);
    // The same with the owner's skeleton name as the prefix.
    void setSkinData(const SkinData* skin);
    void initBySkinData(const SkinData* skin) { skinData_ = skin; }
    void setDisplayFrame(plat::SpriteFrame* frame);
    void updateOffset();

    // Replaces the slot timelines by those of the given lists (none: no timelines).
    void setAnimation(const AnimBySort* lists);
    void initBySlotAnimData(const AnimBySort* lists) { setAnimation(lists); }
    void updateSlotTimeline(float time);

    // Places the quad with the bone's world transform and writes the six vertices into the record.
    void updateWithBone(BoneVertex* record, const Bone* bone);
    // Quad colours ← slot colour × tint / 255.
    void updateColor(const plat::Color4B& tint);
    void setColor4B(const plat::Color4B& color);

    int getSlotIndex() const { return slotIndex_; }
    void setSlotIndex(int index) { slotIndex_ = index; }
    BoneVertex* getQuadDataPointer() const { return record_; }
    void setQuadDataPointer(BoneVertex* record) { record_ = record; }
    const SkinData* getSkinData() const { return skinData_; }
    const SlotData* getSlotData() const { return slotData_; }
    void setSlotData(const SlotData* slot) { slotData_ = slot; }
    Bone* getBone() const { return bone_; }
    const plat::Color4B& getSlotColor() const { return slotColor_; }
    // Corners in the bone's space: bottom-left, top-left, top-right, bottom-right (x, y each).
    const float* getOffsets() const { return offsets_; }
    // Quad corners: bottom-left, top-left, bottom-right, top-right.
    const BoneVertex* getQuad() const { return quad_; }

private:
    enum Corner { BL = 0, TL = 1, BR = 2, TR = 3 };

    BonySprite* owner_;
    int slotIndex_;
    BoneVertex* record_;
    Bone* bone_;
    const SlotData* slotData_;
    const SkinData* skinData_ = nullptr;
    std::optional<TimelineColor> colorTimeline_;
    std::optional<Timeline> attachmentTimeline_;
    int shownKeyframe_ = -1; // the attachment keyframe whose image was last looked up
    plat::Color4B slotColor_;
    float offsets_[8] = {};
    BoneVertex quad_[4];
    std::string frameName_; // reused so that image switches while playing allocate nothing
};
