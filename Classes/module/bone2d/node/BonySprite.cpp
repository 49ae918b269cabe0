/*
 * Builds bones, attachments and a vertex buffer from a skeleton and a skin, then animates and
 * draws them. create only keeps the recipe; the first onEnter builds bones, then texture, then
 * slots, in that order because attachments look up their bones. The scheduled update advances the
 * play time and poses the bones. Slot timelines, tint and vertices wait until draw, which
 * therefore works from the latest bone pose.
 */
#include "BonySprite.h"

#include "module/bone2d/AnimationEntity.h"
#include "module/bone2d/Bone2dHelp.h"
#include "module/bone2d/BoneEntity.h"

#include "plat/Log.h"
#include "plat/Renderer.h"
#include "plat/ShaderCache.h"

#include <cmath>

namespace {

// Handed out by reference when no animation is set, so it has to outlive the call.
const std::string NO_NAME;
constexpr const char* kUpdateKey = "BonySprite::updateSprite";

} // namespace

BonySprite* BonySprite::create(BoneEntity* skeleton, const std::string& skinName) {
    return plat::makeAutoreleased<BonySprite>(Recipe{skeleton, skinName});
}

bool BonySprite::init(const Recipe& recipe) {
    skeleton_ = recipe.skeleton;
    skinName_ = recipe.skinName;
    return bool(skeleton_);
}

BonySprite::~BonySprite() = default;

const std::string& BonySprite::getFramePrefix() const {
    return skeleton_->getName();
}

void BonySprite::setAnimation(const std::string& name) {
    // The texture serves as the sign that building has passed initWithFile, by which time the
    // bones exist. Until then only the latest name is kept.
    if (!texture_) {
        pendingAnimation_ = name;
        return;
    }
    pendingAnimation_.clear();
    setAnimation(Bone2dHelp::findAnimation(skeleton_->getName() + "/" + name));
}

void BonySprite::setAnimation(AnimationEntity* animation) {
    if (!animation) return;
    animation_ = animation;
    // The bones are all rebound and reset, not just those the new animation moves, so that none
    // keeps following the previous animation.
    for (auto& [name, bone] : bones_) {
        bone->setAnimation(animation->getBoneAnimation(name));
        bone->resetPose();
    }
    for (auto& attachment : attachments_) {
        const SlotData* slot = attachment->getSlotData();
        attachment->setAnimation(slot ? animation->getSlotAnimation(slot->name) : nullptr);
    }
    playTime_ = 0;
    playAnimation_ = true;
    playCount_ = 0;
}

const std::string& BonySprite::getAnimationName() const {
    return animation_ ? animation_->getAnimationName() : NO_NAME;
}

Attachment* BonySprite::getAttachment(int slotIndex) const {
    if (slotIndex < 0 || slotIndex >= int(attachments_.size())) return nullptr;
    return attachments_[slotIndex].get();
}

const SkinData* BonySprite::getSkinData(const std::string& slotName,
                                        const std::string& attachmentName) const {
    return skeleton_->getSkin(skinName_, slotName, attachmentName);
}

Bone* BonySprite::getBoneNode(const std::string& boneName) const {
    const auto it = bones_.find(boneName);
    return it == bones_.end() ? nullptr : it->second.get();
}

void BonySprite::setColor(float r, float g, float b, float a) {
    color_ = plat::Color3B{plat::unitToByte(r), plat::unitToByte(g), plat::unitToByte(b)};
    opacity_ = plat::unitToByte(a);
}

Bone* BonySprite::buildBone(const SkeletonData* data) {
    // The map owns the bones and the tree is linked with plain pointers, which stay valid while
    // the recursion adds entries. Bone names must be unique: a second bone of the same name would
    // replace and destroy the first.
    auto& slot = bones_[data->name];
    slot = Bone::createByBoneData(data);
    Bone* bone = slot.get();
    for (const SkeletonData* child : data->children)
        bone->addChild(buildBone(child));
    return bone;
}

