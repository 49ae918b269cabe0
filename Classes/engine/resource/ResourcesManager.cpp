/*
 * Keeps loaded sprite data, skeletons, animations and particle settings in tables and builds new
 * nodes from them on request. Loaders fill the tables under a name, and the getters look that name
 * up and give null when it is absent. Sprite data also carries a generation counter, raised on
 * each registration and release, so that users who keep looks can tell when theirs may be out of
 * date.
 */
#include "engine/resource/ResourcesManager.h"

#include "engine/spritex/SPXData.h"
#include "engine/spritex/VkSpriteX.h"
#include "module/bone2d/AnimationEntity.h"
#include "module/bone2d/Bone2dHelp.h"
#include "module/bone2d/BoneEntity.h"
#include "module/bone2d/node/BonySprite.h"
#include "plat/FileUtils.h"
#include "plat/Log.h"
#include "plat/ParticleSystem.h"
#include "plat/Texture2D.h"

ResourcesManager* ResourcesManager::getInstance() {
    // Created on the first call and never deleted, so the animation lookup that the constructor
    // registers with a captured this stays valid until the process ends.
    static ResourcesManager* instance = new ResourcesManager();
    return instance;
}

ResourcesManager::ResourcesManager() {
    // Skeleton sprites find their animations by "skeleton/animation" through this registry.
    Bone2dHelp::setAnimationLookup([this](const std::string& key) { return getBone2DAnimation(key); });
}

VkSpriteX* ResourcesManager::getSpriteX(const std::string& id) {
    SPXData* data = getSpxData(id);
    if (!data) {
        // insert reports true only when the id was not in the set yet, which limits the log to one
        // line for each id.
        if (missingSpx_.insert(id).second)
            plat::log(
                "ResourcesManager::getSpriteX ~~ no sprite data under id (%s) !!! (said once for this id)",
                id.c_str());
        return nullptr;
    }
    return VkSpriteX::createSpriteX(data);
}

SPXData* ResourcesManager::getSpxData(const std::string& id) const {
    const auto found = spxTable_.find(id);
    return found == spxTable_.end() ? nullptr : found->second.get();
}

void ResourcesManager::registerSpx(const std::string& id, SPXData* data) {
    if (!data) return;
    spxTable_[id] = plat::RefPtr<SPXData>(data);
    ++spxGeneration_;
    // Forgets the earlier miss, so that if the id is released and then asked for again, that is
    // logged anew.
    missingSpx_.erase(id);
}

// The data is registered under the name alone, without the directory: loading the same name from a
// second directory replaces the first.
void ResourcesManager::loadSpx(const std::string& dir, const std::string& name) {
    const std::string base = dir + "/" + name;
    plat::Texture2D* texture = plat::TextureCache::getInstance().addImage(base + ".png");
    plat::RefPtr<SPXData> data(SPXData::create());
    data->readSpxFile(base + ".sprite", texture);
    registerSpx(name, data.get());
}

void ResourcesManager::loadSpx(const std::string& dir, const std::string* names, int count) {
    for (int i = 0; i < count; ++i)
        loadSpx(dir, names[i]);
}

void ResourcesManager::releaseSpx(const std::string& id) {
    const auto found = spxTable_.find(id);
    if (found == spxTable_.end()) return;
    // Must come before the erase, which drops the table's hold on the data that the texture is
    // read from.
    releaseCCTexture2D(found->second->getTexture2D());
    spxTable_.erase(found);
    ++spxGeneration_;
}

void ResourcesManager::releaseCCTexture2D(plat::Texture2D* texture) {
    if (!texture) return;
    auto& cache = plat::TextureCache::getInstance();
    // The cache is keyed by path while the caller has only the pointer, so the entries are
    // searched one by one.
    for (const auto& [key, cached] : cache.textures()) {
        if (cached.get() == texture) {
            cache.removeTextureForKey(key);
            // Returns at once because the removal changes the container this loop is walking.
            return;
        }
    }
}

plat::Texture2D* ResourcesManager::loadTexture2D(const std::string& dir, const std::string& name) {
    return plat::TextureCache::getInstance().addImage(dir + "/" + name + ".png");
}

plat::ParticleSystem* ResourcesManager::loadParticleSystemQuad(const std::string& dir,
                                                               const std::string& name) {
    // Settings are found by name only, so after the first successful read a different directory no
    // longer changes them, just the path handed to createWithPlist. A failed read stores nothing
    // and is tried again on the next call.
    auto found = particleTable_.find(name);
    const std::string path = dir + "/" + name + ".plist";
    if (found == particleTable_.end()) {
        std::optional<plat::PlistValue> settings = plat::readPlistFile(path);
        if (!settings) return nullptr;
        found = particleTable_.emplace(name, std::move(*settings)).first;
    }
    return plat::ParticleSystem::createWithPlist(found->second, path);
}

void ResourcesManager::loadBone2DBone(BoneEntity* skeleton, const std::string& name) {
    if (skeleton) skeletonTable_[name] = skeleton;
}

BoneEntity* ResourcesManager::getBone2DBone(const std::string& name) const {
    const auto found = skeletonTable_.find(name);
    return found == skeletonTable_.end() ? nullptr : found->second.get();
}

BonySprite* ResourcesManager::getSpine2D(const std::string& name) {
    BoneEntity* skeleton = getBone2DBone(name);
    return skeleton ? BonySprite::create(skeleton, "default") : nullptr;
}

void ResourcesManager::loadBone2DAnimation(AnimationEntity* animation, const std::string& skeletonName,
                                           const std::string& animationName) {
    // The joined key must keep this form, for example "dragon/wait", because skeleton sprites ask
    // for their animations with the same string. A null animation is ignored and leaves an
    // existing entry in place.
    if (animation) animationTable_[skeletonName + "/" + animationName] = animation;
}

AnimationEntity* ResourcesManager::getBone2DAnimation(const std::string& skeletonName,
                                                      const std::string& animationName) const {
    return getBone2DAnimation(skeletonName + "/" + animationName);
}

// Also serves the lookup registered in the constructor, so an animation must be loaded before a
// sprite that asks for it can find it.
AnimationEntity* ResourcesManager::getBone2DAnimation(const std::string& key) const {
    const auto found = animationTable_.find(key);
    return found == animationTable_.end() ? nullptr : found->second.get();
}
