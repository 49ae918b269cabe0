/*
 * Tests the loaders that read files of the current package and register the results: textures,
 * sprite data, shaders, atlas frames, skeletons, animations and Lua scripts. The package, a global
 * prefix directory, must be set before a loader is called, and some loaders need others first:
 * sprite data its texture, an animation its skeleton. Files live in a scratch tree, results are
 * looked up in the global caches, and the log shows which problems are reported and which stay
 * silent. The script tests add an engine of their own and, for runaway scripts, a small budget.
 */
#include "FileContents.h"
#include "LoaderTestSupport.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/xdf/XDFModule.h"
#include "engine/xdf/xdf_buffer_wrapper.h"
#include "module/bone2d/AnimationEntity.h"
#include "module/bone2d/BoneEntity.h"

#include "plat/LateFiles.h"
#include "plat/LuaEngine.h"
#include "plat/RecordingBackend.h"
#include "plat/ReloadRegistry.h"
#include "plat/Renderer.h"
#include "plat/ShaderCache.h"
#include "plat/ShaderProgram.h"
#include "plat/SpriteFrame.h"
#include "plat/SpriteFrameCache.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>

using loadertest::ScratchTree;

namespace {

class XDFModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
        // Starts without a package, whatever ran before; the tests then choose their own.
        XDFModule::package("");
    }
    void TearDown() override {
        // These caches are shared by the whole process, so what a test registered is taken out
        // again.
        plat::SpriteFrameCache::getInstance().removeSpriteFrames();
        plat::TextureCache::getInstance().removeAllTextures();
        plat::Renderer::getInstance().setBackend(nullptr);
        XDFModule::package("");
    }

    static plat::Texture2D* texture(const std::string& key) {
        return plat::TextureCache::getInstance().getTextureForKey(key);
    }

    ScratchTree tree{"xdf_module"};
};

TEST_F(XDFModuleTest, TextureKeysAreThePathUpToItsLastDot) {
    struct Case {
        const char* path;
        const char* key;
    };
    // Only the last extension goes: a.b.png becomes a.b, and the directory stays part of the key.
    // A name whose only dot comes first, such as .png, is kept whole instead of becoming empty.
    const Case cases[] = {
        {"menu/bg.png", "menu/bg"}, {"a.b.png", "a.b"}, {"noext", "noext"}, {".png", ".png"}};
    XDFModule::package("r2");
    for (const Case& c : cases) {
        tree.writePng(std::string("r2/") + c.path, 3, 2);
        LogCapture log;
        XDFModule::ccTexture(c.path);
        plat::Texture2D* loaded = texture(c.key);
        ASSERT_NE(loaded, nullptr) << c.path;
        EXPECT_EQ(loaded->getPixelsWide(), 3);
        EXPECT_TRUE(loaded->hasPremultipliedAlpha());
        EXPECT_EQ(
            log.count(std::string("XDFModule::ccTexture -- load (") + c.path + ") as (" + c.key + ") !"), 1);
        // The reload registry remembers the path with its package, r2/menu/bg.png, while the key
        // leaves the package out.
        const std::string* source = plat::ReloadRegistry::getInstance().getSourcePath(loaded);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(*source, std::string("r2/") + c.path);
    }
    EXPECT_EQ(texture("menu/bg.png"), nullptr);
}

// The browser's late pictures: one the list names is registered at its listed size before its file is
// there, and has its pixels once the file came; a missing picture the list does not name registers nothing.
TEST_F(XDFModuleTest, ALatePictureIsRegisteredAtItsListedSizeAndReadWhenItArrives) {
    plat::LateFiles& late = plat::LateFiles::getInstance();
    // The list of late files is a singleton, so it is emptied before the test and again at the
    // end.
    late.reset();
    late.add("r5/boss.png", 4, 2);
    XDFModule::package("r5");
    XDFModule::ccTexture("boss.png");
    XDFModule::ccTexture("absent.png");
    EXPECT_EQ(texture("absent"), nullptr);
    // Holds the texture for the whole test, so the same object can be checked before and after its
    // file arrives.
    plat::RefPtr<plat::Texture2D> boss(texture("boss"));
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->getPixelsWide(), 4);
    EXPECT_EQ(boss->getPixelsHigh(), 2);
    EXPECT_FALSE(boss->isLoaded());
    // Asking for the texture's name is the first real use, and it is what marks the file as
    // wanted.
    boss->getName();
    EXPECT_TRUE(late.isWanted());

    tree.writePng("r5/boss.png", 4, 2);
    // The file has to be on disk before it is announced as finished, because load() then reads it
    // from there.
    late.finish(true);
    boss->load();
    EXPECT_TRUE(boss->isLoaded());
    EXPECT_FALSE(late.isWanted());
    late.reset();
}

