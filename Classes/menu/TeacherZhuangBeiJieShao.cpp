/*
 * Walks the player through the extras from a table with one row per step. init() adds the
 * preparation screen, initTeacherData() places the lights, and createBackdrop() looks up the row,
 * makes the free choice on that screen, and then lights the spot and shows the line. The step
 * after the last row starts the game.
 */
#include "menu/TeacherZhuangBeiJieShao.h"

#include "engine/spritex/VkSpriteX.h"
#include "menu/PrepareLayer.h"
#include "plat/Label.h"
#include "plat/Sprite.h"

namespace {

// Per step 1 to 6: the extra chosen for free as the step begins (0: none), the light, the line.
struct Lesson {
    // Passed to preButtonClick() as the button id; 0 skips the choice, as in the first row.
    int chosenId;
    int light;
    const char* text;
};
const Lesson kLessons[] = {
    {0, 1, "zhufu"},      {3, 4, "shouwei"}, {4, 5, "fashi"},
    {5, 6, "chongsheng"}, {6, 7, "jinqian"}, {7, 3, "zhuangbei"},
};
// Taken from the table, so a row added there also moves the step that starts the game.
constexpr int kLessonCount = int(sizeof kLessons / sizeof kLessons[0]);

} // namespace

bool TeacherZhuangBeiJieShao::init() {
    if (!XinShouYinDaoLayer::init()) return false;
    prepareLayer = addPreparationScreen();
    return true;
}

void TeacherZhuangBeiJieShao::initTeacherData() {
    setPreparationLights();
    setStepLight(3, 145, 50, 100, 200);
    setStepLight(4, 340, 657, 100, 100);
    setStepLight(5, 40, 520, 100, 100);
    setStepLight(6, 340, 520, 100, 100);
    setStepLight(7, 40, 375, 100, 100);
    setStepLight(8, 340, 400, 100, 100);
    setBackdrop(BackdropZhuangBeiJieShao::create(getStepLight(0)));
}

// The click is made in code, with no sender, between two teacherBuyZhuangBei() calls; keep the
// three in this order.
void TeacherZhuangBeiJieShao::chooseFree(int id) {
    if (!prepareLayer) return;
    prepareLayer->teacherBuyZhuangBei();
    prepareLayer->preButtonClick(nullptr, id);
    prepareLayer->teacherBuyZhuangBei();
}

void TeacherZhuangBeiJieShao::hideExplanation() {
    if (!prepareLayer) return;
    // The box is not quite opaque, and the panel's lines would show through next to the owl's.
    for (plat::Node* part : {static_cast<plat::Node*>(prepareLayer->getNameLabel()),
                             static_cast<plat::Node*>(prepareLayer->getExplainLabel()),
                             static_cast<plat::Node*>(prepareLayer->getExplainFrame())}) {
        if (part) part->setVisible(false);
    }
}

void TeacherZhuangBeiJieShao::createBackdrop(int stepNumber) {
    beginStep();
    if (stepNumber >= 1 && stepNumber <= kLessonCount) {
        // Steps count from 1 and rows from 0: step 4 reads row 3, which chooses extra 5, uses
        // light 6 and says "chongsheng".
        const Lesson& lesson = kLessons[stepNumber - 1];
        if (lesson.chosenId) chooseFree(lesson.chosenId);
        hideExplanation();
        useLight(lesson.light);
        handToLight();
        showUI(kPartDialogue, true);
        setSAY(lesson.text);
        if (stepNumber == 2) {
            if (plat::Sprite* free = plat::Sprite::create("r26/mianfei.png")) {
                free->setPosition(320, 165);
                addChild(free);
            }
        }
    } else if (stepNumber == kLessonCount + 1 && prepareLayer) {
        // With six rows this is step 7.
        prepareLayer->teacherStastGame();
    }
}

TeacherZhuangBeiJieShao::TeacherZhuangBeiJieShao() = default;
TeacherZhuangBeiJieShao::~TeacherZhuangBeiJieShao() = default;
