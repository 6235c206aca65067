/*
 * Checks plan segment look-up, how a pane's crop moves between keyframes, the JSON form of a plan,
 * and NormRect::iou. Look-up and crop both accept any time, falling back to the nearest segment or
 * key. Decoding reports the exact path of a missing field.
 */
#include "Model/LayoutPlan.h"
#include "Model/VantrelJSON.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {
LayoutSegment segmentFrom(double start, double end) { return {LayoutMode::fill, {start, end}, {}}; }
} // namespace

TEST(LayoutPlan, SegmentLookUpComparesStartsOnly) {
    EXPECT_EQ(LayoutPlan{}.segment(1), nullptr);
    const LayoutPlan plan{Aspect::vertical, {segmentFrom(0, 4), segmentFrom(4, 9), segmentFrom(9, 12)}};
    struct Case {
        double t;
        double start;
    } cases[] = {{3.99, 0}, {3.99995, 4}, {4, 4}, {100, 9}, {-5, 0}};
    // 3.99995 already maps to the segment that starts at 4, so starts are compared with a small
    // tolerance. Times before the first start or after the last map to the end segments.
    for (const auto& c : cases) EXPECT_EQ(plan.segment(c.t)->span.start, c.start) << c.t;
}

TEST(LayoutPlan, CropGlidesOrJumpsTowardsTheNextKey) {
    EXPECT_EQ(Pane{}.crop(3), (NormRect{0, 0, 1, 1}));
    const NormRect a{0.1, 0, 0.5, 0.5}, b{0.3, 0, 0.5, 0.5}, c{0.9, 0.2, 0.1, 0.1};
    // A single key applies at every time, before and after its own time of 5.
    const Pane one{{}, {{5, a, true}}, false};
    EXPECT_EQ(one.crop(0), a);
    EXPECT_EQ(one.crop(9), a);

    // Halfway between the keys at 0 and 2, x glides from 0.1 towards 0.3 and reaches 0.2.
    Pane glide{{}, {{0, a, false}, {2, b, false}}, false};
    EXPECT_DOUBLE_EQ(glide.crop(1).x, 0.2);
    EXPECT_EQ(glide.crop(-1), a);
    EXPECT_EQ(glide.crop(3), b);
    // Hold on the later key keeps the earlier crop right up to t = 2, so a jump replaces the
    // glide.
    glide.keys[1].hold = true;
    EXPECT_EQ(glide.crop(1.999), a);
    EXPECT_EQ(glide.crop(2), b);

    // Two keys share t = 1. Just before it, the glide aims at b, giving 0.1 + 0.999 × 0.2 =
    // 0.2998. At 1, the later key c wins.
    const Pane twin{{}, {{0, a, false}, {1, b, false}, {1, c, false}, {2, a, false}}, false};
    EXPECT_NEAR(twin.crop(0.999).x, 0.2998, 1e-9);
    EXPECT_EQ(twin.crop(1), c);
}

TEST(LayoutPlan, JsonForm) {
    LayoutPlan plan{Aspect::square, {segmentFrom(0, 4)}};
    plan.segments[0].panes = {{{0, 0, 1, 0.5}, {{0, {0.1, 0.2, 0.3, 0.4}, true}}, true}};
    const std::string text = VantrelJSON::encode(plan);
    // With no speaker the key is left out, and the square aspect is written as "1:1".
    EXPECT_EQ(text.find("speaker"), std::string::npos);
    EXPECT_NE(text.find("\"1:1\""), std::string::npos);
    EXPECT_EQ(VantrelJSON::decode<LayoutPlan>(text), plan);

    LayoutPlan spoken = plan;
    spoken.segments[0].speaker = "S2";
    EXPECT_EQ(VantrelJSON::toJson(spoken)["segments"][0]["speaker"], "S2");
    EXPECT_EQ(VantrelJSON::decode<LayoutPlan>(VantrelJSON::encode(spoken)), spoken);
    EXPECT_NE(spoken, plan);

    LayoutPlan held = plan;
    held.segments[0].panes[0].keys[0].hold = false;
    EXPECT_NE(held, plan);

    Json json = VantrelJSON::toJson(plan);
    json["segments"][0].erase("panes");
    EXPECT_THROW(VantrelJSON::fromJson<LayoutPlan>(json), DocumentError);
    json = VantrelJSON::toJson(plan);
    json["segments"][0]["panes"][0]["keys"][0]["crop"].erase("h");
    try {
        VantrelJSON::fromJson<LayoutPlan>(json);
        FAIL();
    } catch (const DocumentError& error) {
        EXPECT_EQ(error.path(), "$.segments[0].panes[0].keys[0].crop.h");
    }
    // The shifted square overlaps by 0.5 and the union is 1.5. Squares that only touch, or have
    // zero area, give 0.
    EXPECT_DOUBLE_EQ((NormRect{0, 0, 1, 1}).iou({0.5, 0, 1, 1}), 0.5 / 1.5);
    EXPECT_EQ((NormRect{0, 0, 1, 1}).iou({1, 0, 1, 1}), 0);
    EXPECT_EQ((NormRect{0, 0, 0, 0}).iou({0, 0, 0, 0}), 0);
}
