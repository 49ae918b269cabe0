/*
 * Tests a list of recorded load commands that is worked off step by step or all at once. Adding a
 * command loads nothing; performing it calls the matching XDFModule loader, which reads from the
 * package that is current at that moment. Texture loads are logged each time, so counting log
 * lines shows which commands ran and how often, something the texture cache alone could not tell.
 */
#include "LoaderTestSupport.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/xdf/XDFList.h"
#include "engine/xdf/XDFLoadCommand.h"
#include "engine/xdf/XDFModule.h"

#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/SpriteFrameCache.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

using loadertest::ScratchTree;

namespace {

// Lists of texture commands over a scratch tree; which textures a run loaded shows in the log.
class XDFListTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
        for (const char* name : {"a", "b", "c"})
            tree.writePng(std::string("r2/") + name + ".png", 2, 2);
        // The same name as in r2 but 5 pixels wide instead of 2, so the size of a loaded b tells
        // which package it came from.
        tree.writePng("r3/b.png", 5, 5);
        XDFModule::package("r2");
        list = plat::RefPtr<XDFList>(XDFList::create());
    }
    void TearDown() override {
        plat::TextureCache::getInstance().removeAllTextures();
        plat::Renderer::getInstance().setBackend(nullptr);
        // The package and the cached textures are global and would otherwise reach into the next
        // test.
        XDFModule::package("");
    }

    // Only loads made while the given capture exists are counted, so a test creates it just before
    // the part it wants to watch.
    static int loads(const LogCapture& log, const char* file) {
        return log.count(std::string("ccTexture -- load (") + file + ")");
    }

    // A member, so the scratch content root is in place before SetUp writes to it and is put back
    // only after TearDown.
    ScratchTree tree{"xdf_list"};
    plat::RefPtr<XDFList> list;
};

TEST_F(XDFListTest, ANewListHasNothingToPerform) {
    EXPECT_FALSE(list->performNextCommand());
    // Performing or rewinding an empty list is allowed and does nothing.
    list->performAllCommand();
    list->resetIterator();
    EXPECT_FALSE(list->performNextCommand());
}

TEST_F(XDFListTest, CommandsWaitUntilTheyArePerformed) {
    list->ccTexture("a.png");
    // The key is the file name without its extension.
    EXPECT_EQ(plat::TextureCache::getInstance().getTextureForKey("a"), nullptr);
    list->performAllCommand();
    EXPECT_NE(plat::TextureCache::getInstance().getTextureForKey("a"), nullptr);
}

TEST_F(XDFListTest, StepwiseIterationAndReset) {
    for (const char* file : {"a.png", "b.png", "c.png"})
        list->ccTexture(file);
    LogCapture log;
    EXPECT_TRUE(list->performNextCommand());
    EXPECT_EQ(loads(log, "a.png"), 1);
    EXPECT_EQ(loads(log, "b.png"), 0) << "one command per call";
    EXPECT_TRUE(list->performNextCommand());
    EXPECT_TRUE(list->performNextCommand());
    // The return value says whether a command was performed: true for the third and last, then
    // false as often as it is asked.
    EXPECT_FALSE(list->performNextCommand());
    EXPECT_FALSE(list->performNextCommand());
    EXPECT_EQ(loads(log, "c.png"), 1);

    list->resetIterator();
    // After the reset the first command runs again in full; a texture already in the cache does
    // not make it skip the load.
    EXPECT_TRUE(list->performNextCommand());
    EXPECT_EQ(loads(log, "a.png"), 2);
    EXPECT_EQ(loads(log, "b.png"), 1);
}

TEST_F(XDFListTest, PerformAllIgnoresAndKeepsTheCursor) {
    for (const char* file : {"a.png", "b.png", "c.png"})
        list->ccTexture(file);
    LogCapture log;
    list->performNextCommand();
    list->performNextCommand();
    // Two steps loaded a and b once. The full run starts at the front whatever the cursor says,
    // which makes two loads for a and b and the first one for c.
    list->performAllCommand();
    EXPECT_EQ(loads(log, "a.png"), 2);
    EXPECT_EQ(loads(log, "b.png"), 2);
    EXPECT_EQ(loads(log, "c.png"), 1);
    // The cursor still stands before the third command.
    EXPECT_TRUE(list->performNextCommand());
    EXPECT_EQ(loads(log, "c.png"), 2);
    EXPECT_FALSE(list->performNextCommand());
}

