#pragma once
// What the game's code asks of its content: every sprite resource with the actions it shows, the frames
// it measures and the actions it waits on; every skeleton with its animations; every picture, sound,
// string key, table and particle setting; and the wander areas that level positions must respect.

#include <ostream>
#include <string>
#include <vector>

namespace inventory {

struct ActionNeed {
    int action;
    int minFrames; // several frames ending on a final frame (explosions 8 or more), or 1
};

struct SpriteNeed {
    std::string id;
    int actions;                       // actions 0 .. actions-1 are shown by the code
    std::vector<ActionNeed> animated;  // actions the code waits on or that must animate
    std::vector<int> measuredFrames;   // SPX frame numbers the code measures; action n shows frame n
    std::vector<int> collisionActions; // actions whose frames need collision rectangle 0 (shots, buttons…)
};

struct SkeletonNeed {
    std::string name;
    std::vector<std::string> animations;
    std::vector<std::string> playedOnce; // animations played once; the others loop and must join up
};

struct WanderArea {
    int type;
    float width, height, offsetFromTop;
};

const std::vector<SpriteNeed>& sprites();
const std::vector<SkeletonNeed>& skeletons();
const std::vector<std::string>& pictures();
const std::vector<std::string>& tunes();   // looping background music
const std::vector<std::string>& effects(); // sound effects
const std::vector<std::string>& stringKeys();
const std::vector<std::string>& scripts();
const std::vector<std::string>& particles(); // settings files; each has a texture of the same name
const std::vector<WanderArea>& wanderAreas();

// The loaders' layout of the content: sprite resources and skeletons live in these packages.
inline const char* kSpritePackage = "r5";
inline const char* kSkeletonPackage = "r7";

} // namespace inventory

namespace inventory {
// Test names and failure messages show the resource, not its bytes.
inline void PrintTo(const SpriteNeed& need, std::ostream* os) {
    *os << "sprite " << need.id;
}
inline void PrintTo(const SkeletonNeed& need, std::ostream* os) {
    *os << "skeleton " << need.name;
}
} // namespace inventory
