#pragma once
// The attachments of one skin, keyed by slot name + "/" + attachment name, and the texture that holds them.

#include "SkinData.h"

#include <map>
#include <string>

struct SkinMapStruct {
    std::map<std::string, SkinData> entries;
    std::string textureName; // a texture-cache key; empty until assigned
};
