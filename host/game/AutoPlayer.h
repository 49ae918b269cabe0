#pragma once
// The built-in player. It looks at the running scene each step and answers with touches, as a person's
// fingers would: it taps where a tutorial's hand points, claims the log-in reward, starts from the main menu,
// buys the extras its gold pays for, starts the battle, steers the witch under the enemies and away from the
// shots near her, taps bomb or shield when a shot is about to hit, resumes a paused battle and plays again
// from the results. It reads the game's state but changes it only through the touches it returns, so a
// recording of its runs replays exactly. One log line per finished run.

#include "TouchRouter.h"

#include "plat/Types.h"

#include <optional>
#include <vector>

namespace plat {
class Node;
}
class GameScene;

class AutoPlayer {
public:
    // Touch ids of the player's two fingers, apart from the mouse, the fingers and the keyboard's.
    static constexpr int kSteerTouchId = 80;
    static constexpr int kTapTouchId = 81;
    // How far the steering finger moves in one step, in canvas units.
    static constexpr float kStepDistance = 7.0f;
    // Steps between two taps, so that a screen can answer the first before the second comes.
    static constexpr int kTapPause = 20;
    // Steps the witch may stay put under a moving finger before the finger is lifted and pressed again.
    static constexpr int kStuckLimit = 20;
    // The player tires: after this many steps of a run (two minutes) she stops dodging, drifts into the shots
    // and mashes the shield button until her stock is spent, so that runs end (the shields she picks up
    // would otherwise keep a careful player alive for good) and a long session (a demo, the soak, a balance
    // check) sees run after run.
    static constexpr int kAlertSteps = 2 * 60 * 60;

    // The touches of logic step `step`, appended to `out`.
    void step(int stepNumber, std::vector<TouchInput>& out);

    int getRunCount() const { return runs_; }

private:
    void tapAt(const plat::Vec2& point, std::vector<TouchInput>& out);
    bool tapButton(const plat::Node* button, std::vector<TouchInput>& out);
    void releaseSteering(std::vector<TouchInput>& out);
    bool playTutorial(plat::Node* scene, std::vector<TouchInput>& out);
    bool playMenus(plat::Node* scene, std::vector<TouchInput>& out);
    void playBattle(GameScene* scene, std::vector<TouchInput>& out);
    void steer(std::vector<TouchInput>& out);
    void noteResults(plat::Node* scene);

    int step_ = 0;
    bool tapHeld_ = false;
    plat::Vec2 tapPoint_;
    int tapWait_ = 0;
    bool steering_ = false;
    plat::Vec2 steerPoint_;
    plat::Vec2 lastWitch_;
    int stuckSteps_ = 0;
    int skillWait_ = 0;
    // The run under way: the step its battle began on and the floor the HUD showed last.
    bool inRun_ = false;
    int runStart_ = 0;
    int floor_ = 0;
    int runs_ = 0;
};
