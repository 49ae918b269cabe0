#pragma once
// What the content viewer shows: every SPX resource with each of its actions and every skeleton with each of
// its animations, read from the resource registry in id and name order and laid out as one list of steps.

#include <string>
#include <vector>

class ResourcesManager;

// One picture of the viewer: an SPX resource playing one action, or a skeleton playing one animation.
struct GalleryStep {
    enum class Kind { Spx, Skeleton };
    Kind kind = Kind::Spx;
    // The SPX resource id or the skeleton name.
    std::string key;
    // The action number, or the animation's place in the skeleton's list.
    int index = 0;
    // How many actions or animations the resource has; 0 shows it once, as it stands.
    int count = 0;
    // The animation to play (skeletons with animations only).
    std::string animation;
};

class GalleryCatalog {
public:
    // Reads the registry's tables and logs one line for each resource to be shown.
    void collect(const ResourcesManager& resources);

    const std::vector<GalleryStep>& getSteps() const { return steps_; }
    // The caption shown above a step, such as "spx 1000008 action 2/5" or "skeleton witch: zhengbei".
    static std::string labelOf(const GalleryStep& step);
    // The names of the animations registered for the skeleton, in name order.
    static std::vector<std::string> animationsOf(const ResourcesManager& resources,
                                                 const std::string& skeleton);

private:
    std::vector<GalleryStep> steps_;
};
