/*
 * Keeps the layer's back button and default focus button by reference; either getter gives null
 * while none is set.
 */
#include "ui/VkUILayer.h"

void VkUILayer::setBackButton(VkButton* button) {
    backButton = button;
}

VkButton* VkUILayer::getBackButton() const {
    return backButton.get();
}

void VkUILayer::setDefaultFocus(VkButton* button) {
    defaultFocus = button;
}

VkButton* VkUILayer::getDefaultFocus() const {
    return defaultFocus.get();
}
