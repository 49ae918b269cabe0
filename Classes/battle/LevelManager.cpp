/*
 * Turns level tables into enemies ready for the battle. The drop table is read at construction, a
 * level table on its first use, after which it is kept by path. readData advances the wave, picks
 * the tutorial or normal table and appends the built enemies to newEnemies, which the caller must
 * empty before the next call or they would be handed out twice. isChangeMap is asked between waves
 * and raises the stored floor when it answers yes. Both report to the battle through world and
 * skip that while it is null.
 */
#include "battle/LevelManager.h"

#include "base/BattleWorld.h"
#include "battle/EnemyData.h"
#include "enemy/EnemyKinds.h"
#include "enemy/EnemyObj.h"
#include "enemy/ItemDropData.h"
#include "engine/xml/VkXMLReadHelper.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"

#include "plat/Log.h"
#include "plat/Types.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>

namespace {

constexpr int kStageLength = 9;
constexpr int kProgressUnit = 11;
constexpr char kRecordPrefix[] = "EnemyData";

int eventValue(int key) {
    return std::max(0, VkEventSaver::getInstance()->getEventValue(key));
}

// The wave number of an element named "EnemyData<n>", or 0 for any other name.
int waveOfElement(const char* name) {
    // sizeof counts the closing zero byte, so one is taken off to compare just the nine letters.
    const size_t prefix = sizeof kRecordPrefix - 1;
    if (std::strncmp(name, kRecordPrefix, prefix) != 0) return 0;
    const char* digits = name + prefix;
    // strtol alone would accept blanks, a sign or leading zeros; asking for 1 to 9 first gives
    // each wave a single spelling, so "EnemyData07" is refused.
    if (*digits < '1' || *digits > '9') return 0;
    char* end = nullptr;
    const long wave = std::strtol(digits, &end, 10);
    // Trailing text, as in "EnemyData12b", voids the name. On overflow strtol returns the largest
    // long, which the upper limit turns away as well.
    return *end == '\0' && wave > 0 && wave < 1000000 ? int(wave) : 0;
}

} // namespace

LevelManager::LevelManager() : LevelManager(Tables()) {}

LevelManager::LevelManager(const Tables& tables) : paths(tables) {
    loadDropTable();
}

LevelManager::~LevelManager() = default;

// Rows are addressed by position: the first ItemData belongs to enemy type 0, the second to type
// 1, and so on.
void LevelManager::loadDropTable() {
    dropTable.clear();
    tinyxml2::XMLDocument document;
    if (!VkXMLReadHelper::getInstance()->readXML(paths.items, document)) {
        plat::log("LevelManager ~~ no drop table (%s): enemies drop nothing !!!", paths.items.c_str());
        return;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) {
        plat::log("LevelManager ~~ drop table (%s) has no root element !!!", paths.items.c_str());
        return;
    }
    for (auto* child = root->FirstChildElement("ItemData"); child;
         child = child->NextSiblingElement("ItemData")) {
        plat::RefPtr<ItemDropData> row(ItemDropData::create());
        row->readXML(child);
        if (!row->isComplete()) {
            // The row keeps its place, so the later rows still belong to their types.
            plat::log("LevelManager ~~ drop table (%s) row %d lacks \"%s\": that "
                      "type drops nothing !!!",
                      paths.items.c_str(), int(dropTable.size()), row->getMissing().c_str());
            row = plat::RefPtr<ItemDropData>(ItemDropData::create());
        } else if (!row->getClamped().empty()) {
            plat::log("LevelManager ~~ drop table (%s) row %d holds values out of range: %s !!!",
                      paths.items.c_str(), int(dropTable.size()), row->getClamped().c_str());
        }
        dropTable.push_back(row);
    }
    // Handled after the rows, so a valid value on the root has the last word. Text that is no
    // number, a negative or a non-finite value changes nothing.
    if (const char* dot = root->Attribute("dotEnergy")) {
        float energy = 0;
        if (root->QueryFloatAttribute("dotEnergy", &energy) == tinyxml2::XML_SUCCESS &&
            std::isfinite(energy) && energy >= 0)
            ItemDropData::setFenShu(energy);
        else
            plat::log(
                "LevelManager ~~ drop table (%s): dotEnergy \"%s\" is no energy, the last row's is kept !!!",
                paths.items.c_str(), dot);
    }
    if (int(dropTable.size()) < EnemyKinds::count())
        plat::log("LevelManager ~~ drop table (%s) has rows for %d of the %d enemy "
                  "types !!!",
                  paths.items.c_str(), int(dropTable.size()), EnemyKinds::count());
}

// Null for a type without a row, which includes every type when the table could not be read.
ItemDropData* LevelManager::getDropData(int enemyType) const {
    if (enemyType < 0 || enemyType >= int(dropTable.size())) return nullptr;
    return dropTable[size_t(enemyType)].get();
}

