#pragma once
// Helpers of the sprite tests: fixtures packed from scripts, streams over bytes, captured log lines.

#include "engine/spritex/SPXData.h"
#include "engine/spritex/SPXFile.h"

#include <memory>
#include <string>
#include <vector>

class DataInputStream;

namespace spxtest {

std::string fixturePath(const std::string& name);
std::string readText(const std::string& path);
std::vector<uint8_t> readBytes(const std::string& path);
// Packs a script fixture; fails the test when the script is bad.
SPXFile packFixture(const std::string& name);
std::unique_ptr<DataInputStream> streamOf(const std::vector<uint8_t>& bytes);
// A 64 x 64 texture (no backend needed) and SPX data read from the bytes; null when rejected.
plat::Texture2D* sheet();
SPXData* load(const std::vector<uint8_t>& bytes);

// Collects log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines;
};

} // namespace spxtest
