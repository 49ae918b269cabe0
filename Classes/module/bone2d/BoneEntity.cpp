/*
 * Owns the records of one skeleton and connects them by raw pointers. Bones, slots and skins are
 * added first; linkIndex then resolves names into pointers, and linkTextureAuto builds texture
 * keys from the skeleton's name, which must be set by then. Bones and slots sit behind unique_ptr
 * and skins in map nodes, so their addresses stay fixed while the containers grow. Skin entries go
 * to the current skin, so addSkinName has to come before addSkin.
 */
#include "BoneEntity.h"

#include "plat/Log.h"
#include "plat/Texture2D.h"

#include <algorithm>

namespace {
// Lets the getters return a reference even when there is no such skin.
const std::string EMPTY;
}

BoneEntity* BoneEntity::create() {
    return plat::makeAutoreleased<BoneEntity>();
}

SkeletonData* BoneEntity::addSkeleton(const std::string& name, SkeletonData bone) {
    auto& entry = bones_[name];
    // The assignment below destroys the old record, so root_ must let go of it; links made by an
    // earlier linkIndex need a new call.
    if (entry && entry.get() == root_) root_ = nullptr;
    entry = std::make_unique<SkeletonData>(std::move(bone));
    if (entry->parentName.empty()) root_ = entry.get();
    return entry.get();
}

void BoneEntity::addSlot(const std::string& name, SlotData slot) {
    slot.name = name;
    slots_.push_back(std::make_unique<SlotData>(std::move(slot)));
}

void BoneEntity::addSkinName(const std::string& name) {
    SkinMapStruct& skin = skins_[name];
    // A name registered twice loses its earlier entries and texture name.
    skin = SkinMapStruct();
    currentSkin_ = &skin;
    currentSkinName_ = name;
}

void BoneEntity::addSkin(const std::string& slotName, const std::string& attachmentName,
                         const SkinData& attachment) {
    if (!currentSkin_) return;
    currentSkin_->entries[slotName + "/" + attachmentName] = attachment;
}

SkeletonData* BoneEntity::getSkeleton(const std::string& boneName) const {
    const auto it = bones_.find(boneName);
    return it == bones_.end() ? nullptr : it->second.get();
}

SlotData* BoneEntity::getSlot(int index) const {
    if (index < 0 || index >= int(slots_.size())) return nullptr;
    return slots_[index].get();
}

int BoneEntity::getSlotIndex(const SlotData* slot) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].get() == slot) return int(i);
    }
    return -1;
}

int BoneEntity::getAvailableTotalSlot() const {
    return int(std::count_if(slots_.begin(), slots_.end(),
                             [](const auto& slot) { return !slot->attachmentName.empty(); }));
}

const SkinData* BoneEntity::getSkin(const std::string& skin, const std::string& slot,
                                    const std::string& attachment) const {
    const auto found = skins_.find(skin);
    if (found == skins_.end()) return nullptr;
    // Must build the same key form as addSkin. The buffer is written although the method is const,
    // so calls on one skeleton must not run in parallel.
    keyBuffer_.assign(slot);
    keyBuffer_ += '/';
    keyBuffer_ += attachment;
    const auto entry = found->second.entries.find(keyBuffer_);
    return entry == found->second.entries.end() ? nullptr : &entry->second;
}

bool BoneEntity::setCurrentSkinName(const std::string& skin) {
    const auto found = skins_.find(skin);
    if (found == skins_.end()) return false;
    currentSkin_ = &found->second;
    currentSkinName_ = skin;
    return true;
}

const std::string& BoneEntity::getCurrentSkinTextureFile() const {
    return currentSkin_ ? currentSkin_->textureName : EMPTY;
}

void BoneEntity::setCurrentSkinTextureFile(const std::string& name) {
    if (currentSkin_) currentSkin_->textureName = name;
}

const std::string& BoneEntity::getSkinTextureFile(const std::string& skin) const {
    const auto found = skins_.find(skin);
    return found == skins_.end() ? EMPTY : found->second.textureName;
}

void BoneEntity::setSkinTextureFile(const std::string& skin, const std::string& name) {
    const auto found = skins_.find(skin);
    if (found != skins_.end()) found->second.textureName = name;
}

void BoneEntity::linkIndex() {
    for (auto it = slots_.begin(); it != slots_.end();) {
        SlotData& slot = **it;
        slot.bone = getSkeleton(slot.boneName);
        if (!slot.bone) {
            plat::log(
                "BoneEntity::linkIndex ~~ skeleton (%s) slot (%s) names missing bone (%s), slot dropped",
                name_.c_str(), slot.name.c_str(), slot.boneName.c_str());
            // Later slots move down by one, so indices should be taken after linking: with the
            // second of three dropped, the third goes from index 2 to 1.
            it = slots_.erase(it);
            continue;
        }
        // With several slots on one bone, the last in slot order stays here.
        slot.bone->slot = &slot;
        ++it;
    }
    // Cleared in a pass of its own because bones are visited by name: arm may add itself to body
    // before body is reached, and clearing there would lose it.
    for (auto& [name, bone] : bones_)
        bone->children.clear();
    for (auto& [name, bone] : bones_) {
        SkeletonData* parent = bone->parentName.empty() ? nullptr : getSkeleton(bone->parentName);
        bone->parent = parent;
        if (parent) parent->children.push_back(bone.get());
    }
}

void BoneEntity::linkTextureAuto() {
    const plat::TextureCache& cache = plat::TextureCache::getInstance();
    // A skeleton is drawn in pieces among the sprites: its picture merges with their draws when it shares
    // their page, even when it is larger than the pictures packed by default.
    const auto link = [&cache](const std::string& key) {
        plat::Texture2D* texture = cache.getTextureForKey(key);
        if (texture) texture->preferPage();
        return texture != nullptr;
    };
    // A lone skin may use the short key, hero-texture for a skeleton named hero; when that is not
    // cached, the loop below tries hero-default-texture for a skin named default.
    if (skins_.size() == 1) {
        const std::string key = name_ + "-texture";
        if (link(key)) {
            setCurrentSkinTextureFile(key);
            return;
        }
    }
    for (auto& [skinName, skin] : skins_) {
        const std::string key = name_ + "-" + skinName + "-texture";
        if (link(key)) skin.textureName = key;
    }
}
