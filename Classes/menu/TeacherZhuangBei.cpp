#include "menu/TeacherZhuangBei.h"

#include "menu/PrepareLayer.h"
#include "ui/VkUILayerManager.h"

bool TeacherZhuangBei::init() {
    if (!XinShouYinDaoLayer::init()) return false;
    placeDialogueOnPreparation();
    layerManager = VkUILayerManager::create();
    addChild(layerManager.get());
    // A plain child, not on the stack: none of its buttons takes a touch.
    prepareLayer = PrepareLayer::create();
    if (prepareLayer) addChild(prepareLayer.get());
    return true;
}

void TeacherZhuangBei::initTeacherData() {
    setStepLight(0, 0, 0, 0, 0);
    setStepLight(1, 40, 657, 100, 100);
    setStepLight(2, 0, 0, 900, 500);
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
        if (prepareLayer) prepareLayer->teacherStastGame();
        break;
    default:
        break;
    }
}

TeacherZhuangBei::TeacherZhuangBei() = default;
TeacherZhuangBei::~TeacherZhuangBei() = default;
