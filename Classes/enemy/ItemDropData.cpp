#include "enemy/ItemDropData.h"

#include "base/GameRandom.h"
#include "base/Global.h"

#include <tinyxml2.h>

namespace {

float levelThresholds[ItemDropData::kLevelCount] = {};
float dotEnergy = 0;

// Chances are percentages; a kill makes at most this many coins before the money extra doubles them, so a
// table can neither flood the battle with coins nor overflow the count; energies stay within what the
// weapon gauge and the player's energy can count.
constexpr float kMaxChance = 100;
constexpr int kMaxCoinsPerKill = 200;
constexpr float kMaxEnergy = 1000000;

} // namespace

void ItemDropData::readXML(const tinyxml2::XMLElement* element) {
    m_missing.clear();
    clearClamped();
    if (!element) {
        m_missing = "element";
        return;
    }
    for (const char* name : {"id", "Weapon", "Missile", "Laser", "HpFull", "NoHurt", "moneyPersent"})
        if (!element->Attribute(name) && m_missing.empty()) m_missing = name;
    setID(getIntAttribute(element, "id"));
    m_enemyType = getIntAttribute(element, "EnemyType", 0);
    m_weapon = getBoundedFloat(element, "Weapon", 0, 0, kMaxChance);
    m_missile = getBoundedFloat(element, "Missile", 0, 0, kMaxChance);
    m_laser = getBoundedFloat(element, "Laser", 0, 0, kMaxEnergy);
    m_hpFull = getBoundedFloat(element, "HpFull", 0, 0, kMaxChance);
    m_noHurt = getBoundedFloat(element, "NoHurt", 0, 0, kMaxChance);
    m_moneyPersent = getBoundedFloat(element, "moneyPersent", 0, 0, kMaxChance);
    m_moneyNum = getBoundedInt(element, "moneyNum", 0, 0, kMaxCoinsPerKill);
    // A record that lacks a required value is skipped, and says nothing about the thresholds or the dot.
    if (!isComplete()) return;
    if (m_enemyType >= 0 && m_enemyType < kLevelCount) levelThresholds[m_enemyType] = m_laser;
    dotEnergy = m_laser;
}

int ItemDropData::checkMoneyNum() const {
    const int roll = int(gameRandomFraction() * 100.0f);
    if (float(roll) >= m_moneyPersent) return 0;
    return Global::instance()->getisBuyMoney() ? m_moneyNum * 2 : m_moneyNum;
}

int ItemDropData::getLvJingYan(int n) {
    if (n < 1 || n > kLevelCount) return 100;
    return int(levelThresholds[n - 1]);
}

float ItemDropData::getFenShu() {
    return dotEnergy;
}

void ItemDropData::setFenShu(float energy) {
    dotEnergy = energy;
}

void ItemDropData::resetTableValues() {
    for (float& t : levelThresholds)
        t = 0;
    dotEnergy = 0;
}
