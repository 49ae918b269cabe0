#pragma once
// An information screen of the main menu: a panel with one text and a close button that slides down from
// above the canvas, swallows every touch while it is open, and slides back up when closed. The text's first
// paragraph is the title on the panel's ribbon, beside the close button; the rest is centred on the page.
// The help and about screens differ only in their text and its size.

#include "plat/Label.h"
#include "plat/Ref.h"
#include "ui/VkSpxButton.h"
#include "ui/VkUILayer.h"
#include <cstdint>

#include <string>

class InfoPanelLayer : public VkUILayer {
public:
    void onEnter() override;
    void onExit() override;

    plat::Label* getTitleLabel() const { return title_.get(); }
    plat::Label* getTextLabel() const { return text_.get(); }
    VkSpxButton* getCloseButton() const { return close_.get(); }

protected:
    InfoPanelLayer(std::string textKey, float fontSize);
    // Id 0 closes the screen; other ids do nothing.
    void panelBtnClick(plat::Node* sender, intptr_t userValue);

private:
    void doUpdate(float dt) override;

    std::string textKey_;
    plat::RefPtr<plat::Label> title_;
    plat::RefPtr<plat::Label> text_;
    plat::RefPtr<VkSpxButton> close_;
    float fontSize_;
};
