#pragma once
// The built-in player. It looks at the running scene each step and answers with touches, as a person's
// fingers would: it taps where a tutorial's hand points, claims the log-in reward, starts from the main menu,
// buys the extras its gold pays for, starts the battle, steers the witch under the enemies and out of the
// way of the shots it sees coming, spends bombs as its skill says, resumes a paused battle and plays again
// from the results. Its skill is a set of human limits: what it sees is a reaction time old, it follows a
// shot's flight only so far ahead and only near the witch, and its finger has a top speed. It reads the
// game's state but changes it only through the touches it returns, so a recording of its runs replays
// exactly. One log line per finished run, and one per minute of battle with the score so far.

#include "TouchRouter.h"

#include "plat/Types.h"

#include <string>
#include <utility>
#include <vector>

namespace plat {
class Node;
}
class BattleLayer;
class EnemyObj;
class GameScene;
class PlayerPlane;
class ShotNode;

class AutoPlayer {
public:
    // The human limits of one skill.
    struct Skill {
        const char* name;
        int reactionSteps;  // age of what it sees, in steps of 1/60 s
        int foresightSteps; // how far ahead it follows a shot's flight
        float sightRadius;  // shots farther from the witch than this go unnoticed
        float fingerSpeed;  // top speed of the steering finger, canvas units per step
        float margin;       // room it leaves between a shot and the witch's hit box
        int bombCrowd;      // spends a bomb when this many shots close in on her (0: never)
        bool bombsBosses;   // spends a bomb on a boss in reach of her guns
    };
    static const Skill kNovice, kAverage, kExpert;
    // The skill of that name; null for an unknown name.
    static const Skill* skillNamed(const std::string& name);

    // Touch ids of the player's two fingers, apart from the mouse, the fingers and the keyboard's.
    static constexpr int kSteerTouchId = 80;
    static constexpr int kTapTouchId = 81;
    // Steps between two taps, so that a screen can answer the first before the second comes.
    static constexpr int kTapPause = 20;
    // Steps the witch may stay put under a moving finger before the finger is lifted and pressed again.
    static constexpr int kStuckLimit = 20;

    explicit AutoPlayer(const Skill& skill = kAverage) : skill_(skill) {}

    // The touches of logic step `step`, appended to `out`.
    void step(int stepNumber, std::vector<TouchInput>& out);

    int getRunCount() const { return runs_; }

private:
    // A shot as the player saw it: where it was, how it moved in its last step and how that changed, and how
    // far its hit shape reaches from its centre.
    struct SeenShot {
        plat::Vec2 position, velocity, acceleration;
        float reach;
    };
    // A shot followed from step to step.
    struct Track {
        plat::Vec2 position, velocity, acceleration;
    };

    void tapAt(const plat::Vec2& point, std::vector<TouchInput>& out);
    bool tapButton(const plat::Node* button, std::vector<TouchInput>& out);
    void releaseSteering(std::vector<TouchInput>& out);
    bool playTutorial(plat::Node* scene, std::vector<TouchInput>& out);
    bool playMenus(plat::Node* scene, std::vector<TouchInput>& out);
    void playBattle(GameScene* scene, std::vector<TouchInput>& out);
    void noteResults(plat::Node* scene);

    // Steering, one job each: what it sees, where it wants to be, which way the finger goes, whether the
    // finger has lost the witch, and the bomb.
    void look(BattleLayer* battle, const plat::Vec2& me);
    const std::vector<SeenShot>& oldestSeen() const { return seen_[seenFirst_]; }
    void noteBosses(BattleLayer* battle);
    plat::Vec2 chooseTarget(BattleLayer* battle, const plat::Vec2& me) const;
    plat::Vec2 dodge(const plat::Vec2& me, const plat::Vec2& target);
    bool isStuck(const plat::Vec2& me, float moved);
    void useSkills(BattleLayer* battle, const plat::Vec2& me, std::vector<TouchInput>& out);
    void steer(std::vector<TouchInput>& out);

    const Skill& skill_;
    int step_ = 0;
    bool tapHeld_ = false;
    plat::Vec2 tapPoint_;
    int tapWait_ = 0;
    bool steering_ = false;
    plat::Vec2 steerPoint_;
    plat::Vec2 lastWitch_;
    int stuckSteps_ = 0;
    int skillWait_ = 0;
    // What the player has seen in the last reaction time, a ring of slots kept from step to step so that
    // looking allocates nothing once they have grown; she acts on the oldest.
    std::vector<std::vector<SeenShot>> seen_;
    size_t seenFirst_ = 0;
    size_t seenCount_ = 0;
    // The shots followed, sorted by node; the next step's list is built in the spare and swapped in.
    std::vector<std::pair<const ShotNode*, Track>> tracks_;
    std::vector<std::pair<const ShotNode*, Track>> nextTracks_;
    plat::Vec2 lastMove_;
    // The bosses in the battle at the last step, only compared and read in the step they were taken.
    std::vector<const EnemyObj*> bosses_;
    std::vector<const EnemyObj*> nextBosses_;
    // The run under way: the step its battle began on, the floor the HUD showed last, bosses killed, the
    // angel's shape change, the highest stocks and the minutes logged.
    bool inRun_ = false;
    int runStart_ = 0;
    int floor_ = 0;
    int bossKills_ = 0;
    bool shapeChangeSeen_ = false;
    int peakBombs_ = 0;
    int peakShields_ = 0;
    int minutesLogged_ = 0;
    int runs_ = 0;
};
