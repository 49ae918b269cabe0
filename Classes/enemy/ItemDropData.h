#pragma once
// One drop record of the item table: the chances and coin count of an enemy type. Reading the table also
// fills two process-wide values: the energy needed for weapon levels 1 to 5 (the "Laser" value of the records
// of types 0 to 4) and the energy of one energy dot (the table's "dotEnergy"; a table without one keeps the
// older rule, the "Laser" value of the last record read).

#include "engine/xml/VkXMLData.h"

#include <string>

class ItemDropData : public VkXMLData {
public:
    // An empty record: every chance and count zero.
    static ItemDropData* create() { return plat::makeAutoreleased<ItemDropData>(); }

    void readXML(const tinyxml2::XMLElement* element) override;
    VkXMLData* copy() const override { return create(); }

    // The coins a kill would give: "moneyNum" with the chance "moneyPersent" percent, doubled with the
    // "money" extra; otherwise 0.
    int checkMoneyNum() const;
    // The energy needed for weapon level n (1 to 5), truncated; 100 for any other n.
    static int getLvJingYan(int n);
    // The energy of one energy dot.
    static float getFenShu();
    static void setFenShu(float energy);
    // Back to the values before any table was read (thresholds and dot energy 0).
    static void resetTableValues();

    int getEnemyType() const { return m_enemyType; }
    float getWeapon() const { return m_weapon; }
    float getMissile() const { return m_missile; }
    float getLaser() const { return m_laser; }
    float getHpFull() const { return m_hpFull; }
    float getNoHurt() const { return m_noHurt; }
    float getMoneyPersent() const { return m_moneyPersent; }
    int getMoneyNum() const { return m_moneyNum; }

    // False when the element lacked a required attribute; getMissing() then names the first one missing.
    bool isComplete() const { return m_missing.empty(); }
    const std::string& getMissing() const { return m_missing; }

    static constexpr int kLevelCount = 5;

protected:
    ItemDropData() = default;
    friend struct plat::Creation;
    bool init() { return true; }

private:
    int m_enemyType = 0;
    float m_weapon = 0;
    float m_missile = 0;
    float m_laser = 0;
    float m_hpFull = 0;
    float m_noHurt = 0;
    float m_moneyPersent = 0;
    int m_moneyNum = 0;
    std::string m_missing;
};
