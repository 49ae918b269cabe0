/*
 * Lets one touch at a time highlight and activate the items placed in a layer. A touch is claimed
 * only if it starts on a usable item; from then on the highlight follows the finger, and lifting
 * it over the highlighted item activates that item. The tracking flag and the selected item carry
 * this state between the touch handlers, and leaving the scene resets both.
 */
#include "plat/Menu.h"

#include "plat/Director.h"
#include "plat/Touch.h"

namespace plat {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return makeAutoreleased<Menu>(items);
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    // Items are placed around the menu's position, which starts at the canvas centre.
    const Size canvas = Director::getInstance().getWinSize();
    setAnchorPoint(Vec2(0, 0));
    setContentSize(Size());
    setPosition(canvas.width / 2, canvas.height / 2);
    int z = 0;
    for (MenuItem* item : items) {
        // Null entries are skipped without using up a z value: {a, null, b} gives a 0 and b 1.
        // Later items lie on top where they overlap.
        if (item) addChild(item, z++);
    }
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kHandlerPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Forgetting the item here keeps later touch events from calling into a child that is gone.
    if (child == selectedItem_) selectedItem_ = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    tracking_ = false;
    Layer::onExit();
}

// A hidden ancestor hides the menu as well, so the whole chain up to the root is checked.
bool Menu::isShownInScene() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    // Item rectangles are relative to the menu, so the touch is converted to the same space first.
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const ChildList& children = getChildren();
    // Last drawn is on top, so it is asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event* event) {
    if (tracking_ || !enabled_ || !isShownInScene()) return false;
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    selectedItem_->selected();
    tracking_ = true;
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event* event) {
    if (!tracking_) return;
    MenuItem* current = itemForTouch(touch);
    if (current == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    // May become null when the finger is between items; tracking goes on, and sliding onto an item
    // selects it again.
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch* touch, Event* event) {
    if (!tracking_) return;
    // The state is reset before the callback runs, so anything it does to the menu finds no touch
    // in progress.
    tracking_ = false;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (!item) return;
    // The finger may have left the item without a move being reported.
    const bool inside = itemForTouch(touch) == item;
    // The callback may take the menu out of the scene.
    RefPtr<Menu> keep(this);
    item->unselected();
    if (inside && enabled_) item->activate();
}

// Ends the tracking like a normal release, but without activating the item.
void Menu::onTouchCancelled(Touch* touch, Event* event) {
    if (!tracking_) return;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

} // namespace plat
