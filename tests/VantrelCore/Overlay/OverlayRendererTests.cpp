/*
 * Checks the overlay renderer through three queries: layers(t) gives the drawn images with
 * position and alpha at a time, frames(t) gives normalized boxes per overlay kind, and
 * captionImagesDrawn counts caption images actually drawn rather than reused. Each test builds a
 * renderer from the shared base style, caption pages, an optional hook line, timed texts, frame
 * size and split predicate, then samples it at chosen times. The expectations place a layer's y as
 * the distance from the frame's bottom to the image's bottom, which top(H) turns into a top-down
 * edge, while frame rects are normalized from the top.
 */
#include "Overlay/OverlayRenderer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <cmath>

using namespace vantrel;

namespace {

// Frame size used by most tests; W and H feed both the renderer and the expected pixel positions.
constexpr double W = 540, H = 960;

// Bold lower captions, a 3 s bar hook and no logo; tests copy this and change single fields, so
// expectations such as the 0.80 caption centre and the hook's end at 3 s rest on these values.
Style baseStyle() {
    Style style;
    style.captions.enabled = true;
    style.captions.templateKind = CaptionStyle::Template::bold;
    style.captions.font = "Inter Extra Bold";
    style.captions.size = CaptionStyle::Size::l;
    style.captions.textColor = "#FFFFFF";
    style.captions.highlightColor = "#FFD400";
    style.captions.accentColor = "#000000";
    style.captions.position = CaptionStyle::Position::lower;
    style.hook.enabled = true;
    style.hook.templateKind = HookStyle::Template::bar;
    style.hook.duration = 3;
    style.hook.font = "Avenir Next Heavy";
    style.hook.textColor = "#FFFFFF";
    style.hook.backgroundColor = "#E0245E";
    style.logo.enabled = false;
    return style;
}

// Caption word with only its text and times set; the other three fields stay empty or false.
CaptionWord at(const char* text, double start, double end) {
    return {text, start, end, std::nullopt, false, std::nullopt};
}

// Two pages, 1.0–2.0 s with two words and 2.5–3.3 s with one, leaving a 0.5 s gap that the first
// test samples.
std::vector<CaptionPage> twoPages() {
    return {{{at("one", 1.0, 1.3), at("two", 1.3, 1.6)}, 1.0, 2.0}, {{at("three", 2.5, 2.8)}, 2.5, 3.3}};
}

// Lets tests name only what they change; the fifth constructor argument is always left empty here,
// and split is passed through as the layout predicate.
OverlayRenderer renderer(Style style, std::vector<CaptionPage> pages, std::string hook = "",
                         std::vector<OverlayRenderer::TimedText> texts = {}, FrameSize size = {W, H},
                         std::function<bool(double)> split = nullptr) {
    return OverlayRenderer(size, std::move(style), std::move(pages), std::move(hook), {}, std::move(texts),
                           std::move(split));
}

// Returns the first frame of the kind, or nullopt, so tests can assert that an overlay is absent.
std::optional<OverlayFrame> frameOf(const std::vector<OverlayFrame>& frames, OverlayKind kind) {
    for (const auto& frame : frames)
        if (frame.kind == kind) return frame;
    return std::nullopt;
}

// Names round-trip through overlayKindNamed, and the lookup is case-sensitive: "Captions" finds
// nothing.
TEST(OverlayKinds, HaveTheirStoredNames) {
    for (auto kind : {OverlayKind::captions, OverlayKind::hook, OverlayKind::text, OverlayKind::logo})
        EXPECT_EQ(overlayKindNamed(overlayKindName(kind)), kind);
    EXPECT_EQ(overlayKindName(OverlayKind::captions), "captions");
    EXPECT_EQ(overlayKindNamed("Captions"), std::nullopt);
}

TEST(OverlayCaptions, RiseAndFadeInThenLeaveAGapBetweenPages) {
    auto r = renderer(baseStyle(), twoPages());
    // Lower captions centre at 0.80 of the height, 768 px from the top of the 960 px frame.
    const double centre = 0.80 * H;

    // 1 ms before the first word the page is there, 18 px low and transparent.
    auto early = r.layers(0.9995);
    ASSERT_EQ(early.size(), 1u);
    // The height is read back because it depends on the laid-out text; the width spans the whole
    // frame.
    const double h = early[0].image->height;
    EXPECT_EQ(early[0].image->width, int(W));
    EXPECT_DOUBLE_EQ(early[0].alpha, 0);
    // 960 − 768 − h/2 puts the image centre 768 px from the top; the extra −18 starts it 18 px
    // lower.
    EXPECT_NEAR(early[0].y, H - centre - h / 2 - 18, 1e-9);

    // 0.06 s in, alpha and offset are both at half, consistent with a linear 0.12 s entry: 18 × (1
    // − 0.5) = 9 px.
    auto halfway = r.layers(1.06);
    ASSERT_EQ(halfway.size(), 1u);
    EXPECT_NEAR(halfway[0].alpha, 0.5, 1e-9);
    EXPECT_NEAR(halfway[0].y, H - centre - h / 2 - 9, 1e-9);

    auto settled = r.layers(1.5);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_DOUBLE_EQ(settled[0].alpha, 1);
    // Top edge plus half the height gives the centre, back at 768 px once the entry is done.
    EXPECT_NEAR(settled[0].top(H) + h / 2, centre, 1e-9);

    // At the page's end and before the next one: no caption, but the frame reports the nearest page.
    EXPECT_TRUE(r.layers(2.0).empty());
    EXPECT_TRUE(r.layers(2.3).empty());
    // In the gap, frames still report a caption box: full width, centred at the 0.80 share.
    const auto frame = frameOf(r.frames(2.2), OverlayKind::captions);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->visible);
    EXPECT_EQ(frame->rect.x, 0);
    EXPECT_EQ(frame->rect.w, 1);
    EXPECT_NEAR(frame->rect.y + frame->rect.h / 2, 0.80, 1e-9);
}

