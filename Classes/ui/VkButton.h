#pragma once
// The press-and-release rules of every button. States: 1 normal, 102 pressed, 103 pressing (entered on a
// press), 104 released (entered on release or cancel). A click calls the first listener with the button and
// its user value (the screens pass the button's id number) and then the second listener. Event type 0
// clicks on a release inside the button, 1 on the press, 2 in every frame while held. A move of more than
// 10 units along either axis (a fast stroke) drops the press without a click.
//
// Listener targets are not retained: they are the screens that own the button, like a parent pointer.

#include "ui/VkWidget.h"

#include <cstdint>
#include <functional>

class VkButton : public VkWidget {
public:
    static constexpr int kStateNormal = 1;
    static constexpr int kStatePressed = 102;
    static constexpr int kStatePressing = 103;
    static constexpr int kStateReleased = 104;
    static constexpr int kEventOnRelease = 0;
    static constexpr int kEventOnPress = 1;
    static constexpr int kEventWhileHeld = 2;
    // A move longer than this along either axis is a stroke, not a press.
    static constexpr float kFastStroke = 10;

    using ClickListener = std::function<void(plat::Node* sender, intptr_t userValue)>;
    using PlainListener = std::function<void()>;

    virtual int getEventType() const { return eventType; }
    virtual void setEventType(int value) { eventType = value; }
    // Whether a point in the button's own space lies on it.
    virtual bool containsPoint(const plat::Vec2& point) const = 0;
    // The pressable area in the button's own space, for the keyboard focus; false when it has none now.
    virtual bool getTouchRect(plat::Rect& rect) const = 0;
    // Enabled, not dead, and it and every ancestor up to the root visible: a press could reach it.
    bool isPressable() const;

    // Sets the first listener: operation(sender, userValue) on the target (a member of the target's class or
    // of one of its bases).
    template <class T, class C>
    void registerListener(T* target, void (C::*operation)(plat::Node*, intptr_t), intptr_t userValue) {
        C* object = target;
        registerListener(ClickListener([object, operation](plat::Node* sender, intptr_t value) {
                             (object->*operation)(sender, value);
                         }),
                         userValue);
    }
    // Sets the second listener: operation() on the target.
    template <class T, class C> void registerListener(T* target, void (C::*operation)()) {
        C* object = target;
        registerListener(PlainListener([object, operation] { (object->*operation)(); }));
    }
    void registerListener(ClickListener listener, intptr_t userValue);
    void registerListener(PlainListener listener);
    intptr_t getUserValue() const { return userValue; }

    // The click: nothing when disabled; otherwise the first listener, then the second.
    void activate();

    bool doTouchBegan(plat::Touch* touch, plat::Event* event) override;
    void doTouchMoved(plat::Touch* touch, plat::Event* event) override;
    void doTouchEnded(plat::Touch* touch, plat::Event* event) override;
    void doTouchCancelled(plat::Touch* touch, plat::Event* event) override;
    void update(float dt) override;
    void onEnter() override;

protected:
    VkButton() = default;
    // The touch's current location in the button's own space.
    plat::Vec2 touchPoint(const plat::Touch* touch) const;
    // The button and every ancestor up to the root are visible.
    bool isVisibleUpToRoot() const;

private:
    bool isHeld() const;

    int eventType = kEventOnRelease;
    ClickListener firstListener;
    intptr_t userValue = 0;
    PlainListener secondListener;
};
