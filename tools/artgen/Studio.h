#pragma once
// Where the art goes: sprite resources (PNG in the sprite package and a description for the packer),
// skeletons (their package) and loose pictures (by content path). Remembers what it wrote.

#include "Skeleton.h"
#include "SpxSprite.h"

#include <string>
#include <vector>

class Studio {
public:
    Studio(std::string contentDir, std::string scriptDir);

    static constexpr const char* kSpritePackage = "r5";
    static constexpr const char* kSkeletonPackage = "r7";

    void emit(SpxSprite& sprite);
    void emit(Skeleton& skeleton);
    // A loose picture at a content path such as "r26/logo.png".
    void picture(const std::string& path, int w, int h, const std::function<void(Paint&)>& draw);

    bool ok() const { return ok_; }
    const std::vector<std::string>& spriteIds() const { return spriteIds_; }

private:
    std::string contentDir_, scriptDir_;
    std::vector<std::string> spriteIds_;
    bool ok_ = true;
};
