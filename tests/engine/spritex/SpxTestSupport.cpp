#include "SpxTestSupport.h"

#include "engine/spritex/SPXScript.h"
#include "engine/stream/DataInputStream.h"

#include "plat/Log.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace spxtest {

std::string fixturePath(const std::string& name) {
    return std::string(BROOM_TEST_DIR) + "/fixtures/" + name;
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

SPXFile packFixture(const std::string& name) {
    SPXFile file;
    std::string error;
    EXPECT_TRUE(SPXScript::pack(readText(fixturePath(name)), file, error)) << error;
    return file;
}

std::unique_ptr<DataInputStream> streamOf(const std::vector<uint8_t>& bytes) {
    auto* buffer = new unsigned char[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), buffer);
    return std::unique_ptr<DataInputStream>(
        DataInputStream::wrapInputStream(buffer, static_cast<uint32_t>(bytes.size())));
}

plat::Texture2D* sheet() {
    static plat::RefPtr<plat::Texture2D> texture;
    if (!texture) {
        const std::vector<uint8_t> pixels(64 * 64 * 4, 255);
        texture = plat::Texture2D::createWithRGBA(64, 64, pixels.data());
    }
    return texture.get();
}

SPXData* load(const std::vector<uint8_t>& bytes) {
    auto stream = streamOf(bytes);
    return SPXData::data(*stream, sheet(), "test");
}

namespace {
void collect(const char* line, void* user) {
    static_cast<LogCapture*>(user)->lines.emplace_back(line);
}
} // namespace

LogCapture::LogCapture() {
    plat::setLogToStderr(false);
    plat::setLogSink(&collect, this);
}

LogCapture::~LogCapture() {
    plat::setLogSink(nullptr, nullptr);
    plat::setLogToStderr(true);
}

} // namespace spxtest
