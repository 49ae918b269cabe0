#pragma once
// A gauge: a background picture with an ActiveSlot fill above it that shows value / maximum of its VkValue.
// initValue jumps the fill to the fraction; updateValue lets it slide there.

#include "plat/Node.h"

#include <memory>
#include <string>

class ActiveSlot;
class VkSpriteX;
class VkValue;

class StaticSlot : public plat::Node {
public:
    static constexpr int kBackgroundZ = 20;
    static constexpr int kFillZ = 100;

    static StaticSlot* create() { return plat::makeAutoreleased<StaticSlot>(); }
    bool init() override;
    ~StaticSlot() override;

    // The kind is the fill's clip mode (ActiveSlot::kClipHorizontal or kClipVertical).
    int getKind() const { return kind; }
    void setKind(int value);

    // Sets maximum and value and puts the fill at value / maximum at once.
    void initValue(float maximum, float value);
    // Sets maximum and value; the fill slides to the new fraction.
    void updateValue(float maximum, float value);
    // Jumps the fill to value / maximum.
    void changeValue();
    // Loads the background (added at z 20) and gives the fill its picture.
    void setRes(const std::string& backgroundName, int backgroundAction, const std::string& fillName,
                int fillAction);

    // value / maximum, between 0 and 1.
    float getFraction() const;
    VkValue* getValue() const { return value.get(); }
    ActiveSlot* getFill() const { return fill.get(); }
    VkSpriteX* getBackground() const { return background.get(); }

    void doUpdate(float dt) override;

protected:
    StaticSlot();
    friend struct plat::Creation;

private:
    void setBoth(float maximum, float v);

    int kind = 1;
    bool maximumWarned = false;
    plat::RefPtr<VkSpriteX> background;
    plat::RefPtr<ActiveSlot> fill;
    std::unique_ptr<VkValue> value;
};
