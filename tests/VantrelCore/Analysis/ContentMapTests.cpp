/*
 * Checks how grey frames become a ContentMap and what a map reports, then LumaThumb.
 * ContentAccumulator reads one pixel per cell from each added frame, and map() turns the share of
 * frames where that pixel beat 12 into a 0–255 cell value. The later tests build maps directly
 * with mapWhere and read them through isContent, bounds, panel and litExtent.
 */
#include "Analysis/ContentAccumulator.h"
#include "Analysis/LumaThumb.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

using namespace vantrel;

namespace {

// Cells are stored row by row at r × width + c, 255 where lit says so and 0 elsewhere.
ContentMap mapWhere(const std::function<bool(int c, int r)>& lit) {
    ContentMap m{TimeSpan{0, 1}, std::vector<std::uint8_t>(ContentMap::cellCount, 0)};
    for (int r = 0; r < ContentMap::height; ++r)
        for (int c = 0; c < ContentMap::width; ++c)
            m.cells[static_cast<std::size_t>(r * ContentMap::width + c)] = lit(c, r) ? 255 : 0;
    return m;
}

// A tolerance, since expected edges such as 10.0 / 160 are computed fractions.
void expectRect(const NormRect& actual, const NormRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.w, expected.w, 1e-12);
    EXPECT_NEAR(actual.h, expected.h, 1e-12);
}

const NormRect whole{0, 0, 1, 1};

} // namespace

TEST(ContentAccumulator, CountsCellsBrighterThanTwelveAtTheirCentres) {
    ContentAccumulator acc;
    EXPECT_EQ(acc.map({0, 1}).cells, std::vector<std::uint8_t>(ContentMap::cellCount, 0));

    // 320 × 180: cell (c, r) is sampled at pixel (2c + 1, 2r + 1).
    cv::Mat frame(180, 320, CV_8UC1, cv::Scalar(12));
    // 13 is the least value above 12, so only this centre is lit; every other centre holds exactly
    // 12.
    frame.at<std::uint8_t>(1, 3) = 13;  // cell (1, 0)
    frame.at<std::uint8_t>(0, 0) = 255; // not a centre pixel
    acc.add(frame);
    acc.add(cv::Mat());                 // not counted
    EXPECT_EQ(acc.frames(), 1);
    const ContentMap one = acc.map({0, 1});
    EXPECT_EQ(one.cells[1], 255);
    EXPECT_EQ(one.cells[0], 0);

    acc.add(cv::Mat(180, 320, CV_8UC1, cv::Scalar(0)));
    // 255 × 1 / 2 = 127.5 comes out as 127.
    EXPECT_EQ(acc.map({0, 1}).cells[1], 127); // lit in 1 of 2 frames: not lit

    ContentAccumulator five;
    for (int i = 0; i < 5; ++i)
        five.add(cv::Mat(90, 160, CV_8UC1, cv::Scalar(i < 3 ? 200 : 0)));
    // 3 of 5 frames at 200 give 255 × 3 / 5 = 153.
    EXPECT_EQ(five.map({0, 1}).cells[77], 153);
}

// The third argument is a level the cell must exceed: a 255 cell passes at 0 but not at 255.
// Coordinates outside 160 × 90 give false.
TEST(ContentMap, CellTest) {
    const ContentMap m = mapWhere([](int c, int) { return c == 5; });
    EXPECT_TRUE(m.isContent(5, 3, 0));
    EXPECT_FALSE(m.isContent(6, 3, 0));
    EXPECT_FALSE(m.isContent(5, 3, 255));
    EXPECT_FALSE(m.isContent(160, 0, 0));
    EXPECT_FALSE(m.isContent(0, 90, 0));
    EXPECT_FALSE(m.isContent(-1, 0, 0));
    // A map whose cell vector isn't cellCount long answers false and falls back to the whole frame
    // for bounds and panel.
    ContentMap shortMap{TimeSpan{0, 1}, std::vector<std::uint8_t>(100, 255)};
    EXPECT_FALSE(shortMap.isContent(0, 0, 0));
    expectRect(shortMap.bounds(), whole);
    expectRect(shortMap.panel(0.5, 0.5), whole);
}