TEST_F(XDFModuleTest, FilesAreReadFromTheCurrentPackage) {
    tree.write("r2/data.bin", "two");
    tree.write("r3/data.bin", "three!");
    XDFModule::package("r2");
    // The wrapper owns its bytes, so the first stays readable after the package has changed.
    std::unique_ptr<xdf_buffer_wrapper> first = XDFModule::getWrapper("data.bin");
    XDFModule::package("r3");
    std::unique_ptr<xdf_buffer_wrapper> second = XDFModule::getWrapper("data.bin");
    ASSERT_TRUE(first && second);
    // The length is passed because the data has no terminating zero of its own; addEndSymbol adds
    // one where it is needed.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(first->data), first->length), "two");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(second->data), second->length), "three!");
    // A missing file gives null, an empty one a wrapper of length 0. Callers can tell the two
    // apart.
    EXPECT_EQ(XDFModule::getWrapper("missing.bin"), nullptr);

    tree.write("r3/empty.bin", "");
    std::unique_ptr<xdf_buffer_wrapper> empty = XDFModule::getWrapper("empty.bin");
    ASSERT_NE(empty, nullptr) << "an empty file is there, with no bytes";
    EXPECT_EQ(empty->length, 0u);
}

TEST_F(XDFModuleTest, BufferWrapperTerminatesAndDrops) {
    auto* bytes = new uint8_t[3]{'a', 'b', 'c'};
    // The wrapper takes over the array, so the test does not delete it.
    xdf_buffer_wrapper wrapper(bytes, 3);
    // The added zero counts in the length, 3 becomes 4, and lets the data be used as a C string.
    wrapper.addEndSymbol();
    ASSERT_EQ(wrapper.length, 4u);
    EXPECT_STREQ(reinterpret_cast<const char*>(wrapper.data), "abc");
    wrapper.drop();
    EXPECT_EQ(wrapper.data, nullptr);
    EXPECT_EQ(wrapper.length, 0u);
    // After drop there is no data at all; adding the end symbol still works and gives a buffer
    // holding just the zero.
    wrapper.addEndSymbol();
    ASSERT_EQ(wrapper.length, 1u);
    EXPECT_EQ(wrapper.data[0], 0);
}

TEST_F(XDFModuleTest, BrokenPicturesAreReportedAndMissingOnesAreSilent) {
    XDFModule::package("r2");
    tree.write("r2/junk.png", "this is no picture");
    LogCapture log;
    // A picture that is not there is no error to the loader: null comes back and nothing is
    // logged.
    EXPECT_EQ(XDFModule::ccImage("missing.png"), nullptr);
    EXPECT_TRUE(log.lines.empty());
    XDFModule::ccTexture("junk.png");
    EXPECT_EQ(texture("junk"), nullptr);
    EXPECT_EQ(log.count("XDFModule::ccImage junk.png : ~~ unknown image format .."), 1);
    // The success line of ccTexture must be absent, since no texture was made from the junk.
    EXPECT_EQ(log.count("ccTexture"), 0);
}

TEST_F(XDFModuleTest, SpxIdsAreThePathUpToItsFirstDot) {
    const std::vector<uint8_t> sprite = fileBytes(loadertest::fixturePackages() + "/r2/1000008.spx");
    XDFModule::package("spx");
    tree.writePng("spx/sheet.png", 64, 64);
    // Sprite data looks its texture up by key, so the sheet is loaded before the first spxData
    // call.
    XDFModule::ccTexture("sheet.png");
    struct Case {
        const char* path;
        const char* id;
    };
    // Unlike texture keys, ids end at the first dot: a.b.spx gives a, not a.b. A leading dot
    // leaves the whole name as the id.
    const Case cases[] = {
        {"a.b.spx", "a"}, {"noext", "noext"}, {"900001.dat", "900001"}, {".hidden.spx", ".hidden.spx"}};
    for (const Case& c : cases) {
        tree.write(std::string("spx/") + c.path, sprite);
        XDFModule::spxData(c.path, "sheet");
        SPXData* data = ResourcesManager::getInstance()->getSpxData(c.id);
        ASSERT_NE(data, nullptr) << c.path;
        EXPECT_EQ(data->getTexture2D(), texture("sheet"));
        EXPECT_EQ(data->getTotalFrameCount(), 3);
    }
    // Neither the full file name nor the name without its last extension finds the data.
    EXPECT_EQ(ResourcesManager::getInstance()->getSpxData("a.b.spx"), nullptr);
    EXPECT_EQ(ResourcesManager::getInstance()->getSpxData("a.b"), nullptr);
}

