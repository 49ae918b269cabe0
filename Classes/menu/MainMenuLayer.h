#pragma once
// The title screen: background, the logo rising into place, the witch gliding in, the pulsing start button,
// the exit button, a column of secondary buttons (help, about, sound) that folds out of a toggle button and
// is hidden while folded, and the best score on a plaque under the logo. The more-games button is built
// only when the host offers a page of other games.

#include "plat/Ref.h"
#include "ui/VkUILayer.h"
#include <cstdint>

class VkNumber;
class VkSpxButton;
class VkSpriteX;
class WitchPlayer;
namespace plat {
class Sprite;
}

class MainMenuLayer : public VkUILayer {
public:
    static MainMenuLayer* create() { return plat::makeAutoreleased<MainMenuLayer>(); }
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void doSetState(int state) override;

    // Replaces the running scene with a new stage-select scene.
    void enterGame();
    // Click handler of every button; the user value is the button's id.
    void menuButtonClick(plat::Node* sender, intptr_t userValue);
    // Folds the secondary column out above the toggle, or back under it.
    void releaseButtons();
    void callBackButtons();

    // Button ids.
    static constexpr int kStartId = 0;
    static constexpr int kHelpId = 1;
    static constexpr int kAboutId = 2;
    static constexpr int kExitId = 4;
    static constexpr int kToggleId = 5;
    static constexpr int kSoundId = 7;
    static constexpr int kMoreGameId = 17;

    VkSpxButton* getButton(int id) const;
    VkSpriteX* getToggleIcon() const { return toggleIcon_.get(); }
    VkSpriteX* getSoundIcon() const { return soundIcon_.get(); }
    WitchPlayer* getWitch() const { return witch_.get(); }
    int getFlipMode() const { return flipMode_; }
    float getFlipValue() const { return flipValue_; }
    bool getIsSoundOn() const { return soundOn_; }
    VkNumber* getBestDisplay() const { return bestDisplay_.get(); }

protected:
    MainMenuLayer();
    ~MainMenuLayer() override;
    friend struct plat::Creation;

private:
    void doUpdate(float dt) override;
    void buildButtons();
    void buildBestScore();
    VkSpxButton* makeButton(int id, int action, float x, float y, int z);
    void runFlip();
    void setSound(bool on);

    plat::RefPtr<VkSpxButton> startButton_;
    plat::RefPtr<VkSpxButton> toggleButton_;
    plat::RefPtr<VkSpxButton> helpButton_;
    plat::RefPtr<VkSpxButton> aboutButton_;
    plat::RefPtr<VkSpxButton> exitButton_;
    plat::RefPtr<VkSpxButton> soundButton_;
    plat::RefPtr<VkSpxButton> moreGameButton_;
    plat::RefPtr<VkSpriteX> soundIcon_;
    plat::RefPtr<VkSpriteX> toggleIcon_;
    plat::RefPtr<VkNumber> bestDisplay_;
    int flipMode_ = 0;
    float flipValue_ = 0.1f;
    bool soundOn_ = false;
    float stepTimer_ = 0;
    plat::RefPtr<WitchPlayer> witch_;
    plat::RefPtr<plat::Sprite> logo_;
};
