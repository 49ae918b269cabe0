/*
 * Builds the two things the toolkit tests stand on: sprite data packed from script text, with no
 * art files, and a running scene with a layer stack. The pictures go from script to packed file to
 * SPXData over one shared texture. StackScene's constructor wires scene, stack, fallthrough
 * handler and director together, and its destructor removes the handler and ends the director's
 * run. The director is shared, so a test keeps one StackScene at a time.
 */
#include "UiTestSupport.h"

#include "ByteStream.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXScript.h"
#include "engine/spritex/VkSpriteX.h"
#include "plat/Director.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"
#include "ui/VkUILayerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace uitest {

namespace {

// One opaque white 16 by 16 texture, four bytes a pixel, is made on first use and held by the
// static reference.
plat::Texture2D* sheet() {
    static plat::RefPtr<plat::Texture2D> texture;
    if (!texture) {
        const std::vector<uint8_t> pixels(16 * 16 * 4, 255);
        texture = plat::Texture2D::createWithRGBA(16, 16, pixels.data());
    }
    return texture.get();
}

} // namespace

SPXData* spx(const std::string& script, const std::string& name) {
    SPXFile file;
    std::string error;
    // A bad script is recorded as a test failure here, but the function carries on with whatever
    // the file holds.
    EXPECT_TRUE(SPXScript::pack(script, file, error)) << error;
    auto stream = streamOf(file.write());
    return SPXData::data(*stream, sheet(), name);
}

SPXData* buttonData() {
    // Packed once and held for the whole run, so the buttons share this data.
    static plat::RefPtr<SPXData> data(spx(R"(SpxModule:beginSpriteX()
  SpxModule:tile(0, { x = 0, y = 0, w = 8, h = 8 })
  SpxModule:beginFrame(0)
    SpxModule:bounds({ top = -40, bottom = 40, left = -80, right = 80 })
    SpxModule:fxTile(0, { x = 0, y = 0, transform = 0, tile = 0 })
    SpxModule:fxCollision(0, { x = -50, y = -20, w = 100, h = 40 })
  SpxModule:endFrame(0)
  SpxModule:beginFrame(1)
    SpxModule:bounds({ top = -30, bottom = 30, left = -60, right = 60 })
    SpxModule:fxTile(0, { x = 0, y = 0, transform = 0, tile = 0 })
  SpxModule:endFrame(1)
  SpxModule:action(0, { mode = 0, value = 0, entries = { 0 } })
  SpxModule:action(1, { mode = 0, value = 0, entries = { 0, 0 } })
  SpxModule:action(2, { mode = 0, value = 0, entries = { 1 } })
SpxModule:endSpriteX()
)",
                                          "uitest-button"));
    return data.get();
}

VkSpriteX* buttonSprite() {
    return VkSpriteX::createSpriteX(buttonData());
}

void registerDigits() {
    std::string script = "SpxModule:beginSpriteX()\n"
                         "  SpxModule:tile(0, { x = 0, y = 0, w = 8, h = 8 })\n"
                         "  SpxModule:beginFrame(0)\n"
                         "    SpxModule:fxTile(0, { x = 0, y = 0, transform = 0, tile = 0 })\n"
                         "  SpxModule:endFrame(0)\n";
    // The ten actions show the same frame, so the digits differ by action number, which is what
    // the tests read.
    for (int digit = 0; digit < 10; ++digit)
        script +=
            "  SpxModule:action(" + std::to_string(digit) + ", { mode = 0, value = 0, entries = { 0 } })\n";
    script += "SpxModule:endSpriteX()\n";
    // The resource manager is shared between tests, so repeated calls do not register the name
    // again.
    if (!ResourcesManager::getInstance()->getSpxData(kDigits))
        ResourcesManager::getInstance()->registerSpx(kDigits, spx(script, kDigits));
}

StackScene::StackScene() {
    if (!plat::Renderer::getInstance().getBackend())
        plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
    scene_ = plat::RefPtr<plat::Scene>(plat::Scene::create());
    stack_ = plat::RefPtr<VkUILayerManager>(VkUILayerManager::create());
    scene_->addChild(stack_.get());
    touches().addTargetedDelegate(&fallthrough, 0, true);
    plat::Director::getInstance().runWithScene(scene_.get());
    frame();
}

StackScene::~StackScene() {
    // The handler is a member of this object, so the dispatcher must drop its address before the
    // member is destroyed.
    touches().removeTargetedDelegate(&fallthrough);
    plat::Director::getInstance().end();
}

plat::TouchDispatcher& StackScene::touches() {
    return plat::Director::getInstance().getTouchDispatcher();
}

void StackScene::frame() {
    plat::Director::getInstance().mainLoop(1.0f / 60);
}

} // namespace uitest
