#pragma once
// One spawn record of a level table: which enemy comes in a wave, its extra hit points, where it stops and,
// for the two big bosses, how often they attack.

#include "engine/xml/VkXMLData.h"

#include <string>

class EnemyData : public VkXMLData {
public:
    static EnemyData* create() { return plat::makeAutoreleased<EnemyData>(); }

    void readXML(const tinyxml2::XMLElement* element) override;
    VkXMLData* copy() const override { return create(); }

    int getEnemyType() const { return m_enemyType; }
    int getHp() const { return m_hp; }
    float getX() const { return m_x; }
    float getY() const { return m_y; }
    float getAttackTime() const { return m_attackTime; }

    // False when the element lacked a required attribute; getMissing() then names the first one missing.
    bool isComplete() const { return m_missing.empty(); }
    const std::string& getMissing() const { return m_missing; }

protected:
    EnemyData() = default;
    friend struct plat::Creation;
    bool init() { return true; }

private:
    int m_enemyType = 0;
    int m_hp = 0;
    float m_x = 0;
    float m_y = 0;
    float m_attackTime = 3.0f;
    std::string m_missing;
};