TEST_F(XDFModuleTest, SpxWithoutItsTextureRegistersNothing) {
    XDFModule::package("spx");
    tree.copyFixture("r2/1000008.spx", "spx/777001.spx");
    LogCapture log;
    // The file itself is good; the missing texture alone prevents the registration, and the log
    // names its key.
    XDFModule::spxData("777001.spx", "no-such-texture");
    EXPECT_EQ(ResourcesManager::getInstance()->getSpxData("777001"), nullptr);
    EXPECT_EQ(log.count("no-such-texture"), 1);
}

TEST_F(XDFModuleTest, ShadersNeedBothStagesAndReloadIntoTheSameProgram) {
    XDFModule::package("shader");
    tree.write("shader/lonely.vsh", "void main() {}");
    tree.write("shader/grey.vsh", "attribute vec4 a_position; void main() { gl_Position = a_position; }");
    tree.write("shader/grey.fsh", "void main() { gl_FragColor = vec4(0.5); }");
    LogCapture log;
    // The program lonely has a vertex stage but no fragment stage, and absent has neither. Both
    // give null without a log line.
    EXPECT_EQ(XDFModule::ccShader("lonely"), nullptr);
    EXPECT_EQ(XDFModule::ccShader("absent"), nullptr);
    EXPECT_TRUE(log.lines.empty());

    plat::ShaderProgram* first = XDFModule::ccShader("grey");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(plat::ShaderCache::getInstance().getProgram("grey"), first);
    // The second call reads the files again but returns the same object, so pointers taken before
    // a reload stay good.
    plat::ShaderProgram* second = XDFModule::ccShader("grey");
    EXPECT_EQ(second, first);
    EXPECT_EQ(plat::ShaderCache::getInstance().getProgram("grey"), first);
    EXPECT_EQ(log.count("XDFModule::ccShader -- load (grey) !"), 1);
    EXPECT_EQ(log.count("XDFModule::ccShader -- reload (grey) !"), 1);
    // TearDown does not touch the shader cache, so the program is removed here.
    plat::ShaderCache::getInstance().removeProgram("grey");
}

TEST_F(XDFModuleTest, AtlasFramesTakeTheGivenPrefixAndTextureKey) {
    XDFModule::package("atlas");
    tree.write("atlas/hero.json", R"({"frames": {"arm.png": {"frame": {"x": 1, "y": 2, "w": 3, "h": 4}}}})");
    LogCapture log;
    // A missing atlas is passed over silently, as a missing picture is.
    XDFModule::ccFrame("hero-texture", "hero", "missing.json");
    EXPECT_TRUE(log.lines.empty());
    XDFModule::ccFrame("hero-texture", "hero", "hero.json");
    plat::SpriteFrame* frame = plat::SpriteFrameCache::getInstance().getSpriteFrameByName("hero/arm");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTextureKey(), "hero-texture");
    EXPECT_EQ(frame->getRect().size.height, 4);
}

TEST_F(XDFModuleTest, BrokenJsonNamesItsFileWithItsPackage) {
    XDFModule::package("r7");
    // Both files break off in the middle, one an atlas and one a skeleton, and both loaders must
    // put package and file name into the message.
    tree.write("r7/cut.atlas.json", R"({"frames": {"arm.png": {"frame": )");
    tree.write("r7/cut.json", R"({"bones": [{"name": "root"}, )");
    LogCapture log;
    XDFModule::ccFrame("cut-texture", "cut", "cut.atlas.json");
    XDFModule::bone2D("cut", "cut.json");
    EXPECT_EQ(log.count("json_parser_string error"), 2);
    EXPECT_EQ(log.count("in (r7/cut.atlas.json) at byte"), 1);
    EXPECT_EQ(log.count("in (r7/cut.json) at byte"), 1);
}

