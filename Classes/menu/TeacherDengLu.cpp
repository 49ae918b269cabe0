/*
 * Plays the first log-in lesson as a script of three steps over a real main menu. init() puts that
 * menu on a layer stack of its own, initTeacherData() sets the lights, and createBackdrop() then
 * acts on the step number it is given. Step 1 slides the reward panel in, step 2 pays and saves
 * the gold, and step 3 hands control to the menu's enterGame().
 */
#include "menu/TeacherDengLu.h"

#include "menu/DengLuJiangLi.h"
#include "menu/MainMenuLayer.h"
#include "plat/Actions.h"
#include "plat/Log.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"
#include "ui/VkUILayerManager.h"

#include <algorithm>

bool TeacherDengLu::init() {
    if (!XinShouYinDaoLayer::init()) return false;
    layerManager = VkUILayerManager::create();
    addChild(layerManager.get());
    mainMenu = MainMenuLayer::create();
    layerManager->pushLayer(mainMenu.get());
    mainMenu->setIsEnable(false);
    mainMenu->setIsShieldEvent(false);
    mainMenu->setIsShieldUpDate(false);
    return true;
}

void TeacherDengLu::initTeacherData() {
    setStepLight(0, 0, 0, 0, 0);
    setStepLight(1, 140, 170, 77, 210);
    setStepLight(2, 0, 0, 900, 500);
    setBackdrop(BackdropDengLu::create(getStepLight(0)));
}

void TeacherDengLu::onEnter() {
    XinShouYinDaoLayer::onEnter();
    // The menu sets its own flags when it enters: under the tutorial it shows, disabled and transparent to
    // touches.
    mainMenu->setIsEnable(false);
    mainMenu->setIsShieldEvent(false);
    mainMenu->setIsShieldUpDate(false);
}

void TeacherDengLu::createBackdrop(int stepNumber) {
    beginStep();
    switch (stepNumber) {
    case 1: {
        // Step 2 adds to the stored gold total and writes it back, so the stored values are loaded
        // first.
        VkEventSaver::getInstance()->load();
        jiangLi = DengLuJiangLi::create(1);
        jiangLi->setPosition(240, 1000);
        addChild(jiangLi.get(), 1);
        jiangLi->runAction(
            plat::MoveTo::create(0.5f, plat::Vec2(plat::kCanvasWidth / 2, plat::kCanvasHeight / 2)));
        jiangLi->setTeacher();
        jiangLi->setIsShieldEvent(true);
        useLight(1);
        handToLight();
        break;
    }
    case 2: {
        VkEventSaver* saver = VkEventSaver::getInstance();
        // A negative total counts as an empty purse: -1 becomes 500, while 200 becomes 700.
        saver->setEventValue(EventKey::kGoldTotal,
                             std::max(0, saver->getEventValue(EventKey::kGoldTotal)) + kRewardGold);
        // The first day of the daily cycle is claimed here; the next one is due tomorrow.
        DengLuJiangLi::recordClaim(1);
        // A failed save is only logged; the lesson goes on with the values held in memory.
        if (saver->save() != 0) plat::log("TeacherDengLu ~~ the reward gold could not be saved");
        useLight(2);
        showUI(kPartDialogue, true);
        // The panel exists only once step 1 has run.
        if (jiangLi) jiangLi->teacherLingQu();
        setSAY("denglu");
        break;
    }
    case 3:
        mainMenu->enterGame();
        break;
    default:
        break;
    }
}

TeacherDengLu::TeacherDengLu() = default;
TeacherDengLu::~TeacherDengLu() = default;
