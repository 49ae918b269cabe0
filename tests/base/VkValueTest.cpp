/*
 * Checks that a value stays between its minimum and maximum as either changes.
 */
#include "base/VkValue.h"

#include <gtest/gtest.h>

namespace {

TEST(VkValue, StaysWithinItsBounds) {
    VkValue value;
    EXPECT_EQ(value.getValue(), 0);
    // This is 2 to the power 31, which a float holds exactly.
    EXPECT_EQ(value.getMaxValue(), 2147483648.0f);
    value.subValue(5);
    EXPECT_EQ(value.getValue(), 0);
    value.setMaxValue(15);
    value.fullValue();
    EXPECT_EQ(value.getValue(), 15);
    value.setValue(1);
    EXPECT_EQ(value.getValue(), 1);
    value.addValue(100);
    EXPECT_EQ(value.getValue(), 15);
}

TEST(VkValue, MaximumChanges) {
    VkValue value;
    value.setMaxValue(20);
    value.setValue(12);
    value.setMaxValue(0);
    EXPECT_EQ(value.getMaxValue(), 20) << "a maximum not above the minimum is ignored";
    value.setMaxValue(8);
    // Lowering the maximum pulls 12 down to 8; raising it again does not bring 12 back.
    EXPECT_EQ(value.getValue(), 8);
    value.setMaxValue(50);
    EXPECT_EQ(value.getValue(), 8);
}

} // namespace
