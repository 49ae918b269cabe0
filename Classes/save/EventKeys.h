#pragma once
// The event store's keys, one name each: the screens and the battle read and write them through these names.

namespace EventKey {
inline constexpr int kGoldTotal = 1;
inline constexpr int kBestScore = 2;
inline constexpr int kSoundSwitch = 3;          // 1 on, -1 off
inline constexpr int kTutorialProtection = 119; // 119 while the first battle's tutorial protects the witch
inline constexpr int kSkillExtra = 3333;
inline constexpr int kReliveExtra = 4444;
inline constexpr int kFloor = 7001;
inline constexpr int kBombStock = 7101;
inline constexpr int kShieldStock = 7102;
inline constexpr int kCoinShower = 7777;
inline constexpr int kTutorialDrops = 9977;
inline constexpr int kTutorialCue = 9988;
inline constexpr int kTutorialBattle = 9999;
inline constexpr int kLoginTutorialShown = 40001;
inline constexpr int kBattleTutorialShown = 40002;
inline constexpr int kPrepareTutorialStage = 40003;
inline constexpr int kLoginRewardDay = 40004; // local day (days since 1970-01-01) of the last reward claimed
inline constexpr int kLoginRewardCycle = 40005; // the day of the 7-day cycle (1 to 7) claimed then

// kTutorialProtection while the first battle's tutorial protects the witch.
inline constexpr int kProtectionOn = 119;

// The first battle's drop script in kTutorialDrops: started (a shield is due at progress 22), the next kill
// drops the shield, a bomb is due at progress 44, the next kill drops the bomb, done.
inline constexpr int kDropsStart = 7102;
inline constexpr int kDropsShieldNext = 71020;
inline constexpr int kDropsBombDue = 7101;
inline constexpr int kDropsBombNext = 71010;
inline constexpr int kDropsDone = 7171;

// The battle tutorial's cues in kTutorialCue: its start, waves 3 and 5 of the level table, and "moved on".
inline constexpr int kCueStart = 1;
inline constexpr int kCueWave3 = 72720;
inline constexpr int kCueWave5 = 71710;
inline constexpr int kCueDone = 8787;
} // namespace EventKey