// With the spoken-word highlight on the bold template, the first word's pop is drawn as four
// different images; repeated times reuse the cache and the next word adds one.
TEST(OverlayCaptions, PopTheSpokenBoldWordInFourCachedSteps) {
    Style style = baseStyle();
    style.captions.highlightSpokenWord = true;
    auto r = renderer(style, twoPages());
    // Each of these four times falls in a different pop step of the first word.
    for (double t : {1.0, 1.06, 1.11, 1.2}) r.layers(t);
    EXPECT_EQ(r.captionImagesDrawn(), 4u);
    // Repeating them, plus 1.25, which falls in the same step as 1.2, draws nothing new.
    for (double t : {1.0, 1.06, 1.11, 1.2, 1.25}) r.layers(t);
    EXPECT_EQ(r.captionImagesDrawn(), 4u);
    r.layers(1.3);  // the next word starts popping
    EXPECT_EQ(r.captionImagesDrawn(), 5u);

    // The karaoke and clean templates don't pop, so all four times share one image.
    for (auto look : {CaptionStyle::Template::karaoke, CaptionStyle::Template::clean}) {
        Style other = baseStyle();
        other.captions.templateKind = look;
        other.captions.highlightSpokenWord = true;
        auto still = renderer(other, twoPages());
        for (double t : {1.0, 1.06, 1.11, 1.2}) still.layers(t);
        EXPECT_EQ(still.captionImagesDrawn(), 1u);
    }
    // Without the spoken-word highlight the bold template also draws a single image.
    style.captions.highlightSpokenWord = false;
    auto plainBold = renderer(style, twoPages());
    for (double t : {1.0, 1.06}) plainBold.layers(t);
    EXPECT_EQ(plainBold.captionImagesDrawn(), 1u);
}

// Each of 97 one-word pages is drawn once; with room for 96, revisiting the newest is a cache hit,
// while revisiting the first, dropped when the 97th was stored, draws it again for 98.
TEST(OverlayCaptions, KeepAtMost96ImagesAndDropTheOldestFirst) {
    std::vector<CaptionPage> pages;
    for (int i = 0; i < 97; ++i) pages.push_back({{at("w", i, i + 0.5)}, double(i), i + 0.9});
    // A 108×192 frame keeps the 97 images small.
    auto r = renderer(baseStyle(), pages, "", {}, {108, 192});
    for (int i = 0; i < 97; ++i) ASSERT_EQ(r.layers(i + 0.5).size(), 1u);
    EXPECT_EQ(r.captionImagesDrawn(), 97u);
    r.layers(96.5);  // still kept
    EXPECT_EQ(r.captionImagesDrawn(), 97u);
    r.layers(0.5);  // the first one stored was dropped
    EXPECT_EQ(r.captionImagesDrawn(), 98u);
}

