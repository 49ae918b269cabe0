#include "LevelPlan.h"

#include "EnemyKinds.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kCanvasHeight = 857;
constexpr int kMostPerWave = 10;
// The first run's first stage. Copters that fall at once make the first four waves, which pace the
// lessons; the fifth, still protected while the last lessons run, holds sturdy copters that give a new
// player time to learn to steer; then one copter, the first unprotected fight; then sturdier puddings, and
// a turret ship that outlasts a player who cannot yet keep clear of its guns.
constexpr int kLessonWaves = 4;
constexpr int kLessonHp = 10;
constexpr int kLastLessonHp = 250;
constexpr int kLoneWave = 6;
constexpr int kLoneHp = 60;
constexpr int kGentleHp = 120;
constexpr int kGentleBossHp = 1400;

} // namespace

int LevelPlan::next(int range) {
    seed_ = seed_ * 1103515245u + 12345u;
    return int((seed_ >> 16) % unsigned(std::max(1, range)));
}

SpawnRecord LevelPlan::enemy(int type, int stage, int slot, int count) {
    const EnemyKind& kind = kEnemyKinds[size_t(type)];
    SpawnRecord r;
    r.type = type;
    r.hp = kind.baseHp + kind.hpPerStage * (stage - 1);
    // Spread across the kind's width, two rows deep, with a little jitter.
    const int span = kind.xMax - kind.xMin;
    r.x = count <= 1 ? (kind.xMin + kind.xMax) / 2 : kind.xMin + span * slot / (count - 1);
    r.x = std::clamp(r.x + next(21) - 10, kind.xMin, kind.xMax);
    const int rows = kind.stopMax - kind.stopMin;
    const int stop = std::clamp(kind.stopMin + (slot % 2 ? rows / 4 : rows * 3 / 4) + next(11) - 5,
                                kind.stopMin, kind.stopMax);
    r.y = kCanvasHeight - stop;
    return r;
}

int LevelPlan::bossType(int stage) {
    // The gentlest boss closes the first stage; the angel's third fight (wave 72) comes past wave 49, where
    // it changes its shape.
    return kBossOrder[size_t(stage - 1) % kBossOrder.size()];
}

SpawnRecord LevelPlan::boss(int stage) {
    const int type = bossType(stage);
    const EnemyKind& kind = kEnemyKinds[size_t(type)];
    SpawnRecord r;
    r.type = type;
    r.hp = kind.baseHp + kind.hpPerStage * (stage - 1);
    if (gentle_ && stage == 1) r.hp = kGentleBossHp;
    r.x = (kind.xMin + kind.xMax) / 2;
    r.y = kCanvasHeight - (kind.stopMin + kind.stopMax) / 2;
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
    // The first stage brings one new kind every other wave; every kind flies from the second stage on.
    const int kinds = stage == 1 ? std::min(4, (place + 1) / 2) : int(kMeetingOrder.size());
    const int count = waveSize(stage, place);
    for (int i = 0; i < count; ++i) {
        // In the first stage the newest kind leads and the older ones fill in; later the mix turns with the
        // wave.
        int type = stage == 1 ? kMeetingOrder[size_t((kinds - 1 + i) % kinds)]
                              : kMeetingOrder[size_t((place + i) % kinds)];
        if (stage == 2 && place <= 3) type = i % 2 ? 4 : 0; // the demon's first waves, among copters
        if (gentle_ && stage == 1) type = place <= kLoneWave || (place == kLoneWave + 1 && i % 2) ? 0 : 3;
        SpawnRecord r = enemy(type, stage, i, count);
        r.hp = hitPoints(type, stage, place);
        out.push_back(r);
    }
    return out;
}

int LevelPlan::waveSize(int stage, int place) const {
    // A few sturdy enemies at a time while the guns are weak, so the first minutes are slow to score; then
    // ever wider waves, so that later minutes score more.
    if (stage == 1) {
        if (gentle_) return place == kLoneWave ? 1 : 2;
        static const int firstCounts[8] = {2, 2, 2, 2, 3, 3, 3, 3};
        return firstCounts[place - 1];
    }
    if (stage == 2) return 2;
    if (stage == 3) return 3 + (place - 2) / 3;
    return std::min(stage + 2 + (place - 2) / 2, kMostPerWave);
}

int LevelPlan::hitPoints(int type, int stage, int place) const {
    const EnemyKind& kind = kEnemyKinds[size_t(type)];
    if (stage == 1 && gentle_) {
        if (place <= kLessonWaves) return kLessonHp;
        if (place < kLoneWave) return kLastLessonHp;
        return place == kLoneWave ? kLoneHp : kGentleHp;
    }
    if (stage == 1) return kind.baseHp * 2;
    if (stage == 2) return kind.baseHp * 3 / 2 + kind.hpPerStage;
    // Later the game's own bonus of two hit points a wave does the growing.
    return kind.baseHp / 3;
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
            if (kEnemyKinds[size_t(r.type)].attackTime)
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
