#pragma once
// The second stage-select tutorial: the player meets the five extras one by one, each chosen for free, and
// then starts the battle with all of them.

#include "menu/XinShouYinDaoLayer.h"

class PrepareLayer;

class TeacherZhuangBeiJieShao : public XinShouYinDaoLayer {
public:
    static TeacherZhuangBeiJieShao* create() { return plat::makeAutoreleased<TeacherZhuangBeiJieShao>(); }

    PrepareLayer* getPrepareLayer() const { return prepareLayer.get(); }

protected:
    TeacherZhuangBeiJieShao();
    // Both out of line: the references it keeps are to classes only declared here.
    ~TeacherZhuangBeiJieShao() override;
    friend struct plat::Creation;
    bool init() override;
    void initTeacherData() override;
    void createBackdrop(int stepNumber) override;

private:
    // Chooses the extra with the button id for free: gold unchanged, cost shown as 0.
    void chooseFree(int id);
    // Hides the preparation screen's explanation panel, which lies under the dialogue.
    void hideExplanation();

    plat::RefPtr<PrepareLayer> prepareLayer;
};
