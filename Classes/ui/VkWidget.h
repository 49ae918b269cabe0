#pragma once
// A node that routes touches through its child widgets. Children filed with addChildWidget are kept in
// ascending z (equal z in the order added); a new touch is offered to the front ones (z >= 0) first, then to
// the widget's own doTouchBegan, then to the ones behind. The child that claims a touch alone receives its
// moves and end; a new touch ends the one still held.

#include "ui/SuperObj.h"

#include <vector>

namespace plat {
class Event;
class Touch;
} // namespace plat

class VkWidget : public SuperObj {
public:
    static VkWidget* create() { return plat::makeAutoreleased<VkWidget>(); }

    virtual bool getIsEnable() const { return enabled; }
    virtual void setIsEnable(bool value) { enabled = value; }
    // Kept for screens that set them; routing does not consult them.
    virtual int getPrivioty() const { return touchPriority; }
    virtual void setPrivioty(int value) { touchPriority = value; }
    virtual bool getIsSwallowsTouches() const { return swallowsTouches; }
    virtual void setIsSwallowsTouches(bool value) { swallowsTouches = value; }

    // The widget's own touch hooks; the defaults do nothing and doTouchBegan answers false.
    virtual bool doTouchBegan(plat::Touch* touch, plat::Event* event) { return false; }
    virtual void doTouchEnded(plat::Touch* touch, plat::Event* event) {}
    virtual void doTouchCancelled(plat::Touch* touch, plat::Event* event) {}
    virtual void doTouchMoved(plat::Touch* touch, plat::Event* event) {}

    // Adds the widget as a node child with z-order z and files it among the child widgets.
    void addChildWidget(VkWidget* widget, int z);
    // The same with the widget's current z-order.
    void addChildWidget(VkWidget* widget);

    // True claims the touch (for this widget or one of its child widgets).
    bool routeTouchBegan(plat::Touch* touch, plat::Event* event);
    void routeTouchMoved(plat::Touch* touch, plat::Event* event);
    void routeTouchEnded(plat::Touch* touch, plat::Event* event);
    void routeTouchCancelled(plat::Touch* touch, plat::Event* event);

    // The node's frame update, then dead children leave the child-widget list.
    void update(float dt) override;

    const std::vector<plat::RefPtr<VkWidget>>& getChildWidgets() const { return childWidgets; }
    VkWidget* getActiveChild() const { return activeChild.get(); }

protected:
    VkWidget() = default;
    friend struct plat::Creation;

private:
    bool enabled = true;
    int touchPriority = 1;
    bool swallowsTouches = true;
    plat::RefPtr<VkWidget> activeChild;
    std::vector<plat::RefPtr<VkWidget>> childWidgets;
};