bool BonySprite::initWithBoneEntity(BoneEntity* skeleton) {
    if (!skeleton || !skeleton->getRoot()) return false;
    root_ = buildBone(skeleton->getRoot());
    root_->updateBoneXTimeline();
    return true;
}

bool BonySprite::initWithFile(const std::string& textureKey) {
    plat::Texture2D* texture = plat::TextureCache::getInstance().getTextureForKey(textureKey);
    if (!texture) {
        plat::log("BonySprite::initWithFile texture (%s) can not be found !", textureKey.c_str());
        return false;
    }
    setTexture(texture);
    return true;
}

bool BonySprite::initWithAllSlots(const std::string& skinName) {
    if (!skeleton_->setCurrentSkinName(skinName)) return false;
    const int slots = skeleton_->getTotalSlot();
    // Allocated once: the attachments keep pointers into it.
    vertices_.assign(size_t(slots) * kBoneVerticesPerSlot, BoneVertex());
    // draw sends at most one vertex per entry of vertices_, so this capacity keeps its push_backs
    // from reallocating.
    drawn_.reserve(vertices_.size());
    attachments_.reserve(size_t(slots));
    for (int i = 0; i < slots; ++i) {
        const SlotData* slot = skeleton_->getSlot(i);
        BoneVertex* record = &vertices_[size_t(i) * kBoneVerticesPerSlot];
        auto attachment = std::make_unique<Attachment>(this, slot, getBoneNode(slot->boneName), i, record);
        const bool shown = !slot->attachmentName.empty();
        if (shown) {
            if (const SkinData* skin = skeleton_->getSkin(skinName, slot->name, slot->attachmentName)) {
                attachment->setSkinData(getFramePrefix(), skin);
            }
        }
        // A slot without a setup attachment still gets its Attachment and six records, at alpha 0.
        // That keeps the indices of attachments_ and vertices_ in step with the skeleton's slot
        // order.
        attachment->setColor4B(plat::Color4B{255, 255, 255, uint8_t(shown ? 255 : 0)});
        for (int v = 0; v < kBoneVerticesPerSlot; ++v)
            record[v].a = shown ? 255 : 0;
        attachment->updateOffset();
        attachments_.push_back(std::move(attachment));
    }
    return true;
}

bool BonySprite::init(BoneEntity* skeleton, const std::string& skinName) {
    const bool ok = initWithBoneEntity(skeleton) && initWithFile(skeleton->getSkinTextureFile(skinName)) &&
                    initWithAllSlots(skinName);
    // Passes a copy because setAnimation clears pendingAnimation_ before it uses its argument; a
    // reference to the member would be empty by then. If no texture was found, the name simply
    // becomes pending again.
    if (!pendingAnimation_.empty()) setAnimation(std::string(pendingAnimation_));
    return ok;
}

void BonySprite::onEnter() {
    plat::Node::onEnter();
    setShaderProgram(plat::ShaderCache::getInstance().getProgram(plat::ShaderCache::BUILTIN_KEY));
    // Built once: entering the scene again keeps the bones, attachments and the playing animation.
    if (!initialised_) {
        // Set before building and whatever the result, so a failed build is not tried again on the
        // next entry.
        initialised_ = true;
        init(skeleton_.get(), skinName_);
    }
    schedule([this](float dt) { updateSprite(dt); }, 0, kUpdateKey);
}

void BonySprite::updateSprite(float dt) {
    updateBone(dt);
}

