#pragma once
// A menu item shown by pictures: its normal look, a pressed look while selected and, optionally, a look for
// when it is disabled. The looks are nodes (usually sprites) held as its children.

#include "plat/Menu.h"

#include <string>

namespace plat {

class MenuItemImage : public MenuItem {
public:
    // Pictures by content path through the texture cache; null (with the cache's log line) when the normal
    // picture cannot be loaded. An empty or unloadable pressed path shows the normal picture while pressed.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const Callback& callback);
    // Given looks; the normal one is required.
    static MenuItemImage* create(Node* normalSprite, Node* selectedSprite, const Callback& callback);
    static MenuItemImage* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                 const Callback& callback);
    using MenuItem::init;
    bool init(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
        return init(normal, selected, disabled, callback);
    }

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }
    // Replaces a look; the content size follows the normal one.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    friend struct Creation;
    MenuItemImage() = default;

private:
    void replaceImage(Node*& slot, Node* image);
    // Shows the one look that fits the state.
    void updateImagesVisibility();

    Node* normal_ = nullptr; // children of the item
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

} // namespace plat