TEST_F(XDFModuleTest, AnimationsNeedTheirSkeletonFirst) {
    XDFModule::package("bone");
    tree.copyFixture("r3/stick.json", "bone/stick.json");
    tree.copyFixture("r3/stick-wave.json", "bone/stick-wave.json");
    ResourcesManager* resources = ResourcesManager::getInstance();
    {
        LogCapture log;
        // The animation file exists, but its skeleton has not been registered: one line is logged
        // and nothing is stored.
        XDFModule::anim2D("early", "wave", "stick-wave.json");
        EXPECT_EQ(log.count("XDFModule::anim2D ~~ given boneKey(early) doesn't exist !!"), 1);
        EXPECT_EQ(resources->getBone2DAnimation("early", "wave"), nullptr);
    }
    // A missing skeleton file registers nothing, so the key early is still free for the real one
    // below.
    XDFModule::bone2D("early", "missing.json");
    EXPECT_EQ(resources->getBone2DBone("early"), nullptr);

    XDFModule::bone2D("early", "stick.json");
    BoneEntity* skeleton = resources->getBone2DBone("early");
    ASSERT_NE(skeleton, nullptr);
    // The entity takes its name from the key given to bone2D, not from the file.
    EXPECT_EQ(skeleton->getName(), "early");
    EXPECT_EQ(skeleton->getTotalSlot(), 3);
    XDFModule::anim2D("early", "wave", "stick-wave.json");
    AnimationEntity* wave = resources->getBone2DAnimation("early", "wave");
    ASSERT_NE(wave, nullptr);
    // The animation refers to the registered skeleton object itself, which is why the skeleton has
    // to come first.
    EXPECT_EQ(wave->getSkeleton(), skeleton);
    EXPECT_EQ(wave->getSkeletonName(), "early");
    EXPECT_EQ(wave->getAnimationName(), "wave");
    EXPECT_GT(wave->getDuration(), 2.0f);
}

// Scripts run on an engine of their own, so each test starts from a clean state.
class RunScriptTest : public XDFModuleTest {
protected:
    double global(const char* name) {
        lua_State* L = engine.getLuaState();
        lua_getglobal(L, name);
        // Gives -1 for a global that is missing or no number, which lets a test show that a line
        // of a script did not run. The value is popped again, because the tests compare the height
        // of the stack.
        const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
        lua_pop(L, 1);
        return value;
    }
    plat::LuaEngine engine;
};

TEST_F(RunScriptTest, ScriptsRunFromThePackageAndLeaveTheStackAsItWas) {
    XDFModule::package("r2");
    // Counts its own runs. The 2 below shows that both runs happened and that globals survive from
    // one script to the next on the same engine.
    tree.write("r2/set.lua", "ran = (ran or 0) + 1");
    const int top = lua_gettop(engine.getLuaState());
    LogCapture log;
    XDFModule::runScript("set.lua", engine);
    XDFModule::runScript("set.lua", engine);
    EXPECT_EQ(global("ran"), 2);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(lua_gettop(engine.getLuaState()), top);
}

