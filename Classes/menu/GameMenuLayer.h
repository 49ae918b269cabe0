#pragma once
// The pause menu of the battle. The panel drops in from above the canvas with three buttons: resume, quit to
// the main menu (the run is not stored) and the sound switch, over the run's score and the best score to
// beat. Resume sends the panel back up and counts down four steps in the middle of the canvas; the menu
// counts them itself, so the battle always resumes, whatever the countdown pictures hold. States: 0 dropping
// in, 1 open, 2 leaving, 3 counting down.

#include "ui/VkUILayer.h"

#include <cstdint>
#include <functional>

class VkNumber;
class VkSpriteX;
class VkSpxButton;

class GameMenuLayer : public VkUILayer {
public:
    static constexpr int kStateDropping = 0;
    static constexpr int kStateOpen = 1;
    static constexpr int kStateLeaving = 2;
    static constexpr int kStateCounting = 3;
    static constexpr int kTagResume = 1;
    static constexpr int kTagQuit = 2;
    static constexpr int kTagSound = 3;
    static constexpr int kCountdownSteps = 4;
    static constexpr int kCountdownHoldFrames = 30;
    static constexpr float kOpenY = 240;

    static GameMenuLayer* create() { return plat::makeAutoreleased<GameMenuLayer>(); }
    ~GameMenuLayer() override;

    void onEnter() override;
    void onExit() override;
    void doUpdate(float dt) override;

    // Button handler: 1 resume, 2 quit, 3 sound switch.
    void gameMenuBtnClick(plat::Node* sender, intptr_t tag);

    // What the end of the countdown and the quit button do: the battle scene sets the first (resuming it),
    // the second by default leads to the start screen. Tests may set their own.
    using Command = std::function<void()>;
    void setReturnCommand(Command command) { returnCommand = std::move(command); }
    void setQuitCommand(Command command) { quitCommand = std::move(command); }

    bool getIsSoundOn() const { return soundOn; }
    VkSpriteX* getPanel() const { return panel.get(); }
    VkSpxButton* getResumeButton() const { return resumeButton.get(); }
    VkSpxButton* getQuitButton() const { return quitButton.get(); }
    VkSpxButton* getSoundButton() const { return soundButton.get(); }
    VkSpriteX* getSoundIcon() const { return soundIcon.get(); }
    VkSpriteX* getCountdownSprite() const { return countdownSprite.get(); }
    // The run's score so far and the best score to beat (the run's own once it has passed the stored one).
    VkNumber* getScoreDisplay() const { return scoreDisplay.get(); }
    VkNumber* getBestDisplay() const { return bestDisplay.get(); }
    // 0 to 3: the countdown picture shown now.
    int getCountdownStep() const { return countdownStep; }
    int getCountdownTimer() const { return countdownTimer; }
    float getCountdownScale() const { return countdownScale; }

protected:
    GameMenuLayer();
    friend struct plat::Creation;

private:
    void build();
    void showRunScores();
    void startCountdown();
    void countDown();
    void showCountdownStep();
    void finish();

    bool built = false;
    bool finished = false;
    bool soundOn = true;
    plat::RefPtr<VkSpriteX> panel;
    plat::RefPtr<VkSpxButton> resumeButton;
    plat::RefPtr<VkSpxButton> quitButton;
    plat::RefPtr<VkSpxButton> soundButton;
    plat::RefPtr<VkSpriteX> soundIcon;
    plat::RefPtr<VkSpriteX> countdownSprite;
    plat::RefPtr<VkNumber> scoreDisplay;
    plat::RefPtr<VkNumber> bestDisplay;
    int countdownStep = 0;
    int countdownTimer = 0;
    float countdownScale = 2;
    Command returnCommand;
    Command quitCommand;
};
