/*
 * Creates the viewer scene over a scratch copy of the fixture content and checks, from its log and
 * step list, which package its start-up scripts load.
 */
#include "GalleryFixture.h"
#include "ScratchDir.h"

#include "app/GalleryLayer.h"
#include "app/GalleryScene.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/xdf/XDFModule.h"

#include "plat/FileUtils.h"

#include <filesystem>
#include <fstream>

using namespace gallerytest;

namespace {

// The fixture content root copied to the scratch folder, with the walker sprite packed into package "r2".
void fillContentRoot(const std::filesystem::path& root) {
    std::filesystem::copy(fixturePath("content"), root, std::filesystem::copy_options::recursive);
    const std::vector<uint8_t> bytes = packSprite("walker.txt");
    // The temporary stream closes at the end of this statement, so the sprite file is complete
    // before the scene is created.
    std::ofstream(root / "r2" / "700002.sprite", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(GalleryScripts, LoadsTheMenuContentOfPackageR2AndNotTheBattleList) {
    const ScratchDir root("broom_gallery_scripts");
    fillContentRoot(root.path());
    plat::FileUtils::getInstance().setContentRoot(root.path().string());
    // The texture and the log capture must be in place first, because the loading happens inside
    // create().
    whiteTexture("sheet");
    LogCapture log;

    GalleryScene* scene = GalleryScene::create();
    ASSERT_NE(scene, nullptr);

    EXPECT_EQ(XDFModule::getPackage(), "r2");
    EXPECT_EQ(ResourcesManager::getInstance()->getBone2DBone("fromMove"), nullptr);
    EXPECT_EQ(log.linesStartingWith("gallery:"),
              (std::vector<std::string>{"gallery: spx 700002 actions=3 frames=3",
                                        "gallery: skeleton kite animations=flap"}));
    // Three walker actions and one kite animation make four steps.
    EXPECT_EQ(scene->getGalleryLayer()->getSteps().size(), 4u);
}

} // namespace
