#include "LevelPlan.h"

#include <algorithm>
#include <cstdio>

namespace {

// Wander areas: the y range of the level table that puts the stop line inside the area (stop line =
// 857 - y), and the x range of the area. Types: 0 copter, 1 bear, 2 airship, 3 pudding, 4 demon,
// 5 turret ship, 6 angel, 7 dragon.
struct Area {
    int xMin, xMax, yMin, yMax;
};
const Area kAreas[8] = {{100, 380, 105, 235}, {110, 370, 110, 230}, {100, 380, 105, 235},
                        {100, 380, 215, 345}, {100, 380, 185, 315}, {150, 330, 130, 210},
                        {195, 285, 125, 175}, {200, 280, 125, 175}};
const int kBaseHp[8] = {20, 45, 28, 34, 38, 520, 900, 1200};

} // namespace

int LevelPlan::next(int range) {
    seed_ = seed_ * 1103515245u + 12345u;
    return int((seed_ >> 16) % unsigned(std::max(1, range)));
}

SpawnRecord LevelPlan::enemy(int type, int stage, int slot, int count) {
    const Area& a = kAreas[type];
    SpawnRecord r;
    r.type = type;
    r.hp = kBaseHp[type] + 6 * (stage - 1);
    // Spread across the area's width, two rows deep, with a little jitter.
    const int span = a.xMax - a.xMin;
    r.x = count <= 1 ? (a.xMin + a.xMax) / 2 : a.xMin + span * slot / (count - 1);
    r.x = std::clamp(r.x + next(21) - 10, a.xMin, a.xMax);
    const int rows = a.yMax - a.yMin;
    r.y = a.yMin + (slot % 2 ? rows * 2 / 3 : rows / 4) + next(21) - 10;
    r.y = std::clamp(r.y, a.yMin, a.yMax);
    return r;
}

int LevelPlan::bossType(int stage) {
    // The turret ship, the angel and the dragon in turn: the gentlest boss closes the first stage, and the
    // angel's third fight (wave 72) comes past wave 49, where it changes its shape.
    return 5 + (stage - 1) % 3;
}

SpawnRecord LevelPlan::boss(int stage) {
    const int type = bossType(stage);
    const Area& a = kAreas[type];
    SpawnRecord r;
    r.type = type;
    r.hp = kBaseHp[type] + 120 * (stage - 1);
    if (gentle_ && stage == 1) r.hp = 260;
    r.x = (a.xMin + a.xMax) / 2;
    r.y = (a.yMin + a.yMax) / 2;
    // The big bosses attack more often as the run goes on.
    r.attackTime = std::max(2.0f, 4.5f - 0.15f * float(stage));
    return r;
}

std::vector<SpawnRecord> LevelPlan::wave(int number) {
    const int stage = (number - 1) / 9 + 1;
    const int place = number - 9 * (stage - 1); // 1 to 9; 1 is never read after the first stage
    std::vector<SpawnRecord> out;
    if (place == 9) {
        // Later bosses come with an escort on each side.
        if (stage >= 4) {
            out.push_back(enemy(stage % 2 ? 0 : 2, stage, 0, 2));
            out.push_back(enemy(stage % 2 ? 0 : 2, stage, 1, 2));
        }
        out.push_back(boss(stage));
        return out;
    }
    // Kinds in the order they are met, from the gentlest shots to the sharpest: copter (straight down),
    // pudding (slow spread), airship (aimed pairs), bear (aimed bursts), demon (aimed fans). The first stage
    // brings one new kind every other wave; every kind flies from the second stage on.
    static const int order[5] = {0, 3, 2, 1, 4};
    int count = 0, kinds = 5;
    if (stage == 1) {
        static const int firstCounts[8] = {2, 2, 3, 3, 3, 4, 4, 4};
        count = firstCounts[place - 1];
        kinds = std::min(4, (place + 1) / 2);
    } else {
        count = std::min(stage + 1 + (place - 2) / 2, 10);
    }
    if (gentle_ && stage == 1) count = place <= 4 ? 2 : 3;
    for (int i = 0; i < count; ++i) {
        // In the first stage the newest kind leads and the older ones fill in; later the mix turns with the
        // wave.
        int type = stage == 1 ? order[(kinds - 1 + i) % kinds] : order[(place + i) % kinds];
        if (stage == 2 && place <= 3) type = i % 2 ? 4 : 0; // the demon's first waves, among copters
        if (gentle_ && stage == 1) type = place < 5 ? 0 : (i % 2 ? 2 : 0);
        SpawnRecord r = enemy(type, stage, i, count);
        // At the first weapon level the first stage's enemies fall in about a second of fire.
        if (stage == 1) r.hp = kBaseHp[type] / 2;
        if (gentle_ && stage == 1) r.hp = 10;
        out.push_back(r);
    }
    return out;
}

int LevelPlan::waveCount() const {
    int n = 0;
    for (int w = 1; w <= lastWave_; ++w)
        if (w <= 9 || w % 9 != 1) ++n;
    return n;
}

std::string LevelPlan::xml() {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LevelData>\n";
    char line[200];
    int id = 1;
    for (int w = 1; w <= lastWave_; ++w) {
        // The wave after each stage's boss is never read: the stage change uses up its number.
        if (w > 9 && w % 9 == 1) continue;
        for (const SpawnRecord& r : wave(w)) {
            if (r.type >= 6)
                std::snprintf(line, sizeof line,
                              "\t<EnemyData%d id=\"%d\" EnemyType=\"%d\" Hp=\"%d\" x=\"%d\" y=\"%d\" "
                              "attackTime=\"%.2f\"/>\n",
                              w, id, r.type, r.hp, r.x, r.y, double(r.attackTime));
            else
                std::snprintf(line, sizeof line,
                              "\t<EnemyData%d id=\"%d\" EnemyType=\"%d\" Hp=\"%d\" x=\"%d\" y=\"%d\"/>\n", w,
                              id, r.type, r.hp, r.x, r.y);
            out += line;
            ++id;
        }
    }
    return out + "</LevelData>\n";
}
