#pragma once
// The game's scenes on the recording renderer, over the built content (loaded once per test program) and a
// fresh save folder per test. The host's bridge answers "isMusicEnabled" as the test says and counts the
// calls of "exitGame" and "onMoreGame".

#include "LogCapture.h"
#include "ScratchDir.h"

#include "app/script/GameScriptBindings.h"
#include "base/Global.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "engine/xdf/XDFModule.h"
#include "save/VkEventSaver.h"
#include "ui/VkSpxButton.h"
#include "ui/VkUILayer.h"
#include "ui/VkUILayerManager.h"

#include "app/GameScreens.h"
#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/HostBridge.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/Scene.h"
#include "plat/Touch.h"
#include "plat/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

class SceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
        plat::FileUtils::getInstance().setContentRoot(std::string(BROOM_BINARY_DIR) + "/content");
        GameScriptBindings::open();
        GameScreens::install();
        // The loading lines of every resource say nothing about the scenes.
        LogCapture quiet(LogCapture::Stderr::Silence);
        XDFModule::package("r2");
        XDFModule::runScript("lib.lua");
        XDFModule::runScript("load_menu.lua");
    }
    static void TearDownTestSuite() {
        plat::Director::getInstance().end();
        plat::Renderer::getInstance().setBackend(nullptr);
    }

    void SetUp() override {
        plat::Director::getInstance().end();
        saveDir.emplace("broom_scenes", ScratchDir::Scope::Test);
        plat::FileUtils::getInstance().setWritablePath(saveDir->path().string());
        VkEventSaver::getInstance()->load();
        Global::instance()->resetDatas();
        plat::HostBridge& bridge = plat::HostBridge::getInstance();
        bridge.clear();
        bridge.registerMethod("isMusicEnabled", "()Z", [this] { return musicEnabled; });
        bridge.registerMethod("exitGame", "()V", [this] { ++exitCalls; });
        bridge.registerMethod("onMoreGame", "()V", [this] { ++moreGameCalls; });
    }
    void TearDown() override {
        plat::Director::getInstance().end();
        plat::HostBridge::getInstance().clear();
        // A save still being written would otherwise land in (and be loaded as) the next test's store.
        VkEventSaver::getInstance()->flush();
        saveDir.reset();
    }

    // Writes keys to the store and saves them, as an earlier run would have left them.
    static void storeKeys(std::initializer_list<std::pair<int, int>> keys) {
        VkEventSaver* store = VkEventSaver::getInstance();
        for (const auto& [key, value] : keys)
            store->setEventValue(key, value);
        store->save();
    }
    static int key(int k) { return VkEventSaver::getInstance()->getEventValue(k); }
    // The stored value, as the next start of the game would read it.
    static int savedKey(int k) {
        VkEventSaver::getInstance()->load();
        return key(k);
    }

    static void run(plat::Scene* scene) {
        plat::Director::getInstance().runWithScene(scene);
        frames(1);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            plat::Director::getInstance().mainLoop(1.0f / 60);
    }
    static plat::Scene* running() { return plat::Director::getInstance().getRunningScene(); }
    template <class T> static T* runningAs() { return dynamic_cast<T*>(running()); }

    // A press and a release at one canvas point, in one frame.
    static void tap(const plat::Vec2& point) {
        plat::TouchDispatcher& touches = plat::Director::getInstance().getTouchDispatcher();
        touches.touchBegan(1, point);
        touches.touchEnded(1, point);
    }
    // The canvas point at the middle of the area where a button takes touches.
    static plat::Vec2 centreOf(VkSpxButton* button) {
        plat::Rect bounds;
        VkSpriteX* look = button->getSprite();
        if (!look->getCollision(0, bounds) && !look->getFrameBounds(bounds))
            return button->convertToWorldSpace(plat::Vec2());
        return button->convertToWorldSpace(
            plat::Vec2(bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2));
    }
    static void tap(VkSpxButton* button) {
        ASSERT_NE(button, nullptr);
        tap(centreOf(button));
    }

    // The first layer of type T on the first layer stack of the running scene (or below it), or null.
    template <class T> static T* findLayer(plat::Node* root = nullptr) {
        if (!root) root = running();
        if (!root) return nullptr;
        for (plat::Node* child : root->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
            if (T* below = findLayer<T>(child)) return below;
        }
        return nullptr;
    }
    static VkUILayerManager* stackOf(plat::Node* root) {
        for (plat::Node* child : root->getChildren())
            if (auto* stack = dynamic_cast<VkUILayerManager*>(child)) return stack;
        return nullptr;
    }

    std::optional<ScratchDir> saveDir;
    bool musicEnabled = true;
    int exitCalls = 0;
    int moreGameCalls = 0;
};
