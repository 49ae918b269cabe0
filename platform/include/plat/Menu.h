#pragma once
// Menus: a layer of items that takes single touches. Pressing inside an enabled item selects it (it shows its
// pressed look while the finger stays inside); releasing inside calls the item's callback; releasing outside
// does nothing.

#include "plat/Layer.h"
#include "plat/Node.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace plat {

// The base of menu items: a callback, an enabled flag and a selected state. Anchored at its centre.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(const Callback& callback);
    using Node::init;
    bool init(const Callback& callback);
    bool initWithCallback(const Callback& callback) { return init(callback); }

    void setCallback(const Callback& callback) { callback_ = callback; }
    // Runs the callback when the item is enabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The area that takes touches, in the parent's space.
    virtual Rect rect() const { return getBoundingBox(); }

protected:
    friend struct Creation;
    MenuItem() = default;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class Menu : public Layer {
public:
    // Touches reach menus before ordinary handlers.
    static constexpr int kHandlerPriority = -128;

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    using Layer::init;
    bool init(const std::vector<MenuItem*>& items);
    bool initWithArray(const std::vector<MenuItem*>& items) { return init(items); }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item under the press being tracked, if any.
    MenuItem* getSelectedItem() const { return selectedItem_; }

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    friend struct Creation;
    Menu() = default;

private:
    // The topmost enabled, visible item whose area holds the canvas point.
    MenuItem* itemForTouch(Touch* touch) const;
    bool isShownInScene() const;

    bool enabled_ = true;
    bool tracking_ = false;
    MenuItem* selectedItem_ = nullptr; // a child, so kept alive by the menu
};

} // namespace plat