TEST_F(RunScriptTest, ScriptsThatCannotRunSayWhichFileAndWhy) {
    XDFModule::package("r3");
    tree.write("r3/move.lua", "this is not lua (");
    tree.write("r3/blank.lua", " \n\t\r\n");
    struct Case {
        const char* script;
        const char* line; // the whole line, or its start when it ends in "|"
    };
    // A script of nothing but white space is reported as empty, not run without a word. The first
    // two messages give the path with its package, while the load error gives the script name as
    // it was passed.
    const Case cases[] = {
        {"missing.lua", "lua ~~ script file not found (r3/missing.lua) !!!"},
        {"blank.lua", "lua ~~ script file(r3/blank.lua) is empty: nothing run !!!"},
        {"move.lua", "lua ~~ can not load file(move.lua) .. cannot load XDFLUA [move.lua]: [string \"XDFLUA "
                     "[move.lua]\"]:1: '=' expected near 'is'"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        XDFModule::runScript(c.script, engine);
        ASSERT_EQ(log.lines.size(), 1u) << c.script;
        EXPECT_EQ(log.lines[0], c.line);
    }
}

// Scripts that never end or grow without bound, each stopped by the budget with one line naming it.
class ScriptBudgetTest : public RunScriptTest {
protected:
    void SetUp() override {
        RunScriptTest::SetUp();
        saved = XDFModule::getScriptBudget();
        // Two million instructions, 4 x 1048576 = 4194304 bytes and two seconds, small enough to
        // hit each limit quickly. The numbers return in the expected messages below, so both must
        // change together.
        XDFModule::setScriptBudget({2000000, 4u << 20, 2.0});
    }
    void TearDown() override {
        // The budget belongs to XDFModule and not to the engine, so it would otherwise apply to
        // later tests.
        XDFModule::setScriptBudget(saved);
        RunScriptTest::TearDown();
    }
    plat::LuaEngine::Budget saved;
};

TEST_F(ScriptBudgetTest, RunawayScriptsAreStoppedAndTheNextOneRuns) {
    struct Case {
        const char* name;
        const char* source;
        const char* reason;
    };
    // The cases try ways around a simple limit: catch.lua swallows errors with pcall and loops on,
    // thread.lua loops inside a coroutine, grow.lua fills memory in small pieces and huge.lua asks
    // for 100 million bytes at once.
    const Case cases[] = {
        {"spin.lua", "while true do end", "stopped: more than 2000000 instructions"},
        {"catch.lua", "while true do pcall(function() while true do end end) end",
         "stopped: more than 2000000 instructions"},
        {"thread.lua", "local c = coroutine.wrap(function() while true do end end) c()",
         "stopped: more than 2000000 instructions"},
        {"grow.lua", "local t = {} while true do t[#t + 1] = string.rep('x', 1000) .. #t end",
         "stopped: more than 4194304 bytes of memory"},
        {"huge.lua", "big = string.rep('x', 100000000)", "stopped: more than 4194304 bytes of memory"},
        // Few instructions, each a long search: the clock stops it long before the instruction count would.
        {"search.lua", "local s = string.rep('x', 1000000) while true do local a = s:find('y', 1, true) end",
         "stopped: more than 2 seconds"},
    };
    XDFModule::package("r2");
    tree.write("r2/after.lua", "after = (after or 0) + 1");
    for (const Case& c : cases) {
        tree.write(std::string("r2/") + c.name, c.source);
        LogCapture log;
        XDFModule::runScript(c.name, engine);
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_EQ(log.lines[0].rfind(std::string("lua ~~ error in file(") + c.name + "): ", 0), 0u)
            << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
        // The ceiling of 16 MiB is well above the budget of 4, but far below the 100 million bytes
        // of huge.lua.
        EXPECT_LT(engine.getBytesInUse(), size_t(16) << 20) << c.name;
        // The same engine has to stay usable after a stop. This run adds no log line, and with six
        // cases the counter ends at 6.
        XDFModule::runScript("after.lua", engine);
        EXPECT_TRUE(log.lines.size() == 1u) << log.lines.back();
    }
    EXPECT_EQ(global("after"), 6);
}

TEST_F(RunScriptTest, RunTimeErrorsStopTheScriptAndNameItsFile) {
    XDFModule::package("r3");
    // The third line indexes nil. What ran before it keeps its effect, before is 1, and after is
    // not set, which global() reports as -1.
    tree.write("r3/half.lua", "before = 1\nlocal t = nil\nt.field = 2\nafter = 1\n");
    const int top = lua_gettop(engine.getLuaState());
    LogCapture log;
    XDFModule::runScript("half.lua", engine);
    EXPECT_EQ(global("before"), 1);
    EXPECT_EQ(global("after"), -1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("lua ~~ error in file(half.lua): ", 0), 0u) << log.lines[0];
    EXPECT_NE(log.lines[0].find("XDFLUA [half.lua]"), std::string::npos) << "the chunk name shows where";
    EXPECT_NE(log.lines[0].find("stack traceback"), std::string::npos);
    // A Lua traceback spans several lines; here it has to arrive joined into one.
    EXPECT_EQ(log.lines[0].find('\n'), std::string::npos) << "one log line";
    EXPECT_EQ(lua_gettop(engine.getLuaState()), top);
}

TEST_F(RunScriptTest, TheSharedEngineVariantLogsTheScriptFirst) {
    XDFModule::package("r2");
    tree.write("r2/shared.lua", "sharedRan = true");
    LogCapture log;
    // Without an engine argument the script runs on the shared one, so its global is looked up
    // there and not in the fixture's engine.
    XDFModule::runScript("shared.lua");
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0], "XDF::runScript -- script (shared.lua)");
    lua_State* L = plat::LuaEngine::getInstance()->getLuaState();
    lua_getglobal(L, "sharedRan");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
}

} // namespace
