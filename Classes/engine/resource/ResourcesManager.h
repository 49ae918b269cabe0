#pragma once
// The process-wide registry of loaded content: SPX data by resource id, skeletons by name, skeleton
// animations by "skeleton/animation", particle settings by name. Game code asks it for fresh nodes.

#include "module/bone2d/AnimationEntity.h"
#include "module/bone2d/BoneEntity.h"

#include "plat/PropertyList.h"
#include "plat/Ref.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class BonySprite;
class SPXData;
class VkSpriteX;
namespace plat {
class ParticleSystem;
class Texture2D;
} // namespace plat

class ResourcesManager {
public:
    static ResourcesManager* getInstance();

    // A new autoreleased SPX node over the data registered under id; null (and a log line) when unknown.
    VkSpriteX* getSpriteX(const std::string& id);
    SPXData* getSpxData(const std::string& id) const;
    // Registers (or replaces) SPX data under id.
    void registerSpx(const std::string& id, SPXData* data);
    // Changes whenever SPX data is registered or released: a look kept for reuse under an id is only still
    // what that id gives while this is unchanged.
    unsigned getSpxGeneration() const { return spxGeneration_; }

    // Direct loaders from dir + "/" + name + ".png" / ".sprite".
    void loadSpx(const std::string& dir, const std::string& name);
    void loadSpx(const std::string& dir, const std::string* names, int count);
    void releaseSpx(const std::string& id);
    void releaseCCTexture2D(plat::Texture2D* texture);
    plat::Texture2D* loadTexture2D(const std::string& dir, const std::string& name);

    // A new particle system from the settings registered under name, read once from dir/name.plist.
    plat::ParticleSystem* loadParticleSystemQuad(const std::string& dir, const std::string& name);

    void loadBone2DBone(BoneEntity* skeleton, const std::string& name);
    BoneEntity* getBone2DBone(const std::string& name) const;
    // A new autoreleased skeleton sprite with the skin "default"; null when the name is unknown.
    BonySprite* getSpine2D(const std::string& name);
    void loadBone2DAnimation(AnimationEntity* animation, const std::string& skeletonName,
                             const std::string& animationName);
    AnimationEntity* getBone2DAnimation(const std::string& skeletonName,
                                        const std::string& animationName) const;
    AnimationEntity* getBone2DAnimation(const std::string& key) const;

    // What is registered, for the content viewer and the content check.
    const std::map<std::string, plat::RefPtr<SPXData>>& getSpxTable() const { return spxTable_; }
    const std::map<std::string, plat::RefPtr<BoneEntity>>& getSkeletonTable() const { return skeletonTable_; }
    const std::map<std::string, plat::RefPtr<AnimationEntity>>& getAnimationTable() const {
        return animationTable_;
    }

private:
    ResourcesManager();

    std::map<std::string, plat::RefPtr<SPXData>> spxTable_;
    unsigned spxGeneration_ = 0;
    // Ids asked for without data, each logged once: a look made every frame would fill the log.
    std::set<std::string> missingSpx_;
    std::unordered_map<std::string, plat::PlistValue> particleTable_;
    // A replaced entry lives on as long as the sprites made from it hold it.
    std::map<std::string, plat::RefPtr<BoneEntity>> skeletonTable_;
    std::map<std::string, plat::RefPtr<AnimationEntity>> animationTable_;
};
