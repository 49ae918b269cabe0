#pragma once
// A number kept between a minimum and a maximum: hit points, shot damage, gauge values. Plain data: its one
// holder owns it (as a member or a std::unique_ptr) and lends it out as a plain pointer for the frame; it is
// never shared, so it is not reference counted.

class VkValue {
public:
    VkValue() = default;

    float getValue() const { return value; }
    float getMaxValue() const { return maxValue; }
    float getMinValue() const { return minValue; }
    // Clamps to the maximum first, then to the minimum.
    void setValue(float v);
    void addValue(float d) { setValue(value + d); }
    void subValue(float d) { setValue(value - d); }
    void fullValue() { value = maxValue; }
    // Ignored (with a log line) unless above the minimum; a value above the new maximum is pulled down to it.
    void setMaxValue(float m);

private:
    float value = 0;
    float maxValue = 2147483648.0f;
    float minValue = 0;
};
