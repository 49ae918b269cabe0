#include "battle/EnemyData.h"

#include "enemy/EnemyKinds.h"
#include "plat/Log.h"

#include <tinyxml2.h>

namespace {

// The kinds that read their attack time from the table (the two big bosses); every other keeps the default.
bool readsAttackTime(int enemyType) {
    const EnemyKinds::Kind* kind = EnemyKinds::find(enemyType);
    return kind && kind->readsAttackTime;
}

} // namespace

void EnemyData::readXML(const tinyxml2::XMLElement* element) {
    m_missing.clear();
    if (!element) {
        m_missing = "element";
        return;
    }
    for (const char* name : {"id", "EnemyType", "x", "y"})
        if (!element->Attribute(name) && m_missing.empty()) m_missing = name;
    setID(getIntAttribute(element, "id"));
    m_enemyType = getIntAttribute(element, "EnemyType");
    m_hp = getIntAttribute(element, "Hp", 0);
    m_x = getFloatAttribute(element, "x");
    m_y = getFloatAttribute(element, "y");
    if (readsAttackTime(m_enemyType)) {
        if (!element->Attribute("attackTime") && m_missing.empty()) m_missing = "attackTime";
        m_attackTime = getFloatAttribute(element, "attackTime", 3.0f);
        plat::log("%d m_attackTime = %f ", m_enemyType, double(m_attackTime));
    }
}
