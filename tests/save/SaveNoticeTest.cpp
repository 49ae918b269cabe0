// The start screen's notice about the save: given once, over everything else, closed by a tap.

#include "SaveTestSupport.h"

#include "menu/SaveNoticeLayer.h"
#include "save/VkEventSaver.h"

#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/Scene.h"
#include "plat/TouchDispatcher.h"

#include <fstream>
#include <memory>

namespace {

// Adds a running scene to the save fixture. The base SetUp comes first and the base TearDown last,
// so the save folder exists for as long as the scene does.
class SaveNotice : public savetest::SaveDirTest {
protected:
    void SetUp() override {
        savetest::SaveDirTest::SetUp();
        if (!plat::Renderer::getInstance().getBackend())
            plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
        // The reference keeps scene.get() valid whatever the director does with the scene. One
        // frame is needed because runWithScene takes effect only at the next one.
        scene = plat::RefPtr<plat::Scene>(plat::Scene::create());
        plat::Director::getInstance().runWithScene(scene.get());
        frames(1);
    }
    void TearDown() override {
        plat::Director::getInstance().end();
        scene.reset();
        savetest::SaveDirTest::TearDown();
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i)
            plat::Director::getInstance().mainLoop(1.0f / 60);
    }
    plat::RefPtr<plat::Scene> scene;
};

TEST_F(SaveNotice, AnUnreadableSaveIsToldOnceAndATapClosesIt) {
    EXPECT_EQ(SaveNoticeLayer::showIfDue(scene.get()), nullptr) << "nothing to tell";
    std::ofstream(savePath(), std::ios::binary) << std::string(3000, '\x7f');
    LogCapture log{LogCapture::Stderr::Silence};
    VkEventSaver::getInstance()->load();
    // Holding a reference keeps the layer readable after it has closed, for the getIsDead check at
    // the end.
    plat::RefPtr<SaveNoticeLayer> notice(SaveNoticeLayer::showIfDue(scene.get()));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->getTitle(), "Your save could not be read");
    EXPECT_NE(notice->getText().find("VkSave.unreadable-1"), std::string::npos) << notice->getText();
    EXPECT_EQ(SaveNoticeLayer::showIfDue(scene.get()), nullptr) << "told once";
    // Thirty frames are half a second of game time, given once before the tap and once after it.
    frames(30);
    plat::Director::getInstance().getTouchDispatcher().touchBegan(0, plat::Vec2(20, 20));
    plat::Director::getInstance().getTouchDispatcher().touchEnded(0, plat::Vec2(20, 20));
    frames(30);
    EXPECT_TRUE(notice->getIsDead()) << "any tap closes it";
}

TEST_F(SaveNotice, AFolderThatCannotBeWrittenIsToldOnce) {
    // A "folder" that is a file.
    std::ofstream(dir + "blocked") << "x";
    // No file can be created below a plain file, not even by root, so this works without changing
    // permissions or accounts.
    plat::FileUtils::getInstance().setWritablePath(dir + "blocked/");
    LogCapture log{LogCapture::Stderr::Silence};
    VkEventSaver* store = VkEventSaver::getInstance();
    store->load();
    store->setEventValue(1, 5);
    EXPECT_NE(store->save(), 0);
    // The second failure must not queue another notice; the later showIfDue would return it.
    store->save();
    plat::RefPtr<SaveNoticeLayer> notice(SaveNoticeLayer::showIfDue(scene.get()));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->getTitle(), "Progress cannot be saved");
    EXPECT_EQ(SaveNoticeLayer::showIfDue(scene.get()), nullptr);
    // The base TearDown flushes the store, so the path has to lead to a real folder again.
    plat::FileUtils::getInstance().setWritablePath(dir);
}

} // namespace