// Centre share per position with and without split layout; an explicit y overrides the position,
// and in these cases it is held within 0.05–0.95: 0.01 gives 0.05 and 0.99 gives 0.95.
TEST(OverlayCaptions, SitByPositionAndSplitLayout) {
    struct Case {
        CaptionStyle::Position position;
        std::optional<double> y;
        bool split;
        double share;
    } cases[] = {
        {CaptionStyle::Position::lower, {}, false, 0.80}, {CaptionStyle::Position::lower, {}, true, 0.86},
        {CaptionStyle::Position::middle, {}, false, 0.64}, {CaptionStyle::Position::middle, {}, true, 0.50},
        {CaptionStyle::Position::upper, {}, true, 0.24},  {CaptionStyle::Position::middle, 0.01, true, 0.05},
        {CaptionStyle::Position::lower, 0.99, false, 0.95},
    };
    for (const auto& c : cases) {
        Style style = baseStyle();
        style.captions.position = c.position;
        style.captions.y = c.y;
        // The split predicate ignores the time and returns the case's flag; no pages are needed
        // because only captionCentreY(1) is read.
        auto r = renderer(style, {}, "", {}, {W, H}, [&](double) { return c.split; });
        EXPECT_DOUBLE_EQ(r.captionCentreY(1), c.share);
    }
}

TEST(OverlayHook, DropsInFadesOutAndPushesCaptionsBelowItWhileItShows) {
    Style style = baseStyle();
    style.captions.position = CaptionStyle::Position::upper;
    style.captions.y = 0.14;  // right where the hook sits
    std::vector<CaptionPage> pages{{{at("under", 0.0, 0.4)}, 0.0, 10}};
    auto r = renderer(style, pages, "A hook line");

    // Captions come first and the hook second, the order the rest of the test indexes by.
    auto first = r.layers(0);
    ASSERT_EQ(first.size(), 2u);  // captions, then the hook
    const OverlayLayer& hook = first[1];
    const double hookHeight = hook.image->height;
    // Bottom-up y that puts the hook's top at 11 % of the height; the entry starts 40 px higher
    // with alpha 0 and has settled by 0.25 s.
    const double place = H - H * 0.11 - hookHeight;
    EXPECT_DOUBLE_EQ(hook.alpha, 0);
    EXPECT_NEAR(hook.y, place + 40, 1e-9);
    auto entered = r.layers(0.25);
    EXPECT_NEAR(entered[1].y, place, 1e-9);
    EXPECT_DOUBLE_EQ(entered[1].alpha, 1);
    // Half alpha at 2.9 s with a 3 s duration fits a linear 0.2 s fade-out ending at 3.0.
    EXPECT_NEAR(r.layers(2.9)[1].alpha, 0.5, 1e-6);

    // While the hook shows, the captions sit just below its box; afterwards at their own place.
    const auto hookFrame = frameOf(r.frames(2.99), OverlayKind::hook);
    ASSERT_TRUE(hookFrame);
    // Bottom edge of the hook box in pixels from the top, from its normalized frame.
    const double boxBottom = (hookFrame->rect.y + hookFrame->rect.h) * H;
    const auto during = r.layers(2.99);
    ASSERT_EQ(during.size(), 2u);
    // Captions are pushed to start 1.5 % of the height (14.4 px) below the box, within a pixel.
    EXPECT_NEAR(during[0].top(H), boxBottom + 0.015 * H, 1.0);
    const auto after = r.layers(3.0);
    ASSERT_EQ(after.size(), 1u);  // the hook is gone at its duration
    // Once the hook ends, the captions return to their own 0.14 centre.
    EXPECT_NEAR(after[0].top(H) + after[0].image->height / 2.0, 0.14 * H, 1e-9);

    // The hook's frame is its box, visible whatever the time.
    const auto late = frameOf(r.frames(30), OverlayKind::hook);
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->visible);
    // The box top sits 12 px below the 0.11 line, plus the rounding gap between the box height and
    // its ceiling, and the box is centred across.
    EXPECT_NEAR(late->rect.y * H, H * 0.11 + 12 + (std::ceil(late->rect.h * H) - late->rect.h * H), 1.0);
    EXPECT_NEAR(late->rect.x + late->rect.w / 2, 0.5, 1e-9);
}

