/*
 * Keeps a value within its limits whenever it or its maximum changes.
 */
#include "base/VkValue.h"

#include "plat/Log.h"

void VkValue::setValue(float v) {
    value = v;
    if (value > maxValue) value = maxValue;
    if (value < minValue) value = minValue;
}

void VkValue::setMaxValue(float m) {
    // An equal maximum is refused too, so the range never becomes empty.
    if (m <= minValue) {
        plat::log("VkValue::setMaxValue ~~ maximum %f not above the minimum %f", m, minValue);
        return;
    }
    maxValue = m;
    if (value > maxValue) value = maxValue;
}
