/*
 * Exercises the registry that hands out sprite data, textures, particle settings, skeletons and
 * animations by id or name. The fixture lays out a scratch package with one sheet and one sprite
 * file; the tests then load through XDFModule or through the manager itself and check object
 * identity, reference counts and log lines. The manager is a singleton and teardown empties the
 * texture cache but not the registry, so what one test registers can still be there in the next,
 * and the tests keep to separate ids.
 */
#include "LoaderTestSupport.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/spritex/VkSpriteX.h"
#include "engine/xdf/XDFModule.h"
#include "module/bone2d/AnimationEntity.h"
#include "module/bone2d/BoneEntity.h"
#include "module/bone2d/node/BonySprite.h"

#include "plat/ParticleSystem.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

using loadertest::ScratchTree;

namespace {

// The count of 12 is what the particle test reads back to tell that these settings were really
// parsed.
const char* const kParticles = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>12</integer>
  <key>duration</key><real>0.5</real>
  <key>particleLifespan</key><real>1</real>
</dict></plist>)";

class ResourcesManagerTest : public ::testing::Test {
protected:
    // The package has to be set before ccTexture, because "sheet.png" is looked up inside it. The
    // texture is then cached as "sheet", without folder or extension.
    void SetUp() override {
        plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
        tree.writePng("spx/sheet.png", 64, 64);
        tree.copyFixture("r2/1000008.spx", "spx/900001.dat");
        XDFModule::package("spx");
        XDFModule::ccTexture("sheet.png");
    }
    // Textures are dropped while the backend is still installed. The package is process-wide
    // state, so it is reset for the next test.
    void TearDown() override {
        plat::TextureCache::getInstance().removeAllTextures();
        plat::Renderer::getInstance().setBackend(nullptr);
        XDFModule::package("");
    }

    ResourcesManager* resources = ResourcesManager::getInstance();
    // Built with the fixture object, so the tree exists by the time SetUp writes into it.
    ScratchTree tree{"resources"};
};

// Registering "900001.dat" makes the id "900001". Each request builds a new node, while both nodes
// point at the one registered data object.
TEST_F(ResourcesManagerTest, SpriteNodesComeByIdAndShareTheirData) {
    XDFModule::spxData("900001.dat", "sheet");
    plat::RefPtr<VkSpriteX> first(resources->getSpriteX("900001"));
    plat::RefPtr<VkSpriteX> second(resources->getSpriteX("900001"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->getData(), second->getData());
    EXPECT_EQ(first->getData(), resources->getSpxData("900001"));
    first->setAction(2);
    EXPECT_EQ(second->getAction(), 0) << "each node plays on its own";

    LogCapture log;
    // The id is matched as given: the file name with its extension misses, and the miss is logged.
    EXPECT_EQ(resources->getSpriteX("900001.dat"), nullptr);
    EXPECT_EQ(log.count("900001.dat"), 1);
}

TEST_F(ResourcesManagerTest, AMissingIdAskedForEveryFrameIsLoggedOnceUntilItIsRegistered) {
    LogCapture log;
    // The two ids are asked for in turn on purpose: remembering just the last missing id would log
    // 600 lines here instead of one for each.
    for (int frame = 0; frame < 300; ++frame) {
        EXPECT_EQ(resources->getSpriteX("770077"), nullptr);
        EXPECT_EQ(resources->getSpriteX("770078"), nullptr);
    }
    EXPECT_EQ(log.count("no sprite data under id (770077)"), 1);
    EXPECT_EQ(log.count("no sprite data under id (770078)"), 1);
    // Registered and released again, the id is missing anew and says so once more.
    resources->registerSpx("770077", plat::RefPtr<SPXData>(SPXData::create()).get());
    // Registering clears the note that this id was already reported, which brings the total to
    // two.
    resources->releaseSpx("770077");
    EXPECT_EQ(resources->getSpriteX("770077"), nullptr);
    EXPECT_EQ(log.count("no sprite data under id (770077)"), 2);
}

// The registry holds one reference of its own. The test's RefPtr keeps the old data alive, so its
// count can still be read after the replacement.
TEST_F(ResourcesManagerTest, RegisteringAgainReplacesAndReleasesTheOldData) {
    plat::RefPtr<SPXData> old(SPXData::create());
    // The baseline is measured instead of assumed, since it includes whatever references creation
    // left besides the RefPtr.
    const int unregistered = old->getReferenceCount();
    resources->registerSpx("550001", old.get());
    EXPECT_EQ(old->getReferenceCount(), unregistered + 1);
    plat::RefPtr<SPXData> replacement(SPXData::create());
    resources->registerSpx("550001", replacement.get());
    EXPECT_EQ(resources->getSpxData("550001"), replacement.get());
    EXPECT_EQ(old->getReferenceCount(), unregistered);
}

// The loader builds both paths from folder and name: "r9" and "560001" give r9/560001.png and
// r9/560001.sprite. The texture key is the whole picture path, unlike the bare key that ccTexture
// uses.
TEST_F(ResourcesManagerTest, DirectLoaderReadsPictureAndSpriteByName) {
    tree.writePng("r9/560001.png", 64, 64);
    tree.copyFixture("r2/1000008.spx", "r9/560001.sprite");
    resources->loadSpx("r9", "560001");
    SPXData* data = resources->getSpxData("560001");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getTotalFrameCount(), 3);
    EXPECT_EQ(data->getTexture2D(), plat::TextureCache::getInstance().getTextureForKey("r9/560001.png"));

    // A missing sprite file still registers (empty) data, as the direct loader always did.
    const std::string names[] = {"560002", "560003"};
    // 560002 gets a picture but no sprite file, and 560003 gets neither; both ids must still end
    // up registered.
    tree.writePng("r9/560002.png", 8, 8);
    resources->loadSpx("r9", names, 2);
    ASSERT_NE(resources->getSpxData("560002"), nullptr);
    EXPECT_EQ(resources->getSpxData("560002")->getTotalFrameCount(), 0);
    EXPECT_NE(resources->getSpxData("560003"), nullptr);
}

