#pragma once
// The first-start tutorial: the main menu shows disabled underneath, the player claims the day-1 log-in
// reward (500 gold) and goes on to the stage select.

#include "menu/XinShouYinDaoLayer.h"

class DengLuJiangLi;
class MainMenuLayer;
class VkUILayerManager;

class TeacherDengLu : public XinShouYinDaoLayer {
public:
    static TeacherDengLu* create() { return plat::makeAutoreleased<TeacherDengLu>(); }
    static constexpr int kRewardGold = 500;

    DengLuJiangLi* getJiangLi() const { return jiangLi.get(); }
    MainMenuLayer* getMainMenu() const { return mainMenu.get(); }
    VkUILayerManager* getLayerManager() const { return layerManager.get(); }

protected:
    TeacherDengLu();
    // Both out of line: the references it keeps are to classes only declared here.
    ~TeacherDengLu() override;
    friend struct plat::Creation;
    bool init() override;
    void initTeacherData() override;
    void createBackdrop(int stepNumber) override;
    void onEnter() override;

private:
    plat::RefPtr<DengLuJiangLi> jiangLi;
    plat::RefPtr<MainMenuLayer> mainMenu;
    plat::RefPtr<VkUILayerManager> layerManager;
};