// A disabled hook or an empty line gives no hook layer or frame and leaves the captions at 0.14;
// with captions also off, nothing is drawn or reported.
TEST(OverlayHook, IsAbsentWhenDisabledOrEmptyAndCaptionsStayPut) {
    Style style = baseStyle();
    style.captions.y = 0.14;
    std::vector<CaptionPage> pages{{{at("under", 0.0, 0.4)}, 0.0, 10}};
    // Two cases: disabled with a line, and enabled with an empty one.
    for (auto [enabled, line] : {std::pair{false, std::string("Hook")}, std::pair{true, std::string()}}) {
        style.hook.enabled = enabled;
        auto r = renderer(style, pages, line);
        const auto layers = r.layers(1);
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_NEAR(layers[0].top(H) + layers[0].image->height / 2.0, 0.14 * H, 1e-9);
        EXPECT_FALSE(frameOf(r.frames(1), OverlayKind::hook));
    }
    style.captions.enabled = false;
    auto none = renderer(style, pages, "");
    EXPECT_TRUE(none.layers(1).empty());
    EXPECT_TRUE(none.frames(1).empty());
}

TEST(OverlayTexts, FadeAtTheirEdgesAndReportTheirPlacesAtEveryTime) {
    TextOverlay overlay;
    overlay.id = "t1";
    overlay.text = "Hello";
    overlay.x = 0.5;
    overlay.y = 0.3;
    overlay.size = 0.065;
    overlay.textColor = "#FFFFFF";
    overlay.accentColor = "#111111";
    Style style = baseStyle();
    style.captions.enabled = false;
    // One timed text shown from 1 to 3 s; captions are off, so it is the only layer.
    auto r = renderer(style, {}, "", {{overlay, {1, 3}}});

    auto start = r.layers(1);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_DOUBLE_EQ(start[0].alpha, 0);
    // Alpha 0.5 at 1.075 s and 0.2 at 2.97 s match linear 0.15 s fades at both edges: 0.075/0.15
    // and 0.03/0.15.
    EXPECT_NEAR(r.layers(1.075)[0].alpha, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(r.layers(2)[0].alpha, 1);
    EXPECT_NEAR(r.layers(2.97)[0].alpha, 0.2, 1e-9);
    // The end time is exclusive.
    EXPECT_TRUE(r.layers(3).empty());
    const auto& layer = start[0];
    // The image centre sits at the overlay's x and y shares of the frame.
    EXPECT_NEAR(layer.x + layer.image->width / 2.0, 0.5 * W, 1e-9);
    EXPECT_NEAR(layer.top(H) + layer.image->height / 2.0, 0.3 * H, 1e-9);

    // Frames report the text's place before, during and at the end of its span, marked visible
    // only inside it.
    for (double t : {0.5, 2.0, 3.0}) {
        const auto frame = frameOf(r.frames(t), OverlayKind::text);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->id, std::optional<std::string>("t1"));
        EXPECT_EQ(frame->visible, t == 2.0);
        EXPECT_NEAR(frame->rect.y + frame->rect.h / 2, 0.3, 1e-9);
    }
}

TEST(OverlayLogo, IsLoadedOnceAndLeftOutWhenUnreadable) {
    test::TemporaryFolder folder;
    // A 100×50 opaque white logo, written as a PNG.
    cv::Mat logo(50, 100, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    ASSERT_TRUE(cv::imwrite((folder / "logo.png").string(), logo));
    Style style = baseStyle();
    style.captions.enabled = false;
    style.logo.enabled = true;
    style.logo.path = (folder / "logo.png").string();
    style.logo.position = LogoStyle::Position::topLeft;
    style.logo.scale = 0.2;
    style.logo.opacity = 1;
    auto r = renderer(style, {});
    const auto frame = frameOf(r.frames(0), OverlayKind::logo);
    ASSERT_TRUE(frame);
    // Top-left placement: the x margin is 4.5 % of the width, the width equals the 0.2 scale, and
    // the top margin is 24.3 px plus 3 % of the height (28.8 px), 53.1 px in all.
    EXPECT_NEAR(frame->rect.x, 0.045, 1e-9);
    EXPECT_NEAR(frame->rect.w, 0.2, 1e-9);
    EXPECT_NEAR(frame->rect.y * H, 0.045 * W + 0.03 * H, 1e-9);
    // A logo layer remains after the file is deleted, so the image is read once and kept.
    std::filesystem::remove(folder / "logo.png");
    EXPECT_EQ(r.layers(1).size(), 1u);  // kept from the first load

    // An unreadable path drops the logo from both layers and frames without throwing.
    style.logo.path = (folder / "gone.png").string();
    auto missing = renderer(style, {});
    EXPECT_TRUE(missing.layers(0).empty());
    EXPECT_TRUE(missing.frames(0).empty());
}

} // namespace
