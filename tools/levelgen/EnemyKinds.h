#pragma once
// The eight enemy kinds as the level tables use them, in the game's kind numbers: the one place the table
// generator learns of a kind. A new kind is one more row here (and its class in the game).

#include <array>

struct EnemyKind {
    const char* name;
    bool boss;
    // The game reads a record's "attackTime" for these kinds only.
    bool attackTime;
    // Hit points in the first stage after it, and what each later stage adds.
    int baseHp, hpPerStage;
    // Where a record may put it: x, and the canvas y of its stop line. Stop lines stay at or below 640, off
    // the HUD at the top, and inside or under the kind's wander area, which it drifts up into once arrived.
    int xMin, xMax, stopMin, stopMax;
};

constexpr int kEnemyKindCount = 8;

constexpr std::array<EnemyKind, kEnemyKindCount> kEnemyKinds = {{
    {"copter", false, false, 20, 6, 100, 380, 600, 640},
    {"bear", false, false, 45, 6, 110, 370, 600, 640},
    {"airship", false, false, 28, 6, 100, 380, 600, 640},
    {"pudding", false, false, 34, 6, 100, 380, 520, 640},
    {"demon", false, false, 38, 6, 100, 380, 540, 640},
    {"turret ship", true, false, 520, 120, 150, 330, 620, 640},
    {"angel", true, true, 900, 120, 195, 285, 620, 640},
    {"dragon", true, true, 1200, 120, 200, 280, 620, 640},
}};

// The ordinary kinds in the order a run meets them, from the gentlest shots to the sharpest: copter
// (straight down), pudding (slow spread), airship (aimed pairs), bear (aimed bursts), demon (aimed fans).
constexpr std::array<int, 5> kMeetingOrder = {0, 3, 2, 1, 4};
// The bosses in the order the stages end with them, then again from the first.
constexpr std::array<int, 3> kBossOrder = {5, 6, 7};
