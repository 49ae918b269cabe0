// Runs the start-up scripts "lib.lua" and "load_menu.lua" from "r2" as the loading scene does, through
// the game's loaders, and checks that every sprite resource, skeleton and animation of the inventory is
// registered and that no load failure was logged. Prints how long loading all content took.

#include "ContentFiles.h"
#include "ContentInventory.h"
#include "LogCapture.h"

#include "app/script/GameScriptBindings.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/xdf/XDFModule.h"
#include "module/bone2d/BoneEntity.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>

namespace {

// The content is loaded once for the suite, and the tests only inspect the result. GoogleTest
// makes a new fixture object for each test, so whatever they share has to be static.
class ContentLoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The backend and the content root are set before any script runs, because loading depends
        // on both.
        plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
        plat::FileUtils::getInstance().setContentRoot(contentfiles::root());
        // Capture begins before the bindings open, so their messages are checked too. The object
        // is local, which is why its lines are copied to static storage below.
        LogCapture log;
        GameScriptBindings::open();
        const auto start = std::chrono::steady_clock::now();
        // The package is chosen first because the script names that follow carry no folder.
        XDFModule::package("r2");
        XDFModule::runScript("lib.lua");
        XDFModule::runScript("load_menu.lua");
        const auto end = std::chrono::steady_clock::now();
        lines() = log.lines;
        std::printf("content: loading all content took %.0f ms\n",
                    std::chrono::duration<double, std::milli>(end - start).count());
    }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> captured;
        return captured;
    }
};

TEST_F(ContentLoad, LogsNoFailure) {
    for (const std::string& line : lines()) {
        // The signs are lower case, so the line is lowered first and "Failed" matches "fail". The
        // unsigned char parameter matters because tolower is undefined for negative values, which
        // bytes above 127 can be.
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        for (const char* sign : {"~~", "!!!", "error", "can not", "cannot", "not found", "fail", "eof"})
            EXPECT_EQ(lower.find(sign), std::string::npos) << line;
    }
    // Without this check, a capture that recorded nothing would pass the loop above.
    EXPECT_FALSE(lines().empty()) << "the loaders log what they load";
}

TEST_F(ContentLoad, RegistersEverySpriteResource) {
    auto* resources = ResourcesManager::getInstance();
    for (const auto& need : inventory::sprites()) {
        SPXData* data = resources->getSpxData(need.id);
        // The pointer is used next, so a missing resource must stop the test here; the later
        // checks let it go on and report more.
        ASSERT_NE(data, nullptr) << need.id;
        // Extra actions are allowed: a resource that needs 4 passes with 5 but not with 3.
        EXPECT_GE(data->getActionCount(), need.actions) << need.id;
        EXPECT_NE(data->getTexture2D(), nullptr) << need.id;
    }
}

TEST_F(ContentLoad, RegistersEverySkeletonWithItsTextureAndAnimations) {
    auto* resources = ResourcesManager::getInstance();
    for (const auto& need : inventory::skeletons()) {
        BoneEntity* bones = resources->getBone2DBone(need.name);
        ASSERT_NE(bones, nullptr) << need.name;
        // The texture name comes from the skeleton's name: "witch" must give "witch-texture". The
        // picture check further down looks only at the first skin in the map.
        EXPECT_EQ(bones->getSkinTextureFile("default"), need.name + "-texture") << need.name;
        for (const auto& animation : need.animations)
            EXPECT_NE(resources->getBone2DAnimation(need.name, animation), nullptr)
                << need.name << "/" << animation;
        // Every picture the skin shows is a sprite frame under the skeleton's name.
        for (const auto& [key, skin] : bones->getSkins().begin()->second.entries)
            EXPECT_NE(plat::SpriteFrameCache::getInstance().getSpriteFrameByName(need.name + "/" +
                                                                                 skin.attachmentName),
                      nullptr)
                << need.name << "/" << skin.attachmentName;
    }
}

} // namespace
