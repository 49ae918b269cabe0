#pragma once
// One region attachment of a skin: which image to show in a slot and where it sits in the bone's space.

#include <string>

struct SkinData {
    std::string slotName;
    std::string attachmentName; // also the name of the sprite frame to show
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0; // degrees
    float width = 0, height = 0;
};
