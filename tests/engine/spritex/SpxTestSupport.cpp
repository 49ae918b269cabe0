/*
 * Turns a script fixture into an SPXFile and reads sprite bytes back through a stream, over the
 * shared white sheet.
 */
#include "SpxTestSupport.h"

#include "engine/spritex/SPXScript.h"
#include "engine/stream/DataInputStream.h"

#include "WhiteSheet.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

namespace spxtest {

std::string fixturePath(const std::string& name) {
    return std::string(BROOM_TEST_DIR) + "/fixtures/" + name;
}

SPXFile packFixture(const std::string& name) {
    SPXFile file;
    std::string error;
    // A failed pack shows the packer's message but does not stop the test, so the file is returned
    // anyway.
    EXPECT_TRUE(SPXScript::pack(fileText(fixturePath(name)), file, error)) << error;
    return file;
}

plat::Texture2D* sheet() {
    return whiteSheet();
}

SPXData* load(const std::vector<uint8_t>& bytes) {
    auto stream = streamOf(bytes);
    return SPXData::data(*stream, sheet(), "test");
}

} // namespace spxtest