TEST_F(XDFListTest, ClearInTheMiddleStartsAfresh) {
    list->ccTexture("a.png");
    list->ccTexture("b.png");
    list->performNextCommand();
    // The cursser must go back along with the commands: left at 1, it would stand behind the
    // single new command and c.png would not be loaded.
    list->clear();
    EXPECT_EQ(list->size(), 0u);
    EXPECT_FALSE(list->performNextCommand());
    list->ccTexture("c.png");
    LogCapture log;
    EXPECT_TRUE(list->performNextCommand());
    EXPECT_EQ(loads(log, "c.png"), 1);
    EXPECT_EQ(loads(log, "a.png") + loads(log, "b.png"), 0);
}

TEST_F(XDFListTest, APackageCommandSwitchesTheDirectoryForTheCommandsAfterIt) {
    // The package switch is a command like the others and takes its place in the order, so a is
    // read from r2 and b from r3.
    list->package("r2");
    list->ccTexture("a.png");
    list->package("r3");
    list->ccTexture("b.png");
    // The package is read when each command runs, not when it is added.
    XDFModule::package("elsewhere");
    list->performAllCommand();
    plat::TextureCache& cache = plat::TextureCache::getInstance();
    ASSERT_NE(cache.getTextureForKey("a"), nullptr);
    ASSERT_NE(cache.getTextureForKey("b"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("b")->getPixelsWide(), 5) << "b.png came from r3";
    // The last switch stays in effect after the list is done.
    EXPECT_EQ(XDFModule::getPackage(), "r3");
}

TEST_F(XDFListTest, EveryKindCallsItsLoaderWithItsArguments) {
    tree.copyFixture("r2/1000008.spx", "r2/612345.spx");
    tree.write("r2/atlas.json",
               R"({"frames": [{"filename": "leg.png", "frame": {"x": 0, "y": 0, "w": 2, "h": 2}}]})");
    tree.copyFixture("r3/stick.json", "r2/listed.json");
    tree.copyFixture("r3/stick-wave.json", "r2/listed-wave.json");
    // The order carries dependencies: the sprite data needs the texture a, and the animation needs
    // the skeleton registered by bone2D.
    list->ccTexture("a.png");
    list->spxData("612345.spx", "a");
    list->ccFrame("a", "listed", "atlas.json");
    list->bone2D("listed", "listed.json");
    list->anim2D("listed", "wave", "listed-wave.json");
    EXPECT_EQ(list->size(), 5u);
    int steps = 0;
    while (list->performNextCommand())
        ++steps;
    EXPECT_EQ(steps, 5);
    ResourcesManager* resources = ResourcesManager::getInstance();
    EXPECT_NE(resources->getSpxData("612345"), nullptr);
    EXPECT_NE(plat::SpriteFrameCache::getInstance().getSpriteFrameByName("listed/leg"), nullptr);
    EXPECT_NE(resources->getBone2DBone("listed"), nullptr);
    EXPECT_NE(resources->getBone2DAnimation("listed", "wave"), nullptr);
    // TearDown clears textures only, so the frames have to be removed here.
    plat::SpriteFrameCache::getInstance().removeSpriteFrames();
}

TEST_F(XDFListTest, AFailingCommandDoesNotStopTheList) {
    // Two commands fail in different ways, a missing picture and an animation without a skeleton.
    // The third must still run.
    list->ccTexture("missing.png");
    list->anim2D("nobody", "run", "run.json");
    list->ccTexture("c.png");
    LogCapture log;
    list->performAllCommand();
    EXPECT_EQ(log.count("given boneKey(nobody)"), 1);
    EXPECT_EQ(loads(log, "c.png"), 1);
}

TEST_F(XDFListTest, UnknownKindsPerformNothing) {
    XDFLoadCommand command;
    // No loader belongs to kind 6. The file named in argD does exist, so a load by mistake would
    // show in the log and in the cache.
    command.kind = 6;
    command.argD = "a.png";
    LogCapture log;
    command.perform();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(plat::TextureCache::getInstance().getTextureForKey("a"), nullptr);
}

} // namespace
