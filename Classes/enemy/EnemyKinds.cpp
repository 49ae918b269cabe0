/*
 * Turns an enemy type number into a new enemy: find picks the row of a constant table and create
 * calls that row's function.
 */
#include "enemy/EnemyKinds.h"

#include "enemy/BattleShip.h"
#include "enemy/BigAngle.h"
#include "enemy/EvilBear.h"
#include "enemy/GreenDragon.h"
#include "enemy/MotoAirship.h"
#include "enemy/Pudding.h"
#include "enemy/SmallDaimon.h"
#include "enemy/ToyCopter.h"

#include <iterator>

namespace {

// Gives every class's create the one signature that the table's function pointers need.
template <class T> EnemyObj* make() {
    return T::create();
}

// In type order: a kind's type is its place in this table.
constexpr EnemyKinds::Kind kKinds[] = {
    {0, "copter", make<ToyCopter>, false},    {1, "bear", make<EvilBear>, false},
    {2, "airship", make<MotoAirship>, false}, {3, "pudding", make<Pudding>, false},
    {4, "demon", make<SmallDaimon>, false},   {5, "turret ship", make<BattleShip>, false},
    {6, "angel", make<BigAngle>, true},       {7, "dragon", make<GreenDragon>, true},
};

} // namespace

const EnemyKinds::Kind* EnemyKinds::find(int type) {
    // The number is used directly as an index, so rows must stay in type order. Type 6 gives the
    // angel's row; -1 and 8 give null.
    return type >= 0 && type < count() ? &kKinds[type] : nullptr;
}

int EnemyKinds::count() {
    return int(std::size(kKinds));
}

EnemyObj* EnemyKinds::create(int type) {
    const Kind* kind = find(type);
    return kind ? kind->create() : nullptr;
}
