/*
 * A menu item that shows one of up to three child nodes, for its normal, selected and disabled
 * state. The create variants lead to one init, which fills the slots through the setters. A change
 * of image, selection or enabled state then runs the same visibility update. Only the normal look
 * is required.
 */
#include "plat/MenuItemImage.h"

#include "plat/Sprite.h"

namespace plat {

namespace {

Node* spriteOrNull(const std::string& path) {
    // An empty path means that this look is not wanted, which differs from an image that was asked
    // for.
    return path.empty() ? nullptr : Sprite::create(path);
}

} // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const Callback& callback) {
    return create(normalImage, selectedImage, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
    Node* normal = spriteOrNull(normalImage);
    // Stops before the other sprites are created, since init would refuse an item without a normal
    // look.
    if (!normal) return nullptr;
    return create(normal, spriteOrNull(selectedImage), spriteOrNull(disabledImage), callback);
}

MenuItemImage* MenuItemImage::create(Node* normalSprite, Node* selectedSprite, const Callback& callback) {
    return create(normalSprite, selectedSprite, nullptr, callback);
}

MenuItemImage* MenuItemImage::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                     const Callback& callback) {
    return makeAutoreleased<MenuItemImage>(normalSprite, selectedSprite, disabledSprite, callback);
}

bool MenuItemImage::init(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    if (!normal || !MenuItem::init(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Takes the slot by reference so that one routine serves all three looks. The old child is removed
// before the slot is overwritten, as the slot is what identifies it; a null image just empties the
// slot.
void MenuItemImage::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // Looks fill the item from its lower-left corner.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
        addChild(image);
    }
    // A newly added look could be visible beside the current one, so the choice is made again.
    updateImagesVisibility();
}

void MenuItemImage::setNormalImage(Node* image) {
    if (!image) return; // an item always keeps a normal look
    replaceImage(normal_, image);
    // The normal look alone sets the item's size; selected or disabled looks of another size do
    // not change it.
    setContentSize(image->getContentSize());
}

void MenuItemImage::setSelectedImage(Node* image) {
    replaceImage(selected_, image);
}

void MenuItemImage::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// A state without its own look falls back to the normal one. The disabled state wins over
// selection: an item both disabled and selected shows the disabled look, or the normal one if
// there is none.
void MenuItemImage::updateImagesVisibility() {
    Node* shown = normal_;
    if (!isEnabled() && disabled_) shown = disabled_;
    if (isEnabled() && isSelected() && selected_) shown = selected_;
    for (Node* look : {normal_, selected_, disabled_}) {
        if (look) look->setVisible(look == shown);
    }
}

} // namespace plat
