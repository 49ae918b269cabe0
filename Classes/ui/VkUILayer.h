#pragma once
// A widget that stands for one screen on the layer stack. Shield event: a touch that reaches the layer and
// is not claimed inside it goes no further down (and is still swallowed). Shield update: the stack's
// dead-layer sweep stops here, so closed layers below stay until this one is gone. Shield visit is stored
// only. The stack does not run its layers' frame update: a screen that needs it (its own doUpdate, its
// buttons' animation, the dead-widget sweep) schedules its update when it enters the scene.

#include "ui/VkWidget.h"

class VkUILayer : public VkWidget {
public:
    static VkUILayer* create() { return plat::makeAutoreleased<VkUILayer>(); }
    // A plain layer with the default flags.
    static VkUILayer* node() { return create(); }

    virtual bool getIsShieldEvent() const { return shieldEvent; }
    virtual void setIsShieldEvent(bool value) { shieldEvent = value; }
    virtual bool getIsShieldUpDate() const { return shieldUpdate; }
    virtual void setIsShieldUpDate(bool value) { shieldUpdate = value; }
    virtual bool getIsShieldVisit() const { return shieldVisit; }
    virtual void setIsShieldVisit(bool value) { shieldVisit = value; }

protected:
    VkUILayer() = default;
    friend struct plat::Creation;

private:
    bool shieldEvent = true;
    bool shieldUpdate = false;
    bool shieldVisit = false;
};
