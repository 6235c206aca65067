// The slider's values for pointer positions and assistive steps.

#include "Kit.h"
#include "SliderValue.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;

// at maps x over width into the range, rounds to multiples of step counted from zero rather than
// from lower, then clamps. For example, 62.5 of 100 is 0.625, which is 2.5 steps of 0.25; that
// rounds up to 3 steps, giving 0.75. In 1…2 with step 0.3, x 33 gives 1.33, and the nearest
// multiple is 1.2.
TEST(KitSlider, PointerPositionsGiveSteppedClampedValues) {
    struct Case {
        double x, width, lower, upper;
        std::optional<double> step;
        double value;
    };
    const Case cases[] = {
        {-10, 100, 0, 1, std::nullopt, 0},    {0, 100, 0, 1, std::nullopt, 0},
        {100, 100, 0, 1, std::nullopt, 1},    {250, 100, 0, 1, std::nullopt, 1},
        {60, 100, 0, 1, 0.25, 0.5},           {62.5, 100, 0, 1, 0.25, 0.75}, // 2.5 steps round up
        {0, 100, 1, 2, 0.3, 1.0},             // 0.9 is raised to the lower bound
        {100, 100, 1, 2, 0.3, 2.0},           // 2.1 is lowered to the upper bound
        {50, 100, 1, 2, 0.3, 1.5},            {33, 100, 1, 2, 0.3, 1.2},
        {40, 100, 5, 5, std::nullopt, 5},     // an empty range writes lower
        {0.5, 0, 0, 10, std::nullopt, 5},     // a zero width counts as 1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SliderValue::at(c.x, c.width, c.lower, c.upper, c.step), c.value, 1e-9)
            << c.x << " of " << c.width << " in " << c.lower << "…" << c.upper;
}

TEST(KitSlider, FractionIsNotLimitedAndAdjustmentsClampWithoutRounding) {
    EXPECT_DOUBLE_EQ(SliderValue::fraction(-1, 0, 10), -0.1);
    EXPECT_DOUBLE_EQ(SliderValue::fraction(12, 0, 10), 1.2);
    EXPECT_DOUBLE_EQ(SliderValue::fraction(3, 3, 3), 0);
    // Without a step, an adjustment moves a twentieth of the range, which is 5 in 0…100, and still
    // clamps at the bounds.
    EXPECT_DOUBLE_EQ(SliderValue::adjusted(50, 1, 0, 100, std::nullopt), 55);
    EXPECT_DOUBLE_EQ(SliderValue::adjusted(98, 1, 0, 100, std::nullopt), 100);
    // With a step, one adjustment moves exactly one step from the current value without snapping
    // onto the grid: 0.33 becomes 0.58, not 0.5 or 0.75.
    EXPECT_DOUBLE_EQ(SliderValue::adjusted(0.33, 1, 0, 1, 0.25), 0.58);
    EXPECT_DOUBLE_EQ(SliderValue::adjusted(0.1, -1, 0, 1, 0.25), 0);

    Kit kit;
    EXPECT_EQ(kit.sliderValueText(0.24), "0.2"); // "%.1f", C locale
    EXPECT_EQ(kit.sliderValueText(12), "12.0");
    // A NaN step is treated as no step, so 50 of 100 in 0…1 stays 0.5.
    EXPECT_TRUE(std::isnan(std::nan("")) && kit.sliderValueAt(50, 100, 0, 1, std::nan("")) == 0.5);
}

TEST(KitSlider, ProgressIsReadAsWholePercentTruncatedNotClamped) {
    Kit kit;
    EXPECT_EQ(kit.percentLabel(0.42), "42 percent");
    // Truncation, not rounding: 0.999 reads as 99, and NaN reads as 0.
    EXPECT_EQ(kit.percentLabel(0.999), "99 percent");
    EXPECT_EQ(kit.percentLabel(1.2), "120 percent");
    EXPECT_EQ(kit.percentLabel(-0.1), "-10 percent");
    EXPECT_EQ(kit.percentLabel(std::nan("")), "0 percent");
}
