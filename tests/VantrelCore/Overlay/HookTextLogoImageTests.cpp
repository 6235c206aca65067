/*
 * Checks the hook banner, free text overlays and logo placement, each rendered to an Image for a
 * given frame size. hookImage returns the image together with the box it drew, whose y is measured
 * from the image's bottom. textOverlayImage returns just an image. loadLogo reads a file and
 * returns the scaled, faded image with its left and bottom position in the frame, or nothing when
 * the file cannot be read.
 */
#include "ImageChecks.h"
#include "Overlay/HookImage.h"
#include "Overlay/LogoImage.h"
#include "Overlay/TextOverlayImage.h"
#include "TestSupport.h"

#include "TestColors.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <cmath>

using namespace vantrel;
using test::boundsOf;
using test::countShowing;

namespace {

using test::black;
using test::white;
const Color red{1, 0, 0, 1}, green{0, 0.8, 0.2, 1};
constexpr const char* heavy = "Avenir Next Heavy";

TEST(HookImage, SizesItsFontByTheFrameAndCentresItsBox) {
    EXPECT_NEAR(hookFontSize(1080, 1920), 79.92, 1e-9);
    // 1080 × 0.074 = 79.92; landscape scales that by 1080/1920 to 44.955.
    EXPECT_NEAR(hookFontSize(1920, 1080), 44.955, 1e-9);

    for (auto [w, h] : {std::pair{1080.0, 1920.0}, std::pair{1920.0, 1080.0}}) {
        auto hook = hookImage("Why this works", HookLook::bar, heavy, white, red, w, h);
        ASSERT_TRUE(hook);
        const double s = hookFontSize(w, h);
        EXPECT_EQ(hook->image.width, int(w));
        // The box gets 12 px of room above and below it, so its y from the bottom is 12.
        EXPECT_EQ(hook->image.height, int(std::ceil(hook->box.height)) + 24);
        EXPECT_DOUBLE_EQ(hook->box.y, 12);
        EXPECT_NEAR(hook->box.x + hook->box.width / 2, w / 2, 1e-9);
        // The red bar is where the box says (box y counts from the image's bottom).
        const PixelBox bar = boundsOf(hook->image, red);
        EXPECT_NEAR(bar.x, hook->box.x, 2);
        EXPECT_NEAR(bar.w, hook->box.width, 3);
        EXPECT_NEAR(hook->image.height - (bar.y + bar.h), 12, 2);
        // The text sits inside the bar, and the bar casts a soft shadow below itself.
        const PixelBox text = boundsOf(hook->image, white);
        EXPECT_GT(text.x, bar.x + 0.5 * s);
        EXPECT_GT(text.y, bar.y);
        EXPECT_LT(text.y + text.h, bar.y + bar.h);
        // A pixel 3 px under the bar still has some alpha, which is the shadow.
        EXPECT_GT(alphaOf(hook->image.at(int(w / 2), bar.y + bar.h + 3)), 5);
    }
}

TEST(HookImage, WrapsIntoAtMostThreeLines) {
    const std::string line = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
                             "fifteen sixteen seventeen eighteen nineteen twenty";
    const auto lines = hookLines(line, heavy, 1080, 1920);
    ASSERT_EQ(lines.size(), 3u);
    // The third line holds everything left, joined by single spaces.
    EXPECT_NE(lines[2].find("twenty"), std::string::npos);
    // Rejoining the lines gives back the input, so no word is lost or reordered.
    EXPECT_EQ(lines[0] + " " + lines[1] + " " + lines[2], line);
    // Runs of spaces collapse and the ends are trimmed.
    EXPECT_EQ(hookLines("  spaced   out  ", heavy, 1080, 1920), (std::vector<std::string>{"spaced out"}));
}

TEST(HookImage, DrawsABoxWithoutTextForBlanksAndNoBoxForThePlainLook) {
    const double s = hookFontSize(1080, 1920);
    auto blank = hookImage("   ", HookLook::card, heavy, white, red, 1080, 1920);
    ASSERT_TRUE(blank);
    // Blank text still gets a box 0.9 s high and 1.4 s wide.
    EXPECT_NEAR(blank->box.height, 0.9 * s, 1e-9);
    EXPECT_NEAR(blank->box.width, 1.4 * s, 1e-9);
    EXPECT_GT(countShowing(blank->image, red), 1000);
    EXPECT_EQ(countShowing(blank->image, white), 0);

    auto plain = hookImage("Plain hook", HookLook::plain, heavy, white, red, 1080, 1920);
    ASSERT_TRUE(plain);
    EXPECT_EQ(countShowing(plain->image, red), 0);
    EXPECT_GT(plain->box.width, 1.4 * s);  // the box the text would have is still given
    const PixelBox text = boundsOf(plain->image, white), ink = opaqueBounds(plain->image, 10);
    EXPECT_GT(ink.y + ink.h, text.y + text.h);  // its shadow falls below it
}

TEST(HookTop, IsClampedToTheFrame) {
    EXPECT_DOUBLE_EQ(hookTop(std::nullopt), 0.11);
    // The top share is kept within 0.02 to 0.85, and is 0.11 when none is given.
    EXPECT_DOUBLE_EQ(hookTop(0.01), 0.02);
    EXPECT_DOUBLE_EQ(hookTop(0.9), 0.85);
    EXPECT_DOUBLE_EQ(hookTop(0.4), 0.4);
}

TEST(TextOverlayImage, SizesWrapsAndKeepsEmptyLines) {
    EXPECT_NEAR(textOverlayFontSize(0.065, 1080), 70.2, 1e-9);
    // The size is 0.065 × width but never under 10: 0.065 × 100 = 6.5 becomes 10.
    EXPECT_DOUBLE_EQ(textOverlayFontSize(0.065, 100), 10);
    EXPECT_EQ(textOverlayLines("Hello\n\nworld", heavy, 0.065, 1080),
              (std::vector<std::string>{"Hello", "", "world"}));
    // "\r\n" and U+2028 break lines just as "\n" does.
    EXPECT_EQ(textOverlayLines("a\r\nb\u2028c", heavy, 0.065, 1080), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(textOverlayLines("", heavy, 0.065, 1080), (std::vector<std::string>{""}));
    const auto wrapped = textOverlayLines("many words that will not fit on one single line of this canvas", heavy,
                                          0.065, 1080);
    EXPECT_GT(wrapped.size(), 1u);
}

TEST(TextOverlayImage, DrawsBoxPlainAndOutlineLooks) {
    const double g = 70.2;
    auto boxed = textOverlayImage("Box", TextLook::box, 0.065, white, red, 1080, heavy);
    ASSERT_TRUE(boxed);
    // As large as the text plus the box margins, with rounded (transparent) corners.
    const PixelBox text = boundsOf(*boxed, white);
    // Half a font size of box margin on each side: 2 × 0.5 × 70.2 = 70.2 px.
    EXPECT_NEAR(boxed->width - text.w, 2 * 0.5 * g, 0.3 * g);
    EXPECT_EQ(alphaOf(boxed->at(0, 0)), 0);
    EXPECT_TRUE(test::shows(boxed->at(boxed->width / 2, 3), red));

    auto outlined = textOverlayImage("Edge", TextLook::outline, 0.065, white, green, 1080, heavy);
    ASSERT_TRUE(outlined);
    const PixelBox fill = boundsOf(*outlined, white), stroke = boundsOf(*outlined, green);
    // The outline is 22 % of the size wide, half of it outside the fill.
    EXPECT_NEAR(fill.x - stroke.x, 0.11 * g, 3);
    EXPECT_NEAR(stroke.y + stroke.h - (fill.y + fill.h), 0.11 * g, 3);

    auto plain = textOverlayImage("Plain", TextLook::plain, 0.065, white, green, 1080, heavy);
    ASSERT_TRUE(plain);
    EXPECT_EQ(countShowing(*plain, green), 0);
    EXPECT_GT(opaqueBounds(*plain, 10).y + opaqueBounds(*plain, 10).h, boundsOf(*plain, white).y + boundsOf(*plain, white).h);
}

TEST(LogoImage, IsScaledPlacedAndFaded) {
    test::TemporaryFolder folder;
    // OpenCV stores BGRA, so this scalar is opaque red.
    cv::Mat logo(100, 200, CV_8UC4, cv::Scalar(0, 0, 255, 255));  // opaque red, BGRA
    ASSERT_TRUE(cv::imwrite((folder / "logo.png").string(), logo));

    auto placed = loadLogo(folder / "logo.png", LogoCorner::bottomRight, 0.15, 1.0, 1080, 1920);
    ASSERT_TRUE(placed);
    // The width is 0.15 × 1080 = 162, and the 2:1 logo keeps its shape at 81 high.
    EXPECT_EQ(placed->image.width, 162);
    EXPECT_EQ(placed->image.height, 81);
    EXPECT_NEAR(1080 - (placed->left + 162), 48.6, 1e-9);
    // The side margin is 48.6 (0.045 × 1080), and the vertical offset adds 57.6 (0.03 × 1920) to
    // it, measured from the bottom here and from the top for topLeft.
    EXPECT_NEAR(placed->bottom, 48.6 + 57.6, 1e-9);
    // Read back as 0xAARRGGBB, this is opaque red.
    EXPECT_EQ(placed->image.at(80, 40), 0xFFFF0000u);

    auto topLeft = loadLogo(folder / "logo.png", LogoCorner::topLeft, 0.15, 0.5, 1080, 1920);
    ASSERT_TRUE(topLeft);
    EXPECT_NEAR(topLeft->left, 48.6, 1e-9);
    EXPECT_NEAR(1920 - (topLeft->bottom + 81), 106.2, 1e-9);
    EXPECT_NEAR(alphaOf(topLeft->image.at(80, 40)), 128, 1);
    // An opacity of 0.5 halves alpha and, since pixels are premultiplied, red too.
    EXPECT_NEAR(redOf(topLeft->image.at(80, 40)), 128, 1);  // premultiplied
}

TEST(LogoImage, IsAbsentForMissingOrUnreadableFiles) {
    test::TemporaryFolder folder;
    test::writeFile(folder / "not-an-image.png", "plain text");
    for (const auto& path : {folder / "missing.png", folder / "not-an-image.png", folder.path(),
                             std::filesystem::path("/dev/zero"), std::filesystem::path()})
        EXPECT_FALSE(loadLogo(path, LogoCorner::topLeft, 0.15, 1, 1080, 1920)) << path;
}

} // namespace