const LevelManager::Table& LevelManager::table(const std::string& path) {
    auto found = tables.find(path);
    if (found != tables.end()) return found->second;
    // The entry goes in before the file is read, so a table that fails to load stays as an empty
    // one and is neither read nor logged again.
    Table& t = tables[path];
    tinyxml2::XMLDocument document;
    if (!VkXMLReadHelper::getInstance()->readXML(path, document)) {
        plat::log("LevelManager ~~ cannot read level table (%s): no waves !!!", path.c_str());
        return t;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) {
        plat::log("LevelManager ~~ level table (%s) has no root element: no waves !!!", path.c_str());
        return t;
    }
    plat::RefPtr<EnemyData> prototype(EnemyData::create());
    for (auto* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const int wave = waveOfElement(child->Name());
        if (wave == 0) continue;
        plat::RefPtr<EnemyData> record(static_cast<EnemyData*>(prototype->copy()));
        record->readXML(child);
        if (!record->isComplete()) {
            plat::log("LevelManager ~~ level table (%s) %s lacks \"%s\": skipped !!!", path.c_str(),
                      child->Name(), record->getMissing().c_str());
            continue;
        }
        if (!record->getClamped().empty())
            plat::log("LevelManager ~~ level table (%s) %s (line %d) holds values out of range: %s !!!",
                      path.c_str(), child->Name(), child->GetLineNum(), record->getClamped().c_str());
        // Several elements may carry the same wave number; they gather here in document order and
        // appear together. lastWave is the highest number seen, so a gap in the numbering still
        // counts as a wave.
        t.waves[wave].push_back(record);
        t.lastWave = std::max(t.lastWave, wave);
    }
    t.usable = t.lastWave > 0;
    if (!t.usable) plat::log("LevelManager ~~ level table (%s) has no waves !!!", path.c_str());
    return t;
}

int LevelManager::getTableWaveCount(const std::string& path) {
    return table(path).lastWave;
}

// The factor applies to the whole wave number, not just the part above a threshold, so the bonus
// jumps at each limit: wave 160 gives 320, wave 161 gives 402 (402.5 cut down).
int LevelManager::getHpBonus(int wave) {
    if (wave <= 160) return wave * 2;
    if (wave <= 320) return int(float(wave) * 2.5f);
    if (wave <= 480) return wave * 3;
    if (wave <= 640) return wave * 4;
    return wave * 5;
}

void LevelManager::readData() {
    ++waveNumber;
    // Steps 1 to 9 cover the first stage. The stage change uses up one wave number itself, so
    // after wave 9 comes wave 11, and the step restarts at 2 to match; wave 18 is then step 9
    // again.
    ++progressStep;
    if (progressStep > kStageLength) progressStep = 2;
    const int progress = progressStep * kProgressUnit;
    if (world) world->showProgress(progress);

    const bool tutorial = VkEventSaver::getInstance()->getEventValue(EventKey::kTutorialBattle) == 1;
    const std::string& path = tutorial ? paths.first : paths.normal;
    const Table& t = table(path);
    // Beyond its last wave the table starts again from its first.
    const int source = t.lastWave > 0 ? (waveNumber - 1) % t.lastWave + 1 : waveNumber;
    // With 20 waves in the table, wave 41 looks up wave 1. A number the table lacks leaves records
    // empty, because the previous call cleared it.
    if (auto wave = t.waves.find(source); wave != t.waves.end()) records = wave->second;

    if (tutorial) {
        // Progress 33 is step 3 and 55 is step 5, each times the unit of 11.
        if (progress == 55)
            VkEventSaver::getInstance()->setEventValue(EventKey::kTutorialCue, EventKey::kCueWave5);
        if (progress == 33)
            VkEventSaver::getInstance()->setEventValue(EventKey::kTutorialCue, EventKey::kCueWave3);
    }

    for (const auto& record : records)
        if (EnemyObj* enemy = buildEnemy(*record, path, waveNumber))
            newEnemies.push_back(plat::RefPtr<EnemyObj>(enemy));
    // A table without waves was already reported when it was loaded, so the message is kept for
    // gaps in a usable one.
    if (t.usable && newEnemies.empty())
        plat::log("LevelManager::readData ~~ %s wave %d (table wave %d) has no enemies", path.c_str(),
                  waveNumber, source);
    records.clear();
}

EnemyObj* LevelManager::buildEnemy(const EnemyData& record, const std::string& path, int wave) const {
    EnemyObj* enemy = EnemyKinds::create(record.getEnemyType());
    if (!enemy) {
        plat::log("LevelManager::readData ~~ %s wave %d: unknown enemy type %d, "
                  "skipped !!!",
                  path.c_str(), wave, record.getEnemyType());
        return nullptr;
    }
    enemy->setAttackTime(record.getAttackTime());
    enemy->setEnemyType(record.getEnemyType());
    // The bonus follows the running wave number, not the wrapped table wave, so a repeated table
    // gets harder. Wave 200 with a record Hp of 30 gives 500 + 30 = 530.
    enemy->setMaxHp(float(getHpBonus(wave) + record.getHp()));
    enemy->setPosition(record.getX(), plat::kCanvasHeight + 200);
    // The record's y counts downwards from the top edge: y 150 stops the enemy 150 below it, after
    // it starts 200 above.
    enemy->setStopLine(plat::kCanvasHeight - record.getY());
    enemy->setDropData(getDropData(record.getEnemyType()));
    return enemy;
}

// Not a plain query: each yes adds a floor, so the caller must move the wave number on before
// asking again.
bool LevelManager::isChangeMap() {
    // Zero is also a multiple of nine; the lower bound keeps a run that has read no wave from
    // changing stage.
    if (waveNumber < 3 || waveNumber % kStageLength != 0) return false;
    const int floor = eventValue(EventKey::kFloor) + 1;
    VkEventSaver::getInstance()->setEventValue(EventKey::kFloor, floor);
    if (world) world->showFloor(floor);
    return true;
}
