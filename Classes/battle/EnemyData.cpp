#include "battle/EnemyData.h"

#include "enemy/EnemyKinds.h"
#include "plat/Log.h"
#include "plat/Types.h"

#include <tinyxml2.h>

namespace {

// The kinds that read their attack time from the table (the two big bosses); every other keeps the default.
bool readsAttackTime(int enemyType) {
    const EnemyKinds::Kind* kind = EnemyKinds::find(enemyType);
    return kind && kind->readsAttackTime;
}

// A record's own hit points (negative ones lower the wave bonus) stay far inside the int range, so the bonus
// added to them cannot overflow; an enemy appears above the canvas and stops inside it; a boss attacks at
// most twice a second and at least once a minute.
constexpr int kMaxHp = 1000000;
constexpr float kMinAttackTime = 0.5f;
constexpr float kMaxAttackTime = 60;

} // namespace

void EnemyData::readXML(const tinyxml2::XMLElement* element) {
    m_missing.clear();
    clearClamped();
    if (!element) {
        m_missing = "element";
        return;
    }
    for (const char* name : {"id", "EnemyType", "x", "y"})
        if (!element->Attribute(name) && m_missing.empty()) m_missing = name;
    setID(getIntAttribute(element, "id"));
    m_enemyType = getIntAttribute(element, "EnemyType");
    m_hp = getBoundedInt(element, "Hp", 0, -kMaxHp, kMaxHp);
    m_x = getBoundedFloat(element, "x", 0, 0, plat::kCanvasWidth);
    m_y = getBoundedFloat(element, "y", 0, 0, plat::kCanvasHeight);
    if (readsAttackTime(m_enemyType)) {
        if (!element->Attribute("attackTime") && m_missing.empty()) m_missing = "attackTime";
        m_attackTime = getBoundedFloat(element, "attackTime", 3.0f, kMinAttackTime, kMaxAttackTime);
        plat::log("%d m_attackTime = %f ", m_enemyType, double(m_attackTime));
    }
}