TEST_F(ResourcesManagerTest, ReleasingSpxDropsItsTextureToo) {
    tree.writePng("r9/570001.png", 64, 64);
    tree.copyFixture("r2/1000008.spx", "r9/570001.sprite");
    resources->loadSpx("r9", "570001");
    ASSERT_NE(plat::TextureCache::getInstance().getTextureForKey("r9/570001.png"), nullptr);
    resources->releaseSpx("570001");
    EXPECT_EQ(resources->getSpxData("570001"), nullptr);
    EXPECT_EQ(plat::TextureCache::getInstance().getTextureForKey("r9/570001.png"), nullptr);
    // The fixture's sheet belongs to other data and has to survive this release.
    EXPECT_NE(plat::TextureCache::getInstance().getTextureForKey("sheet"), nullptr);
    // Releasing an id that is already gone must be tolerated.
    resources->releaseSpx("570001");
}

TEST_F(ResourcesManagerTest, TexturesLoadByDirectoryAndName) {
    tree.writePng("r11/addHp.png", 4, 4);
    plat::Texture2D* texture = resources->loadTexture2D("r11", "addHp");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(plat::TextureCache::getInstance().getTextureForKey("r11/addHp.png"), texture);
    // Release goes by pointer and takes the cache entry with it, so the texture is not touched
    // after this call.
    resources->releaseCCTexture2D(texture);
    EXPECT_EQ(plat::TextureCache::getInstance().getTextureForKey("r11/addHp.png"), nullptr);
}

TEST_F(ResourcesManagerTest, ParticleSettingsAreReadOnce) {
    tree.write("r11/addHp.plist", kParticles);
    // The first load parses the plist and registers the settings under the folder and name. The
    // second load builds a separate system from them without reading the file.
    plat::RefPtr<plat::ParticleSystem> first(resources->loadParticleSystemQuad("r11", "addHp"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getTotalParticles(), 12);
    // With the file gone, the registered settings still make new systems.
    std::filesystem::remove(tree.path("r11/addHp.plist"));
    plat::RefPtr<plat::ParticleSystem> second(resources->loadParticleSystemQuad("r11", "addHp"));
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(second->getTotalParticles(), 12);

    LogCapture log;
    EXPECT_EQ(resources->loadParticleSystemQuad("r11", "missing"), nullptr);
    // A missing file must leave some trace in the log; the wording is left open.
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(ResourcesManagerTest, SkeletonsAndAnimationsByName) {
    tree.copyFixture("r3/stick.json", "bone/stick.json");
    tree.copyFixture("r3/stick-wave.json", "bone/stick-wave.json");
    tree.writePng("bone/witch-texture.png", 64, 64);
    XDFModule::package("bone");
    XDFModule::ccTexture("witch-texture.png");
    XDFModule::bone2D("witch", "stick.json");
    // The names given here are the lookup keys, not the file names: stick-wave.json becomes "run"
    // of "witch", so asking for "wave" finds nothing.
    XDFModule::anim2D("witch", "run", "stick-wave.json");
    EXPECT_NE(resources->getBone2DAnimation("witch", "run"), nullptr);
    EXPECT_EQ(resources->getBone2DAnimation("witch", "wave"), nullptr);
    // The two-part lookup keeps skeleton and animation apart, so a joined name with an empty
    // second part misses, as do swapped names. The joined form "witch/run" belongs to the
    // one-argument overload.
    EXPECT_EQ(resources->getBone2DAnimation("witch/run", ""), nullptr);
    EXPECT_EQ(resources->getBone2DAnimation("run", "witch"), nullptr);
    EXPECT_EQ(resources->getBone2DAnimation("witch/run"), resources->getBone2DAnimation("witch", "run"));

    plat::RefPtr<BonySprite> sprite(resources->getSpine2D("witch"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getSkeleton(), resources->getBone2DBone("witch"));
    EXPECT_EQ(sprite->getSkinUnitName(), "default");
    // Once on stage the sprite finds the registered animation by its name.
    sprite->onEnter();
    sprite->setAnimation("run");
    EXPECT_EQ(sprite->getAnimation(), resources->getBone2DAnimation("witch", "run"));
    sprite->onExit();
    sprite->cleanup();
    EXPECT_EQ(resources->getSpine2D("nobody"), nullptr);

    // A later skeleton of the same name takes the name; the earlier one lives on in the nodes that hold it
    // (and its animation in the sprite playing it), and goes with the last of them.
    BoneEntity* earlier = resources->getBone2DBone("witch");
    // Draining first removes references still waiting in the pool, so the count holds lasting
    // owners and the drop of one further down is the registry letting go.
    plat::AutoreleasePool::getInstance().drain();
    const int held = earlier->getReferenceCount();
    XDFModule::bone2D("witch", "stick.json");
    ASSERT_NE(resources->getBone2DBone("witch"), earlier);
    EXPECT_EQ(earlier->getReferenceCount(), held - 1);
    EXPECT_EQ(earlier->getName(), "witch");
    // The sprite's own reference is what keeps the earlier pointer valid once the name has passed
    // to the new skeleton.
    EXPECT_EQ(sprite->getSkeleton(), earlier);
    EXPECT_EQ(resources->getBone2DBone("nobody"), nullptr);
}

} // namespace
