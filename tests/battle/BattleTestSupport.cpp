/*
 * Sets up the small battle world that the tests run in, and takes it down again. SetUp puts in a
 * recording backend, points the save store and the content at fresh folders, resets the shared
 * data and starts a scene; enter() then places a battle layer on it, and frames() drives it
 * through the Director's main loop. The store, the resources, the Director and the shared flags
 * are process-wide and outlive a test, so SetUp sets what it relies on instead of trusting what
 * the last test left.
 */
#include "BattleTestSupport.h"

#include "ByteStream.h"
#include "base/Global.h"
#include "base/VkValue.h"
#include "enemy/ItemDropData.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/spritex/SPXFile.h"
#include "engine/spritex/SPXScript.h"
#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"
#include "player/PlayerPlane.h"
#include "save/VkEventSaver.h"
#include "weapon/bulletBomb.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace battletest {

TestEnemy* TestEnemy::create(const plat::Vec2& p, float hp) {
    TestEnemy* enemy = plat::makeAutoreleased<TestEnemy>();
    enemy->setPosition(p);
    // The rectangle is relative to the enemy: one placed at (240, 600) covers x 220 to 260 and y
    // 580 to 620.
    enemy->setHitRect(plat::Rect(-20, -20, 40, 40));
    enemy->setMaxHp(hp);
    return enemy;
}

// Only counts; the enemy is not marked dead, so further calls go on counting.
void TestEnemy::explode() {
    ++explodes;
}

TestShot* TestShot::create(const plat::Vec2& p, float damage) {
    TestShot* shot = plat::makeAutoreleased<TestShot>();
    shot->setPosition(p);
    shot->getDamage()->setValue(damage);
    return shot;
}

void TestShot::explode() {
    // A shot that is already dead is not counted again, so a second hit leaves explodes at 1.
    if (getIsDead()) return;
    ++explodes;
    setIsDead(true);
}

// Goes through the real XML reader. dropRecord(50, 3) writes moneyPersent="50.000000" and
// moneyNum="3"; the other attributes are 0.
ItemDropData* dropRecord(float moneyPersent, int moneyNum) {
    tinyxml2::XMLDocument doc;
    const std::string xml =
        "<ItemData id=\"0\" EnemyType=\"0\" Weapon=\"0\" Missile=\"0\" Laser=\"0\" HpFull=\"0\" "
        "NoHurt=\"0\" moneyPersent=\"" +
        std::to_string(moneyPersent) + "\" moneyNum=\"" + std::to_string(moneyNum) + "\"/>";
    doc.Parse(xml.c_str());
    ItemDropData* record = ItemDropData::create();
    // The element belongs to doc, which ends with this function, so it has to be read here.
    record->readXML(doc.FirstChildElement());
    return record;
}

void registerBoxSprite(const std::string& id, int half, uint8_t shade) {
    // The first registration of an id lasts for the whole run: a later call with another half or
    // shade changes nothing, so a different size needs a different id.
    if (ResourcesManager::getInstance()->getSpxData(id)) return;
    const std::string h = std::to_string(half);
    SPXFile file;
    std::string error;
    // A failed ASSERT leaves only this function; the calling test goes on without the sprite. With
    // half = 75 the bounds run from -75 to 75 on both axes.
    ASSERT_TRUE(SPXScript::pack("SpxModule:beginSpriteX()\n"
                                "  SpxModule:tile(0, { x = 0, y = 0, w = 8, h = 8 })\n"
                                "  SpxModule:beginFrame(0)\n"
                                "    SpxModule:bounds({ top = -" +
                                    h + ", bottom = " + h + ", left = -" + h + ", right = " + h +
                                    " })\n"
                                    "    SpxModule:fxTile(0, { x = 0, y = 0, transform = 0, tile = 0 })\n"
                                    "  SpxModule:endFrame(0)\n"
                                    "  SpxModule:action(0, { mode = 0, value = 0, entries = { 0 } })\n"
                                    "SpxModule:endSpriteX()\n",
                                file, error))
        << error;
    // Each sprite keeps a sheet of its own, so that two of them never share a texture.
    const std::vector<uint8_t> pixels(8 * 8 * 4, shade);
    // Static, because the registered data stays in use by later tests and its sheet must last as
    // long.
    static std::vector<plat::RefPtr<plat::Texture2D>> sheets;
    sheets.emplace_back(plat::Texture2D::createWithRGBA(8, 8, pixels.data()));
    auto stream = streamOf(file.write());
    ResourcesManager::getInstance()->registerSpx(id, SPXData::data(*stream, sheets.back().get(), id));
}

void registerShieldSprite() {
    registerBoxSprite("1400004", 75, 255);
}

void BattleFixture::SetUp() {
    plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
    plat::Director::getInstance().end();
    saveDir.emplace("broom_battle_save", ScratchDir::Scope::Test);
    contentDir.emplace("broom_battle_content", ScratchDir::Scope::Test);
    plat::FileUtils::getInstance().setWritablePath(saveDir->path().string());
    plat::FileUtils::getInstance().setContentRoot(contentDir->path().string());
    VkEventSaver::getInstance()->load();
    Global::instance()->resetDatas();
    // Switched off explicitly, since another test in the same process may have left them on.
    Global::instance()->setisBuyAttack(false);
    Global::instance()->setisBuyDefence(false);
    Global::instance()->setisBuyMoney(false);
    srand48(11);
    registerShieldSprite();
    scene = plat::Scene::create();
    plat::Director::getInstance().runWithScene(scene.get());
    frames(1);
}

void BattleFixture::TearDown() {
    // The layer and the scene are let go before the backend is removed.
    layer.reset();
    plat::Director::getInstance().end();
    scene.reset();
    plat::Renderer::getInstance().setBackend(nullptr);
    // Drops the values this test set but did not save.
    VkEventSaver::getInstance()->load();
}

BattleLayer* BattleFixture::enter(bool full) {
    layer = full ? BattleLayer::create() : BattleLayer::createEmpty();
    layer->setResultsMove([this] { ++resultsMoves; });
    scene->addChild(layer.get());
    if (!full) {
        PlayerPlane* player = PlayerPlane::create();
        player->setPosition(240, 100);
        layer->setPlayer(player);
        player->getHp()->setValue(1);
        // Level 0 puts all four guns at level 0, which keeps them silent; a test that wants fire
        // raises the level itself.
        player->setLevelUp(0);
    }
    return layer.get();
}

void BattleFixture::frames(int n) {
    for (int i = 0; i < n; ++i)
        plat::Director::getInstance().mainLoop(1.0f / 60);
}

int BattleFixture::key(int k) const {
    return VkEventSaver::getInstance()->getEventValue(k);
}
void BattleFixture::setKey(int k, int value) const {
    VkEventSaver::getInstance()->setEventValue(k, value);
}

// Reloads the whole store, so unsaved changes to other keys are lost too.
int BattleFixture::savedKey(int k) const {
    VkEventSaver::getInstance()->load();
    return key(k);
}

} // namespace battletest
