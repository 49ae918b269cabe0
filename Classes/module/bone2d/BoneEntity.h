#pragma once
// One skeleton: its bones by name, its slots in draw order and its skins, filled by the skeleton reader and
// linked once before use. Reference counted: the resource registry and every sprite drawing it hold it.

#include "SkeletonData.h"
#include "SkinMapStruct.h"
#include "SlotData.h"

#include "plat/Ref.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class BoneEntity : public plat::Ref {
public:
    // A new autoreleased, empty skeleton.
    static BoneEntity* create();
    bool init() { return true; }

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // Adds (or replaces) the bone under its name; a bone without a parent name becomes the root.
    SkeletonData* addSkeleton(const std::string& name, SkeletonData bone);
    void addSlot(const std::string& name, SlotData slot);
    // Registers a new, empty skin under the name and makes it the current one.
    void addSkinName(const std::string& name);
    // Adds the entry to the current skin under slot name + "/" + attachment name.
    void addSkin(const std::string& slotName, const std::string& attachmentName, const SkinData& attachment);

    SkeletonData* getSkeleton(const std::string& boneName) const;
    SkeletonData* getRoot() const { return root_; }
    const std::map<std::string, std::unique_ptr<SkeletonData>>& getBones() const { return bones_; }

    SlotData* getSlot(int index) const;
    int getSlotIndex(const SlotData* slot) const;
    int getTotalSlot() const { return int(slots_.size()); }
    // Slots that show an image in the setup pose.
    int getAvailableTotalSlot() const;

    const SkinData* getSkin(const std::string& skin, const std::string& slot,
                            const std::string& attachment) const;
    const std::map<std::string, SkinMapStruct>& getSkins() const { return skins_; }
    bool setCurrentSkinName(const std::string& skin);
    const std::string& getCurrentSkinName() const { return currentSkinName_; }
    const std::string& getCurrentSkinTextureFile() const;
    void setCurrentSkinTextureFile(const std::string& name);
    const std::string& getSkinTextureFile(const std::string& skin) const;
    void setSkinTextureFile(const std::string& skin, const std::string& name);

    // Resolves slot → bone and bone → parent links; slots whose bone does not exist are dropped.
    void linkIndex();
    // Picks each skin's texture from the texture cache by the naming convention of the content, and asks for
    // it to share a page with the sprites.
    void linkTextureAuto();

private:
    std::string name_;
    std::map<std::string, std::unique_ptr<SkeletonData>> bones_;
    SkeletonData* root_ = nullptr;
    std::vector<std::unique_ptr<SlotData>> slots_;
    std::map<std::string, SkinMapStruct> skins_;
    SkinMapStruct* currentSkin_ = nullptr;
    std::string currentSkinName_;
    // Reused for building skin keys so that lookups while an animation plays allocate nothing.
    mutable std::string keyBuffer_;
};
