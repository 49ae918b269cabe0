/*
 * Shows an integer as a row of sprite nodes, one per decimal digit. The setup call only stores the
 * look and the value; the nodes appear with the first score update, which fits their number to the
 * digit count, sets each picture and then places the row.
 */
#include "ui/VkNumber.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "plat/Log.h"

void VkNumber::initNumber(const std::string& id, float x, float y, float digitSpacing, int layout, int v) {
    resourceId = id;
    direction = layout;
    spacing = digitSpacing;
    setPosition(x, y);
    value = v;
}

void VkNumber::updateScore(int v) {
    if (v < 0) {
        plat::log("VkNumber::updateScore ~~ negative value %d shown as 0", v);
        v = 0;
    }
    value = v;
    size_t count = 1;
    // Counts decimal digits by dividing until one is left: 305, 30, 3 gives 3, and 0 still counts
    // as one digit.
    for (int rest = v; rest > 9; rest /= 10)
        ++count;
    while (digits.size() < count) {
        VkSpriteX* digit = ResourcesManager::getInstance()->getSpriteX(resourceId);
        // Without the digit pictures there is nothing to show; getSpriteX has logged why.
        if (!digit) break;
        digits.emplace_back(digit);
        addChild(digit);
    }
    while (digits.size() > count) {
        removeChild(digits.back().get(), true);
        digits.pop_back();
    }
    int rest = v;
    const size_t shown = digits.size();
    // Peels digits off from the ones up. For 305 growing right, 5 goes to node 2, 0 to node 1 and
    // 3 to node 0; growing left, 5 goes to node 0.
    for (size_t i = 0; i < count; ++i, rest /= 10) {
        // Digit i counts from the ones digit; direction 1 puts the leading digit at node 0.
        const size_t node = direction == kGrowLeft ? i : count - 1 - i;
        if (node >= shown) continue;
        VkSpriteX* digit = digits[node].get();
        digit->setAction(rest % 10);
        digit->setFrame(0);
    }
    for (size_t i = 0; i < shown; ++i) {
        const float x = direction == kGrowLeft ? -float(i) * spacing : float(i) * spacing;
        digits[i]->setPosition(x, 0);
    }
}
