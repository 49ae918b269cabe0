#include "SpxTestSupport.h"

#include "engine/spritex/SPXScript.h"
#include "engine/stream/DataInputStream.h"

#include "plat/Texture2D.h"

#include <gtest/gtest.h>

namespace spxtest {

std::string fixturePath(const std::string& name) {
    return std::string(BROOM_TEST_DIR) + "/fixtures/" + name;
}

SPXFile packFixture(const std::string& name) {
    SPXFile file;
    std::string error;
    EXPECT_TRUE(SPXScript::pack(fileText(fixturePath(name)), file, error)) << error;
    return file;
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

} // namespace spxtest
