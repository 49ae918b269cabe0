/*
 * Builds sprite data in memory for the weapon tests and puts a battle layer into a running scene.
 * Each look is written as script text, packed, serialised and read back through the SPX loader
 * before it is registered under its id. Setup registers the looks first, then starts the scene and
 * runs one frame, so a test body begins with a running layer.
 */
#include "WeaponFixture.h"

#include "ByteStream.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/spritex/SPXFile.h"
#include "engine/spritex/SPXScript.h"
#include "player/PlayerPlane.h"

#include "WhiteSheet.h"
#include "plat/ActionManager.h"
#include "plat/Director.h"
#include "plat/Texture2D.h"

#include <vector>

namespace weapontest {

void registerSprite(const std::string& id, int actions, int frames, int width, int height) {
    std::string script = "SpxModule:beginSpriteX()\n  SpxModule:tile(0, { x = 0, y = 0, w = 8, h = 8 })\n";
    const int total = actions * frames;
    // Frames are numbered straight through all actions: with 4 actions of 3 frames, action 1 plays
    // frames 3, 4 and 5.
    for (int f = 0; f < total; ++f) {
        script += "  SpxModule:beginFrame(" + std::to_string(f) + ")\n";
        script += "    SpxModule:fxTile(0, { x = -4, y = -4, transform = 0, tile = 0 })\n";
        // The halves are whole-number divisions that round toward zero, so a width of 10 starts at
        // -5, but a width of 5 starts at -2 and sits half a unit off centre.
        if (width > 0)
            script += "    SpxModule:fxCollision(0, { x = " + std::to_string(-width / 2) +
                      ", y = " + std::to_string(-height / 2) + ", w = " + std::to_string(width) +
                      ", h = " + std::to_string(height) + " })\n";
        script += "  SpxModule:endFrame(" + std::to_string(f) + ")\n";
    }
    for (int a = 0; a < actions; ++a) {
        script += "  SpxModule:action(" + std::to_string(a) + ", { mode = 0, value = 0, entries = { ";
        for (int f = 0; f < frames; ++f)
            script += std::to_string(a * frames + f) + (f + 1 < frames ? ", " : " ");
        script += "} })\n";
    }
    script += "SpxModule:endSpriteX()\n";
    SPXFile file;
    std::string error;
    // A failed assertion returns from this function only; the caller carries on with the id not
    // registered by this call.
    ASSERT_TRUE(SPXScript::pack(script, file, error)) << error;
    auto stream = streamOf(file.write());
    SPXData* data = SPXData::data(*stream, whiteSheet(), id);
    ASSERT_NE(data, nullptr);
    ResourcesManager::getInstance()->registerSpx(id, data);
}

void registerWeaponLooks() {
    for (const char* id : {"700002", "700003", "700005", "700007", "700008", "700009", "700010", "700011",
                           "700012", "500003", "700004", "700006"})
        registerSprite(id, 4, 3, 10, 10);
    registerSprite("700001", 3, 4, 20, 20);
    registerSprite("500004", 2, 3, 30, 30);
    registerSprite("500006", 2, 3, 40, 40);
    for (const char* id : {"120002", "120003", "120005"})
        registerSprite(id, 1, 3, 0, 0);
}

void BattleFixture::SetUp() {
    registerWeaponLooks();
    scene = plat::Scene::create();
    layer = BattleLayer::createEmpty();
    scene->addChild(layer.get());
    plat::Director::getInstance().runWithScene(scene.get());
    plat::Director::getInstance().mainLoop(kDt);
    ASSERT_TRUE(layer->isRunning());
}

void BattleFixture::TearDown() {
    plat::Director::getInstance().end();
}

plat::Node* BattleFixture::addOwner(const plat::Vec2& p) {
    plat::Node* owner = plat::Node::create();
    owner->setPosition(p);
    layer->addChild(owner);
    return owner;
}

PlayerPlane* BattleFixture::addPlayer(const plat::Vec2& p) {
    PlayerPlane* player = PlayerPlane::create();
    layer->setPlayer(player);
    player->setPosition(p);
    player->setLevelUp(0);
    return player;
}

void BattleFixture::step(plat::Node* node, int frames) {
    // The reference keeps the node alive if its own update makes its parent drop it, since later
    // rounds use it again.
    plat::RefPtr<plat::Node> held(node);
    for (int i = 0; i < frames; ++i) {
        node->update(kDt);
        // The director's main loop is not run here, so its shared action manager has to be
        // advanced by hand.
        plat::Director::getInstance().getActionManager().update(kDt);
    }
}

} // namespace weapontest
