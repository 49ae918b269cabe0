/*
 * Flattens the registry's SPX and skeleton tables into one list of steps, SPX first, and words the
 * caption of a step. Collecting asks for each skeleton's animations by name prefix. The captions
 * depend on the markers that collecting leaves for a bare resource: a count of 0 for an SPX, an
 * empty animation name for a skeleton.
 */
#include "app/GalleryCatalog.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "plat/Log.h"

#include <algorithm>

std::vector<std::string> GalleryCatalog::animationsOf(const ResourcesManager& resources,
                                                      const std::string& skeleton) {
    // Animations are keyed "skeleton/animation", so one skeleton's entries form a run of the sorted table.
    const std::string prefix = skeleton + "/";
    std::vector<std::string> names;
    const auto& table = resources.getAnimationTable();
    // The slash in the prefix keeps similar names apart: for "witch", the key "witch/idle" yields
    // "idle", while "witch2/idle" does not match and is left out.
    for (auto it = table.lower_bound(prefix); it != table.end() && it->first.starts_with(prefix); ++it) {
        names.push_back(it->first.substr(prefix.size()));
    }
    return names;
}

void GalleryCatalog::collect(const ResourcesManager& resources) {
    steps_.clear();
    for (const auto& [id, data] : resources.getSpxTable()) {
        const int actions = data->getActionCount();
        plat::log("gallery: spx %s actions=%d frames=%d", id.c_str(), actions, data->getTotalFrameCount());
        // A resource without actions still gets one step, with index 0 and count 0; one with three
        // actions gets indices 0, 1 and 2.
        for (int action = 0; action < std::max(actions, 1); ++action) {
            steps_.push_back({GalleryStep::Kind::Spx, id, action, actions, {}});
        }
    }
    for (const auto& [name, skeleton] : resources.getSkeletonTable()) {
        const std::vector<std::string> animations = animationsOf(resources, name);
        std::string list;
        for (const std::string& animation : animations)
            list += (list.empty() ? "" : ",") + animation;
        plat::log("gallery: skeleton %s animations=%s", name.c_str(), list.c_str());
        const int count = int(animations.size());
        // The loop below adds nothing for an empty list, so this one step is what keeps the
        // skeleton in the gallery.
        if (animations.empty()) steps_.push_back({GalleryStep::Kind::Skeleton, name, 0, 0, {}});
        for (int i = 0; i < count; ++i) {
            steps_.push_back({GalleryStep::Kind::Skeleton, name, i, count, animations[size_t(i)]});
        }
    }
}

std::string GalleryCatalog::labelOf(const GalleryStep& step) {
    if (step.kind == GalleryStep::Kind::Spx) {
        if (step.count == 0) return "spx " + step.key + " (no actions)";
        // The index is printed as stored, counting from 0: five actions read 0/5 to 4/5.
        return "spx " + step.key + " action " + std::to_string(step.index) + "/" + std::to_string(step.count);
    }
    if (step.animation.empty()) return "skeleton " + step.key + " (no animations)";
    return "skeleton " + step.key + ": " + step.animation;
}
