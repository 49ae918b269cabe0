#pragma once
// Helpers of the sprite tests: fixtures packed from scripts, a test sheet and sprite data read from bytes.

#include "ByteStream.h"
#include "FileContents.h"
#include "LogCapture.h"
#include "engine/spritex/SPXData.h"
#include "engine/spritex/SPXFile.h"

#include <memory>
#include <string>
#include <vector>

namespace spxtest {

std::string fixturePath(const std::string& name);
// Packs a script fixture; fails the test when the script is bad.
SPXFile packFixture(const std::string& name);
// A 64 x 64 texture (no backend needed) and SPX data read from the bytes; null when rejected.
plat::Texture2D* sheet();
SPXData* load(const std::vector<uint8_t>& bytes);

} // namespace spxtest
