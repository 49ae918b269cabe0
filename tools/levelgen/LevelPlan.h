#pragma once
// The plan of a run's waves. A stage is nine wave numbers (the first of every later stage is skipped by
// the game); the ninth is a boss, the bosses taking turns. The first stage meets the ordinary kinds one
// after another in small waves of sturdy enemies; from the second on every kind flies and the waves grow
// wider; every position keeps its enemy within the kind's width, stopping off the HUD (see EnemyKinds.h).

#include <string>
#include <vector>

struct SpawnRecord {
    int type = 0;
    int hp = 0;
    int x = 0, y = 0;
    float attackTime = 3.0f;
};

class LevelPlan {
public:
    // gentleFirstStage: the first run's table, whose first stage is an easy lesson.
    LevelPlan(int lastWave, bool gentleFirstStage) : lastWave_(lastWave), gentle_(gentleFirstStage) {}

    std::vector<SpawnRecord> wave(int number);
    std::string xml();
    int waveCount() const;

private:
    SpawnRecord enemy(int type, int stage, int slot, int count);
    SpawnRecord boss(int stage);
    // The number of enemies in a wave and their hit points, by stage and place in it (1 to 8).
    int waveSize(int stage, int place) const;
    int hitPoints(int type, int stage, int place) const;
    static int bossType(int stage);
    int next(int range);

    int lastWave_;
    bool gentle_;
    unsigned seed_ = 20240601u;
};
