#pragma once
// A widget that stands for one screen on the layer stack. Shield event: a touch that reaches the layer and
// is not claimed inside it goes no further down (and is still swallowed). Shield update: the stack's
// dead-layer sweep stops here, so closed layers below stay until this one is gone. Shield visit is stored
// only. The stack does not run its layers' frame update: a screen that needs it (its own doUpdate, its
// buttons' animation, the dead-widget sweep) schedules its update when it enters the scene.
// Keyboard and gamepad: the focus starts on the layer's first button (or the one set as default), and
// "back" (Escape, a gamepad's B) presses its back button, when it has one.

#include "plat/Ref.h"
#include "ui/VkButton.h"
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

    // The button that "back" presses (close, leave, resume); none by default.
    void setBackButton(VkButton* button);
    VkButton* getBackButton() const;
    // The button the keyboard focus starts on; the first button in reading order when none is set.
    void setDefaultFocus(VkButton* button);
    VkButton* getDefaultFocus() const;

protected:
    VkUILayer() = default;
    friend struct plat::Creation;

private:
    bool shieldEvent = true;
    bool shieldUpdate = false;
    bool shieldVisit = false;
    plat::RefPtr<VkButton> backButton;
    plat::RefPtr<VkButton> defaultFocus;
};
