/*
 * Turns skeleton and animation JSON into entity records while the parser delivers its events. For
 * each event the shared JSON state is updated first, and the handler then decides by section and
 * nesting depth what the event means: a key names a skin, a slot, an animated bone or a timeline,
 * a value fills the record being built, and the end of an object hands that record to the entity.
 * The animation lookup is separate from the readers and only forwards to an installed function.
 */
#include "Bone2dHelp.h"

#include "AnimationEntity.h"
#include "Bone2dJsonState.h"
#include "BoneEntity.h"

#include "plat/Log.h"

using plat::JsonEvent;
using plat::JsonEventType;
using Section = Bone2dJsonState::Section;

namespace {

constexpr const char* kBoneReader = "Bone2dHelp::readBoneFile";
constexpr const char* kAnimationReader = "Bone2dHelp::readAnimationFile";

plat::JsonLimits readerLimits() {
    plat::JsonLimits limits;
    limits.initialBuffer = 4096;
    limits.maxDepth = 16;
    limits.maxBytes = 204800;
    limits.comments = true;
    limits.hashComments = true;
    return limits;
}

// The records a skeleton file is building.
struct BoneFileState {
    Bone2dJsonState json;
    BoneEntity* entity;
    SkeletonData bone;
    SlotData slot;
    // Carries its slot and attachment names from the key events to the end of the entry.
    SkinData skin;
};

void setBoneField(SkeletonData& bone, const Bone2dJsonState& json) {
    const std::string& key = json.getKey();
    if (key == "name") bone.name = json.getText();
    if (key == "parent") bone.parentName = json.getText();
    if (key == "length") bone.length = json.getNumber();
    if (key == "x") bone.x = json.getNumber();
    if (key == "y") bone.y = json.getNumber();
    if (key == "rotation") bone.rotation = json.getNumber();
    if (key == "scaleX") bone.scaleX = json.getNumber();
    if (key == "scaleY") bone.scaleY = json.getNumber();
}

void setSlotField(SlotData& slot, const Bone2dJsonState& json) {
    const std::string& key = json.getKey();
    if (key == "name") slot.name = json.getText();
    if (key == "bone") slot.boneName = json.getText();
    // A JSON null reaches this as empty text, which leaves the slot without an image in the setup
    // pose.
    if (key == "attachment") slot.attachmentName = json.getText();
    if (key == "color") slot.color = json.getHexColor();
}

void setSkinField(SkinData& skin, const Bone2dJsonState& json) {
    const std::string& key = json.getKey();
    if (key == "x") skin.x = json.getNumber();
    if (key == "y") skin.y = json.getNumber();
    if (key == "rotation") skin.rotation = json.getNumber();
    if (key == "width") skin.width = json.getNumber();
    if (key == "height") skin.height = json.getNumber();
    if (key == "scaleX") skin.scaleX = json.getNumber();
    if (key == "scaleY") skin.scaleY = json.getNumber();
}

// The depth already includes the event itself: a begin has been counted and an end taken off. With
// the file's object at depth 1, a skin name is a key at depth 2, a slot name at 3, an attachment
// name at 4, and the fields are values at 5. The object holding those fields therefore ends at
// depth 4.
void onBoneEvent(BoneFileState& s, const JsonEvent& e) {
    const int depth = s.json.getDepth();
    const Section section = s.json.getSection();
    if (e.type == JsonEventType::ObjectBegin) {
        // Starts from defaults so that fields absent from this bone do not carry over from the one
        // before.
        if (section == Section::Bones) s.bone = SkeletonData();
        if (section == Section::Slots) s.slot = SlotData();
    } else if (e.type == JsonEventType::ObjectEnd) {
        if (section == Section::Bones) {
            s.entity->addSkeleton(s.bone.name, s.bone);
        } else if (section == Section::Slots) {
            s.entity->addSlot(s.slot.name, s.slot);
        } else if (section == Section::Skins && depth == 4) {
            // One attachment ends; the next one of the same slot starts fresh.
            s.entity->addSkin(s.skin.slotName, s.skin.attachmentName, s.skin);
            SkinData next;
            // The slot name must survive, because its key comes once for all of the slot's
            // attachments.
            next.slotName = s.skin.slotName;
            s.skin = next;
        }
    } else if (e.type == JsonEventType::Key && section == Section::Skins) {
        if (depth == 2) {
            s.entity->addSkinName(s.json.getKey());
        } else if (depth == 3) {
            s.skin.slotName = s.json.getKey();
        } else if (depth == 4) {
            s.skin.attachmentName = s.json.getKey();
        }
    } else if (Bone2dJsonState::isValue(e.type)) {
        if (section == Section::Bones) setBoneField(s.bone, s.json);
        if (section == Section::Slots) setSlotField(s.slot, s.json);
        if (section == Section::Skins && depth == 5) setSkinField(s.skin, s.json);
    }
}

// The records an animation file is building.
struct AnimationFileState {
    Bone2dJsonState json;
    AnimationEntity* entity;
    std::string target;
    int kind = TIMELINE_ROTATE;
    AnimationData keyframe;
    int curveIndex[2] = {0, 0}; // one counter for the bones section, one for the slots section
};

int timelineKind(const std::string& key, int previous) {
    if (key == "rotate") return TIMELINE_ROTATE;
    if (key == "translate") return TIMELINE_TRANSLATE;
    if (key == "scale") return TIMELINE_SCALE;
    if (key == "color") return TIMELINE_COLOR;
    if (key == "attachment") return TIMELINE_ATTACHMENT;
    return previous;
}

void setKeyframeField(AnimationData& keyframe, const Bone2dJsonState& json) {
    const std::string& key = json.getKey();
    if (key == "time") keyframe.time = json.getNumber();
    // An angle and an x land in the same field; the timeline kind tells which of them it is.
    if (key == "angle" || key == "x") keyframe.value = json.getNumber();
    if (key == "y") keyframe.y = json.getNumber();
    if (key == "name") keyframe.name = json.getText();
    if (key == "color") keyframe.color = json.getHexColor();
    // Minus one in all four places marks a stepped keyframe. A curve given as numbers arrives at
    // depth 6 instead and is stored by onAnimationEvent.
    if (key == "curve" && json.getText() == "stepped") {
        for (float& c : keyframe.curve)
            c = -1;
    }
}

// In {"bones": {"arm": {"rotate": [{"time": 0}]}}} the key arm arrives at depth 2 and rotate at 3,
// the array is depth 4 and the keyframe's fields are at 5. The keyframe's closing brace brings the
// depth back to 4, which is when it is filed under the kind and target seen last.
void onAnimationEvent(AnimationFileState& s, const JsonEvent& e) {
    const Section section = s.json.getSection();
    if (section != Section::Bones && section != Section::Slots) return;
    const int depth = s.json.getDepth();
    if (e.type == JsonEventType::Key) {
        if (depth == 2) s.target = s.json.getKey();
        if (depth == 3) s.kind = timelineKind(s.json.getKey(), s.kind);
    } else if (e.type == JsonEventType::ObjectEnd && depth == 4) {
        if (section == Section::Bones)
            s.entity->addBoneAnimation(s.kind, s.target, s.keyframe);
        else
            s.entity->addSlotAnimation(s.kind, s.target, s.keyframe);
        // Without fresh defaults a stepped curve or an image name would leak into the next
        // keyframe.
        s.keyframe = AnimationData();
    } else if (depth == 5 && Bone2dJsonState::isValue(e.type)) {
        setKeyframeField(s.keyframe, s.json);
    } else if (depth == 6 && (e.type == JsonEventType::Integer || e.type == JsonEventType::Float)) {
        int& index = s.curveIndex[section == Section::Bones ? 0 : 1];
        s.keyframe.curve[index] = s.json.getNumber();
        // The position runs 0, 1, 2, 3 and back to 0 across keyframes, so each curve must bring
        // four numbers for the next one to start at 0.
        index = (index + 1) % 4;
    }
}

// Runs the parse; a stop asked for by the state (an oversized key or text) has already been logged.
template <class State, class Handler>
bool parseWith(State& state, const char* reader, const char* bytes, size_t length,
               const std::string& fileName, Handler handler) {
    bool rejected = false;
    const plat::JsonResult result =
        plat::JsonEvents::parse(bytes, length, readerLimits(), [&](const JsonEvent& e) {
            // The state takes the event before the handler runs, because the handler reads depth,
            // section, key and value from it.
            if (!state.json.take(e, reader, fileName)) {
                rejected = true;
                return false;
            }
            handler(state, e);
            return true;
        });
    if (result.ok()) return true;
    if (!rejected)
        plat::log("%s -- json_parser_string error : %d in (%s) at byte %zu", reader, result.code,
                  fileName.c_str(), result.offset);
    return false;
}

// Created on first use, so a lookup can be installed during another file's static initialisation
// whatever the order.
Bone2dHelp::AnimationLookup& animationLookup() {
    static Bone2dHelp::AnimationLookup lookup;
    return lookup;
}

} // namespace

bool Bone2dHelp::readBoneFile(BoneEntity* entity, const char* bytes, size_t length,
                              const std::string& fileName) {
    if (!entity) return false;
    BoneFileState state{Bone2dJsonState(), entity, SkeletonData(), SlotData(), SkinData()};
    return parseWith(state, kBoneReader, bytes, length, fileName, onBoneEvent);
}

bool Bone2dHelp::readAnimationFile(AnimationEntity* entity, const char* bytes, size_t length,
                                   const std::string& fileName) {
    if (!entity) return false;
    AnimationFileState state;
    // This pointer has no default, so it must be set before the parse starts.
    state.entity = entity;
    return parseWith(state, kAnimationReader, bytes, length, fileName, onAnimationEvent);
}

void Bone2dHelp::setAnimationLookup(AnimationLookup lookup) {
    animationLookup() = std::move(lookup);
}

AnimationEntity* Bone2dHelp::findAnimation(const std::string& key) {
    const AnimationLookup& lookup = animationLookup();
    // Calling an empty std::function would throw, hence the test.
    return lookup ? lookup(key) : nullptr;
}
