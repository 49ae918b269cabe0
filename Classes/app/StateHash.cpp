/*
 * Folds the state of the run into one 64-bit number: compute feeds a fresh Builder with the
 * globals, then the event store, then the running battle, and computeHex prints the result. The
 * hash depends on order, so adding, dropping or moving a field changes the outcome and makes it
 * useless to compare with values recorded before. A missing table or battle adds nothing.
 */
#include "app/StateHash.h"

#include "base/Global.h"
#include "base/VkValue.h"
#include "battle/BattleLayer.h"
#include "enemy/EnemyObj.h"
#include "player/PlayerPlane.h"
#include "save/SqlUser.h"
#include "save/VkEventSaver.h"

#include <cstdio>

void StateHash::Builder::addBytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        // FNV-1a mixes the byte in before it multiplies; swapping the two steps gives a different
        // hash.
        hash ^= bytes[i];
        hash *= 0x100000001b3ULL;
    }
}

void StateHash::Builder::addText(const std::string& text) {
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" hash differently.
    addInt((long long)text.size());
    addBytes(text.data(), text.size());
}

namespace {

void addGlobal(StateHash::Builder& b) {
    const Global* g = Global::instance();
    b.addInt(g->getScore());
    b.addInt(g->getPlayerMoney());
    b.addInt(g->getPlayerEnergy());
    b.addFloat(g->getLandMoveSpeed());
    b.addInt(g->getMapLevel());
    const bool flags[] = {g->getisInGame(),    g->getisBuySkill(),  g->getisBuyDefence(),
                          g->getisBuyAttack(), g->getisBuyRelive(), g->getisBuyMoney()};
    for (const bool flag : flags)
        b.addInt(flag ? 1 : 0);
}

void addEventStore(StateHash::Builder& b) {
    const SqlUser* table = VkEventSaver::getInstance()->getTable();
    if (!table) return;
    for (const auto& [id, row] : table->getRows()) {
        b.addInt(id);
        // A null cell counts as an empty text, whose zero length is still hashed.
        for (const auto& value : row)
            b.addText(value ? value->getValue() : std::string());
    }
}

void addHitPoints(StateHash::Builder& b, const VkValue* hp) {
    if (!hp) return;
    b.addFloat(hp->getValue());
    b.addFloat(hp->getMaxValue());
}

void addBattle(StateHash::Builder& b) {
    BattleLayer* layer = BattleLayer::getRunning();
    if (!layer) return;
    b.addInt((long long)layer->getChildren().size());
    for (const plat::Node* child : layer->getChildren()) {
        b.addFloat(child->getPositionX());
        b.addFloat(child->getPositionY());
        b.addInt(child->getIsDead() ? 1 : 0);
        if (const auto* enemy = dynamic_cast<const EnemyObj*>(child))
            addHitPoints(b, enemy->getHp());
        else if (const auto* player = dynamic_cast<const PlayerPlane*>(child))
            addHitPoints(b, player->getHp());
    }
}

} // namespace

uint64_t StateHash::compute() {
    Builder b;
    addGlobal(b);
    addEventStore(b);
    addBattle(b);
    return b.value();
}

std::string StateHash::computeHex() {
    // Sixteen digits and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", (unsigned long long)compute());
    return text;
}
