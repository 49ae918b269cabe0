#include "base/Global.h"

namespace {
constexpr int kMapCount = 4;
}

// Built when the program is loaded, so every scene and object finds the same run state.
Global Global::theInstance;

Global* Global::instance() {
    return &theInstance;
}

void Global::resetDatas() {
    setLandMoveSpeed(5.0f);
    setMapLevel(1);
    setScore(0);
    setPlayerMoney(0);
    setPlayerEnergy(0);
    setisBuySkill(false);
    setisBuyDefence(false);
    setisBuyAttack(false);
    setisBuyRelive(false);
    setisBuyMoney(false);
    runSeconds = 0;
    kills = 0;
    bossKills = 0;
}

void Global::addKill(bool boss) {
    ++kills;
    if (boss) ++bossKills;
}

void Global::nextMap() {
    setMapLevel(getMapLevel() + 1 > kMapCount ? 1 : getMapLevel() + 1);
}
