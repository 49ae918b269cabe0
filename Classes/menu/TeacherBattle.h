#pragma once
// The first-battle tutorial: steering left and right, then the shield and the bomb lessons, which freeze the
// battle while they are shown. A per-frame check follows the player for the steering steps and advances on
// the level table's cues of waves 3 and 5 (event key 9988).

#include "menu/XinShouYinDaoLayer.h"

#include <functional>

class BattleLayer;
class MapLayer;
class UILayer;
class VkUILayerManager;

class TeacherBattle : public XinShouYinDaoLayer {
public:
    static TeacherBattle* create(BattleLayer* battle, MapLayer* map, UILayer* hud, VkUILayerManager* stack) {
        return plat::makeAutoreleased<TeacherBattle>(battle, map, hud, stack);
    }

    // The steering steps end when the player passes these x values.
    static constexpr float kLeftMark = 140;
    static constexpr float kRightMark = 180;
    // The lessons wait this much unfrozen battle time before they show.
    static constexpr float kShieldLessonDelay = 4;
    static constexpr float kBombLessonDelay = 8;

    // Freezes or releases the battle for a lesson (the map's and the battle's frame update).
    void gameZanTing(bool frozen);
    // How the battle scene keeps a lesson's freeze apart from the pause menu's, and whether that menu is
    // open; without them a lesson freezes the map and the battle itself and never waits for a pause.
    void setLessonHold(std::function<void(bool frozen)> hold) { lessonHold = std::move(hold); }
    void setPausedQuery(std::function<bool()> query) { pausedQuery = std::move(query); }
    // The per-frame check of the steering steps and the cues.
    void updataTeacher(float dt);

    plat::Node* getSecondHand() const { return secondHand.get(); }
    bool getIsLessonFrozen() const { return lessonFrozen; }
    // A lesson waiting for its delay: its step number, or 0.
    int getPendingLesson() const { return pendingLesson; }

protected:
    TeacherBattle();
    // Both out of line: the references it keeps are to classes only declared here.
    ~TeacherBattle() override;
    friend struct plat::Creation;
    bool init(BattleLayer* battle, MapLayer* map, UILayer* hud, VkUILayerManager* stack);
    void initTeacherData() override;
    void createBackdrop(int stepNumber) override;
    void onEnter() override;

private:
    // The steering hint: every 0.6 s the second hand jumps to the player's x and slides by dx.
    void startHint(float dx);
    void stopHint();
    void showLesson(int stepNumber);
    void afterLesson();
    // Runs the next step for a level-table cue rather than for a touch.
    void runOnCue();
    // False while the battle has no player.
    bool playerPosition(plat::Vec2& position) const;

    plat::RefPtr<BattleLayer> battleLayer;
    plat::RefPtr<MapLayer> mapLayer;
    plat::RefPtr<UILayer> uiLayer;
    plat::RefPtr<VkUILayerManager> layerManager;
    plat::RefPtr<plat::Node> secondHand;
    bool lessonFrozen = false;
    int pendingLesson = 0;
    float lessonDelay = 0;
    std::function<void(bool)> lessonHold;
    std::function<bool()> pausedQuery;
    // The lesson on the screen (its step number), or 0.
    int shownLesson = 0;
    bool onCue = false;
};
