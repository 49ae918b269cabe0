#pragma once
// A non-negative integer shown as a row of digit pictures: SPX nodes of one resource whose actions 0 to 9
// draw the digits. Direction 0 puts the ones digit at the origin and grows to the left; direction 1 puts the
// leading digit at the origin and grows to the right. Digit nodes are made or dropped only when the number
// of digits changes.

#include "engine/spritex/VkSpriteX.h"
#include "plat/Node.h"

#include <string>
#include <vector>

class VkNumber : public plat::Node {
public:
    static constexpr int kGrowLeft = 0;
    static constexpr int kGrowRight = 1;

    static VkNumber* create() { return plat::makeAutoreleased<VkNumber>(); }

    // Stores the resource, direction and spacing, moves to (x, y) and stores the value; draws nothing yet.
    void initNumber(const std::string& resourceId, float x, float y, float spacing, int direction, int value);
    // Shows the value; a negative value shows 0 (with a log line).
    void updateScore(int value);

    int getValue() const { return value; }
    int getDirection() const { return direction; }
    float getSpacing() const { return spacing; }
    const std::string& getResourceId() const { return resourceId; }
    const std::vector<plat::RefPtr<VkSpriteX>>& getDigits() const { return digits; }

protected:
    VkNumber() = default;
    friend struct plat::Creation;

private:
    int direction = kGrowLeft;
    float spacing = 0;
    std::string resourceId;
    std::vector<plat::RefPtr<VkSpriteX>> digits;
    int value = 0;
};