void BonySprite::updateBone(float dt) {
    if (!playAnimation_) {
        if (root_) root_->updateBoneXTimeline();
        return;
    }
    const float previous = playTime_;
    playTime_ += dt * playRate_;
    if (animation_ && playTime_ > animation_->getDuration()) {
        // A looping animation starts its next pass from reset bones; one that plays once holds its
        // pose, so nothing is reset.
        if (!playOnce_) {
            for (auto& [name, bone] : bones_)
                bone->resetPose();
        }
        // With duration 2, time 1.9 and a step of 0.3, the time reaches 2.2 and wraps to 0.2. A
        // duration of 0 makes fmod return NaN, the comparisons below fail, and the time runs on
        // uncounted.
        const float wrapped = std::fmod(playTime_, animation_->getDuration());
        // A finished play-once animation overshoots again on every following step, so it is
        // counted only while the count is still 0.
        if (wrapped < playTime_ && (!playOnce_ || playCount_ <= 0)) ++playCount_;
        if (playOnce_) {
            // Holds at the last time reached before the end, 1.9 in the example above, rather than
            // at the duration itself.
            playTime_ = previous;
        } else if (wrapped < playTime_) {
            playTime_ = wrapped;
        }
    }
    if (root_) root_->updateBone(playTime_);
}

void BonySprite::updateSlots() {
    const plat::Color4B tint{color_.r, color_.g, color_.b, opacity_};
    for (auto& attachment : attachments_) {
        // When not playing, the slots keep what the timelines last gave them, but tint and
        // vertices are still refreshed, so colour changes and moved bones show.
        if (playAnimation_) attachment->updateSlotTimeline(playTime_);
        attachment->updateColor(tint);
        attachment->updateWithBone(attachment->getQuadDataPointer(), attachment->getBone());
    }
}

void BonySprite::draw(plat::Renderer& renderer, const plat::Affine& toWorld) {
    // Done before the shader check, so getVertexBuffer is up to date even when nothing gets
    // submitted.
    updateSlots();
    if (!getShaderProgram()) {
        plat::messageBox("jni/../../Classes/module/bone2d/node/BonySprite function:draw line:492",
                         "Assert error");
        return;
    }
    // A premultiplied picture carries its alpha in its colours already: blending them by alpha again would
    // darken every soft edge, so it is drawn with ONE as sprites are, and the tint is premultiplied to match.
    const bool premultiplied = texture_ && texture_->hasPremultipliedAlpha();
    plat::BlendFunc blend = blend_;
    if (premultiplied && blend.src == plat::blend::SRC_ALPHA) blend.src = plat::blend::ONE;
    // A slot faded out entirely leaves the canvas as it is: it is not sent at all.
    const bool clearIsNothing =
        (blend.src == plat::blend::SRC_ALPHA || (blend.src == plat::blend::ONE && premultiplied)) &&
        (blend.dst == plat::blend::ONE_MINUS_SRC_ALPHA || blend.dst == plat::blend::ONE);
    drawn_.clear();
    for (size_t slot = 0; slot + kBoneVerticesPerSlot <= vertices_.size(); slot += kBoneVerticesPerSlot) {
        const BoneVertex* record = &vertices_[slot];
        // The first corner's alpha speaks for the whole slot, so all corners of a slot must carry
        // the same alpha.
        if (clearIsNothing && record[0].a == 0) continue;
        // The records run BL, BR, TL, TR, TL, BR; the renderer's quads BL, BR, TL, TL, BR, TR.
        static constexpr int order[kBoneVerticesPerSlot] = {0, 1, 2, 2, 1, 3};
        for (int corner : order) {
            const BoneVertex& b = record[corner];
            plat::Vertex v;
            v.x = b.x;
            v.y = b.y;
            v.u = b.u;
            v.v = b.v;
            // Integer arithmetic, rounding down: red 200 at alpha 128 becomes 25600 / 255 = 100.
            v.color = premultiplied ? plat::Color4B{uint8_t(b.r * b.a / 255), uint8_t(b.g * b.a / 255),
                                                    uint8_t(b.b * b.a / 255), b.a}
                                    : plat::Color4B{b.r, b.g, b.b, b.a};
            drawn_.push_back(v);
        }
    }
    renderer.submit(plat::DrawState{texture_.get(), getShaderProgram(), blend}, toWorld, drawn_.data(),
                    int(drawn_.size()));
}
