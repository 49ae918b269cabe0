/*
 * Leads the player to the start button over a preparation screen in two lit steps, and the third
 * step starts the game through that screen. The light numbers run one ahead of the steps: step 1
 * uses light 2, step 2 uses light 3.
 */
#include "menu/TeacherZhuangBei.h"

#include "menu/PrepareLayer.h"
#include "ui/VkUILayerManager.h"

bool TeacherZhuangBei::init() {
    if (!XinShouYinDaoLayer::init()) return false;
    layerManager = VkUILayerManager::create();
    addChild(layerManager.get());
    prepareLayer = addPreparationScreen();
    return true;
}

void TeacherZhuangBei::initTeacherData() {
    setPreparationLights();
    setStepLight(3, 145, 50, 77, 200);
    setBackdrop(BackdropZhuangBei::create(getStepLight(0)));
}

void TeacherZhuangBei::createBackdrop(int stepNumber) {
    beginStep();
    switch (stepNumber) {
    case 1:
        useLight(2);
        showUI(kPartDialogue, true);
        setSAY("niudao");
        break;
    case 2:
        useLight(3);
        handToLight();
        break;
    case 3:
        // Without a preparation screen this last step does nothing.
        if (prepareLayer) prepareLayer->teacherStastGame();
        break;
    default:
        break;
    }
}

TeacherZhuangBei::TeacherZhuangBei() = default;
TeacherZhuangBei::~TeacherZhuangBei() = default;
