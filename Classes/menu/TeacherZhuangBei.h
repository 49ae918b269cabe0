#pragma once
// The first stage-select tutorial: the preparation screen shows underneath (not on a layer stack, so its
// buttons take no touches) and the player is led to its start button.

#include "menu/XinShouYinDaoLayer.h"

class PrepareLayer;
class VkUILayerManager;

class TeacherZhuangBei : public XinShouYinDaoLayer {
public:
    static TeacherZhuangBei* create() { return plat::makeAutoreleased<TeacherZhuangBei>(); }

    PrepareLayer* getPrepareLayer() const { return prepareLayer.get(); }

protected:
    TeacherZhuangBei();
    // Both out of line: the references it keeps are to classes only declared here.
    ~TeacherZhuangBei() override;
    friend struct plat::Creation;
    bool init() override;
    void initTeacherData() override;
    void createBackdrop(int stepNumber) override;

private:
    plat::RefPtr<VkUILayerManager> layerManager;
    plat::RefPtr<PrepareLayer> prepareLayer;
};
