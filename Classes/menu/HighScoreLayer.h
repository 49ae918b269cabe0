#pragma once
// The results board after the player has been killed. On entering it stores the run once (a beaten best
// score, the run's coins added to the gold total), resets the run state and saves; from then on it shows
// only what it copied. It opens in steps (states 0 opening, 1 buttons in, 2 counting, 3 done), counts the
// score, coins and floors up, marks a new record, and offers play again and back to the main menu. A touch
// during the counting shows the final values at once. Under the board a second panel gives the run's time,
// kills and bosses and the best score (the best before this run when the run beat it).

#include "ui/VkUILayer.h"

#include <cstdint>
#include <functional>
#include <string>

class BonySprite;
class VkNumber;
class VkSpxButton;
class VkSpriteX;

class HighScoreLayer : public VkUILayer {
public:
    static constexpr int kStateOpening = 0;
    static constexpr int kStateButtons = 1;
    static constexpr int kStateCounting = 2;
    static constexpr int kStateDone = 3;
    static constexpr int kTagPlayAgain = 0;
    static constexpr int kTagMainMenu = 1;
    static constexpr float kStartTimer = 8.0f;

    static HighScoreLayer* create() { return plat::makeAutoreleased<HighScoreLayer>(); }
    ~HighScoreLayer() override;

    void onEnter() override;
    void onExit() override;
    void doUpdate(float dt) override;
    // Claims every touch; during the counting it shows the final score and coins.
    bool doTouchBegan(plat::Touch* touch, plat::Event* event) override;

    // Stores the run into the event store and resets Global; only the first call does anything.
    void saveGameData();
    // Button handler: 0 play again, 1 main menu.
    void btnClick(plat::Node* sender, intptr_t tag);

    // Where the two buttons lead; by default a new stage-select or start scene. Tests may set their own.
    using Move = std::function<void(int tag)>;
    void setSceneMove(Move move) { sceneMove = std::move(move); }

    bool getIsNewRecord() const { return newRecord; }
    bool getIsStored() const { return stored; }
    int getRunScore() const { return runScore; }
    int getRunCoins() const { return runCoins; }
    // The best score before this run.
    int getPreviousBest() const { return previousBest; }
    float getRunSeconds() const { return runSeconds; }
    int getRunKills() const { return runKills; }
    int getRunBosses() const { return runBosses; }
    float getTimer() const { return timer; }
    VkNumber* getScoreDisplay() const { return scoreDisplay.get(); }
    VkNumber* getCoinDisplay() const { return coinDisplay.get(); }
    VkNumber* getFloorDisplay() const { return floorDisplay.get(); }
    VkNumber* getKillDisplay() const { return killDisplay.get(); }
    VkNumber* getBossDisplay() const { return bossDisplay.get(); }
    // Shows the best score, or the previous best after a new record.
    VkNumber* getBestDisplay() const { return bestDisplay.get(); }
    // The run's time as the board shows it, "m:ss".
    std::string getTimeText() const;
    VkSpriteX* getStatsPanel() const { return statsPanel.get(); }
    VkSpxButton* getPlayAgainButton() const { return playAgainButton.get(); }
    VkSpxButton* getMainMenuButton() const { return mainMenuButton.get(); }
    VkSpriteX* getRecordBadge() const { return recordBadge.get(); }
    BonySprite* getSkeleton() const { return skeleton.get(); }

protected:
    HighScoreLayer();
    friend struct plat::Creation;

private:
    void buildBoard();
    void slideInButtons();
    void showRecordBadge();
    void createCounters();
    void countUp();
    void createStats();
    VkNumber* makeNumber(const char* digits, float x, float y, float scale, int value);
    VkSpxButton* makeButton(int action, int tag, const plat::Vec2& from, const plat::Vec2& to);

    bool stored = false;
    bool built = false;
    bool newRecord = false;
    bool leaving = false;
    int runScore = 0;
    int runCoins = 0;
    int previousBest = 0;
    float runSeconds = 0;
    int runKills = 0;
    int runBosses = 0;
    float timer = kStartTimer;
    plat::RefPtr<BonySprite> skeleton;
    plat::RefPtr<VkNumber> scoreDisplay;
    plat::RefPtr<VkNumber> coinDisplay;
    plat::RefPtr<VkNumber> floorDisplay;
    plat::RefPtr<VkNumber> killDisplay;
    plat::RefPtr<VkNumber> bossDisplay;
    plat::RefPtr<VkNumber> bestDisplay;
    plat::RefPtr<VkSpriteX> statsPanel;
    plat::RefPtr<VkSpxButton> playAgainButton;
    plat::RefPtr<VkSpxButton> mainMenuButton;
    plat::RefPtr<VkSpriteX> recordBadge;
    Move sceneMove;
};