// In "two windows" the point 0.5 lands in the dark gap at column 80, so its panel is the whole lit
// span 10 to 149. In "one lit row" the other rows have only 23 lit cells, too few for a lit row,
// so bounds shrink to row 45.
TEST(ContentMap, BoundsAndPanels) {
    struct Case {
        const char* name;
        std::function<bool(int, int)> lit;
        NormRect bounds;
        std::vector<std::pair<cv::Point2d, NormRect>> panels;
    };
    const Case cases[] = {
        {"all black", [](int, int) { return false; }, whole, {{{0.3, 0.3}, whole}}},
        {"all lit", [](int, int) { return true; }, whole, {{{0.3, 0.7}, whole}}},
        {"right half", [](int c, int) { return c >= 80; }, {0.5, 0, 0.5, 1},
         {{{0.75, 0.5}, {0.5, 0, 0.5, 1}}, {{0.25, 0.5}, {0.5, 0, 0.5, 1}}}},
        {"two windows", [](int c, int) { return (c >= 10 && c <= 69) || (c >= 90 && c <= 149); },
         {10.0 / 160, 0, 140.0 / 160, 1},
         {{{0.2, 0.5}, {10.0 / 160, 0, 60.0 / 160, 1}},
          {{0.75, 0.5}, {90.0 / 160, 0, 60.0 / 160, 1}},
          {{0.5, 0.5}, {10.0 / 160, 0, 140.0 / 160, 1}}}},
        {"one lit row", [](int c, int r) { return r == 45 || c <= 22; }, {0, 0.5, 23.0 / 160, 1.0 / 90},
         {{{0.1, 0.5}, whole}}},
        {"window with dark rows above and below", [](int c, int r) { return c >= 20 && c < 140 && r >= 10 && r < 80; },
         {20.0 / 160, 10.0 / 90, 120.0 / 160, 70.0 / 90},
         {{{0.5, 0.5}, {20.0 / 160, 10.0 / 90, 120.0 / 160, 70.0 / 90}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ContentMap m = mapWhere(c.lit);
        expectRect(m.bounds(), c.bounds);
        for (const auto& [point, panel] : c.panels)
            expectRect(m.panel(point.x, point.y), panel);
    }
}

TEST(ContentMap, LitLinesNeedFifteenPercent) {
    // 24 of 160 cells make a lit row, 23 don't; 14 of 90 make a lit column, 13 don't.
    // Column 100 and row 50 are lit throughout so that the other direction has a lit line.
    const ContentMap rows =
        mapWhere([](int c, int r) { return c == 100 || (r == 10 && c < 23) || (r == 20 && c < 22); });
    // Every row has column 100 lit, so row 10 holds 23 + 1 = 24 lit cells and counts, while row 20
    // holds 22 + 1 = 23.
    const auto e = rows.litExtent();
    EXPECT_EQ(e.r0, 10);
    EXPECT_EQ(e.r1, 10);
    const ContentMap columns =
        mapWhere([](int c, int r) { return r == 50 || (c == 30 && r < 13) || (c == 40 && r < 12); });
    // Column 30 holds rows 0–12 plus row 50, 14 cells; column 40 only 12 + 1 = 13.
    EXPECT_EQ(columns.litExtent().c0, 30);
    EXPECT_EQ(columns.litExtent().c1, 30);
}

TEST(LumaThumb, MeansOfAFourByFourLattice) {
    const LumaThumb empty{cv::Mat()};
    EXPECT_EQ(empty, LumaThumb{});
    const cv::Mat black(360, 640, CV_8UC1, cv::Scalar(0));
    const cv::Mat white(360, 640, CV_8UC1, cv::Scalar(255));
    EXPECT_EQ(LumaThumb(black).distance(LumaThumb(black)), 0);
    EXPECT_EQ(LumaThumb(black).distance(LumaThumb(white)), 255);

    // A 64 × 36 frame: cell (0, 0) reads pixels x, y in {0, 0, 1, 1}: two rows and columns twice.
    cv::Mat small(36, 64, CV_8UC1, cv::Scalar(0));
    small.at<std::uint8_t>(0, 0) = 160;
    small.at<std::uint8_t>(1, 1) = 16;
    const LumaThumb thumb(small);
    // Each set pixel is read four times among the 16 samples: (640 + 64) / 16 = 44. values[1]
    // reads neither pixel.
    EXPECT_EQ(thumb.values[0], (160 * 4 + 16 * 4) / 16);
    EXPECT_EQ(thumb.values[1], 0);
}
