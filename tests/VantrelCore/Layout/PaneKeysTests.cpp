/*
 * Tests how LayoutPlanner turns face samples and layout decisions into crop keyframes for each
 * pane. contentCrop gives the fallback framing. followKeys makes keys that follow one track inside
 * a content map. glideKeys eases from a previous crop to the new one unless a cut comes first.
 * makeSegment combines these for each layout into panes with destinations and a speaker. The
 * helpers build synthetic frames 0.1 s apart from fixtures and give every frame the same decision,
 * so the expected numbers can be traced from face position, face height, share and the 16:9 source
 * shape.
 */
#include "LayoutFixtures.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::layouttest;

namespace {
// Width over height of the 1920×1080 source. Crop widths are fractions of the frame, so a pane
// shape p needs a crop with w = p·h / wide.
constexpr double wide = 1920.0 / 1080.0;

// Frames every 0.1 s from `from` showing the faces `at(t)` makes.
template <typename At>
std::vector<Frame> framesOver(double from, int count, At at) {
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i) {
        // Times are built from the index rather than accumulated, so frame i sits at from + 0.1·i
        // without summed rounding drift.
        const double t = ms(from + i * 0.1);
        frames.push_back(frameOf(t, at(t)));
    }
    return frames;
}

std::vector<Frame> still(const FaceSample& f, int count = 10, double from = 0) {
    // The same face in every frame gives followKeys a camera with nothing to follow, which should
    // yield only a first and a last key.
    return framesOver(from, count, [&](double) { return std::vector<FaceSample>{f}; });
}

// Two screen panels side by side: columns 0–77 and 82–159 lit.
ContentMap twoPanels() {
    ContentMap map;
    map.span = {0, 100};
    // Cells start unlit; the loop then lights every row outside columns 78–81, leaving a
    // four-column dark gap between the panels.
    map.cells.assign(ContentMap::cellCount, 0);
    for (int r = 0; r < ContentMap::height; ++r)
        for (int c = 0; c < ContentMap::width; ++c)
            if (c < 78 || c >= 82) map.cells[size_t(r * ContentMap::width + c)] = 255;
    return map;
}

void expectRect(const NormRect& actual, const NormRect& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
    EXPECT_NEAR(actual.h, expected.h, tolerance);
}

LayoutSegment segmentOf(LayoutMode layout, std::vector<int> tracks, const std::vector<Frame>& frames, Aspect aspect,
                        const ContentMap* map = nullptr) {
    // Each frame gets an identical decision with speaker "S1". That is the speaker the screenshare
    // case later expects to see reported.
    const std::vector<Decision> decisions(frames.size(), Decision{layout, std::move(tracks), "S1"});
    // The end is the last frame plus 0.1 s, so the final frame covers a full sample interval like
    // the others.
    return LayoutPlanner{}.makeSegment(decisions, frames, aspect, frames.front().t, frames.back().t + 0.1, wide, map,
                                       std::nullopt);
}
} // namespace

TEST(PaneKeys, ContentCropIsTheLargestPaneShapeInTheContentBox) {
    // A 9:16 pane over a 16:9 frame is 0.5625 / wide = 0.31640625 wide at full height, centred at
    // x = (1 − 0.31640625) / 2 = 0.341796875.
    expectRect(LayoutPlanner::contentCrop(nullptr, ratio(Aspect::vertical), wide), {0.341796875, 0, 0.31640625, 1});
    expectRect(LayoutPlanner::contentCrop(nullptr, ratio(Aspect::landscape), wide), {0, 0, 1, 1});
    // A very wide pane over the whole frame: full width, shorter, centred.
    expectRect(LayoutPlanner::contentCrop(nullptr, 2 * wide, wide), {0, 0.25, 1, 0.5});
    // The content box of a map: its lit columns and rows.
    ContentMap map = twoPanels();
    // Darkening rows 0–8 leaves rows 9–89 lit. The box then starts at 9/90 = 0.1 and is 81/90
    // high, while the two panels still span the full width.
    for (int c = 0; c < ContentMap::width; ++c)
        for (int r = 0; r < 9; ++r) map.cells[size_t(r * ContentMap::width + c)] = 0;
    // The vertical crop fills the box height, and its width follows from the 9:16 pane shape,
    // centred on x = 0.5.
    const double h = 81.0 / 90;
    expectRect(LayoutPlanner::contentCrop(&map, ratio(Aspect::vertical), wide),
               {0.5 - 0.5625 * h / wide / 2, 0.1, 0.5625 * h / wide, h});
}

TEST(PaneKeys, AFollowedFaceTakesItsShareOfTheCrop) {
    const LayoutPlanner planner;
    // The crop height is face height / share, with floors and a ceiling. 0.05 / 0.22 ≈ 0.227 rises
    // to 0.38. The small-face case gives 0.03 / 0.45 ≈ 0.067, which rises to 0.12. 0.5 / 0.22 > 1
    // is capped at the full frame height.
    struct Case {
        const char* name;
        double faceHeight;
        bool small;
        double share;
        double cropHeight;
    } cases[] = {
        {"face 0.2 high", 0.2, false, 0.22, 0.2 / 0.22},
        {"face 0.05 high: the smallest crop", 0.05, false, 0.22, 0.38},
        {"webcam 0.03 high in the gameplay pane", 0.03, true, 0.45, 0.12},
        {"face 0.5 high: the whole height", 0.5, false, 0.22, 1},
    };
    for (const Case& c : cases) {
        const auto keys = planner.followKeys(1, still(face(0.5, 0.4, c.faceHeight, 1)), nullptr, c.small,
                                             ratio(Aspect::vertical), c.share, wide);
        ASSERT_EQ(keys.size(), 2u) << c.name; // a still camera: first and last frame
        EXPECT_EQ(keys[1].t, 0.9);
        // Key 0 holds the full framing. Key 1 only repeats it at the last frame, 0.9 s.
        EXPECT_NEAR(keys[0].crop.h, c.cropHeight, 1e-9) << c.name;
        EXPECT_NEAR(keys[0].crop.w, 0.5625 * c.cropHeight / wide, 1e-9) << c.name;
        EXPECT_EQ(keys[0].crop, keys[1].crop);
    }
    // Headroom: the face centre sits a tenth of the crop above the crop's centre line.
    const auto keys = planner.followKeys(1, still(face(0.5, 0.4, 0.2, 1)), nullptr, false, 0.5625, 0.22, wide);
    // With crop height 0.2 / 0.22 ≈ 0.909, the crop's centre sits 0.0909 below the face centre at
    // y = 0.4.
    EXPECT_NEAR(keys[0].crop.midY() - 0.4, 0.2 / 0.22 * 0.1, 1e-9);
    EXPECT_NEAR(keys[0].crop.midX(), 0.5, 1e-9);
    // At the frame's edge the crop stays inside it.
    const auto edge = planner.followKeys(1, still(face(0.05, 0.1, 0.2, 1)), nullptr, false, 0.5625, 0.22, wide);
    // A face at (0.05, 0.1) would put the crop's corner outside the frame, so the crop is clamped
    // to x = 0 and y = 0.
    EXPECT_EQ(edge[0].crop.x, 0);
    EXPECT_EQ(edge[0].crop.y, 0);
}

TEST(PaneKeys, TheCameraHoldsStillWhileTheFaceOnlyJitters) {
    const LayoutPlanner planner;
    // The crop is 0.2877 wide: 2 % of it is 0.0058.
    const auto jitter = [&](double amplitude) {
        return planner.followKeys(1, framesOver(0, 20, [&](double t) {
                                      // The rounded index picks the sign, so the face swings
                                      // between 0.495 and 0.505 on alternate frames.
                                      const double side = int(std::round(t * 10)) % 2 ? amplitude : -amplitude;
                                      return std::vector<FaceSample>{face(0.5 + side, 0.4, 0.2, 1)};
                                  }),
                                  nullptr, false, 0.5625, 0.22, wide);
    };
    // A total swing of 0.01 leaves the camera still: only the first and last keys are made.
    EXPECT_EQ(jitter(0.005).size(), 2u);
    // A face that walks away is followed.
    const auto walk = planner.followKeys(1, framesOver(0, 20, [](double t) {
                                             // The face moves 0.02 per frame, from 0.3 to 0.68
                                             // over 20 frames. The crop must then move too, with
                                             // keys whose x strictly increases.
                                             return std::vector<FaceSample>{face(0.3 + t * 0.2, 0.4, 0.2, 1)};
                                         }),
                                         nullptr, false, 0.5625, 0.22, wide);
    EXPECT_GT(walk.size(), 5u);
    for (size_t i = 1; i < walk.size(); ++i) EXPECT_GT(walk[i].crop.x, walk[i - 1].crop.x);
}

TEST(PaneKeys, MissingBoxesTakeTheNearestEarlierBox) {
    const LayoutPlanner planner;
    const auto at = [](double x) { return std::vector<FaceSample>{face(x, 0.4, 0.2, 1)}; };
    const double xs[] = {0.3, 0.3, 0.3, 0.32, 0.34, 0.36, 0.5, 0.5, 0.5, 0.6, 0.7, 0.75, 0.8, 0.8};
    std::vector<Frame> full, gappy;
    for (int i = 0; i < 14; ++i) {
        // The reference track fills each gap with a nearby box. The first three frames take xs[3],
        // the first box seen. Frames 6–8 take xs[5], the last box before that gap.
        full.push_back(frameOf(i * 0.1, at(i < 3 ? xs[3] : (i >= 6 && i <= 8) ? xs[5] : xs[i])));
        // Missing in the first three frames and in frames 6–8; another face stands in.
        const bool missing = i < 3 || (i >= 6 && i <= 8);
        gappy.push_back(frameOf(i * 0.1, missing ? std::vector<FaceSample>{face(0.9, 0.4, 0.2, 2)} : at(xs[i])));
    }
    // Equal keys show that track 2's face is ignored when track 1 is followed, and that gaps are
    // filled exactly as in the reference.
    EXPECT_EQ(planner.followKeys(1, gappy, nullptr, false, 0.5625, 0.22, wide),
              planner.followKeys(1, full, nullptr, false, 0.5625, 0.22, wide));
    // A track never seen: the content crop, once.
    const auto none = planner.followKeys(7, gappy, nullptr, false, 0.5625, 0.22, wide);
    // A track absent from every frame gets a single key at the first frame's time, framing the
    // content crop.
    ASSERT_EQ(none.size(), 1u);
    expectRect(none[0].crop, LayoutPlanner::contentCrop(nullptr, 0.5625, wide));
    EXPECT_EQ(none[0].t, 0);
}

TEST(PaneKeys, TheCropNeverLeavesTheFacesPanel) {
    const ContentMap map = twoPanels();
    const double left = 82.0 / 160, width = 78.0 / 160;
    // A split pane in landscape output wants a crop twice as wide as high:
    // the panel is narrower, so the crop is narrower and shorter.
    const double paneAR = 2 * wide;
    const auto keys = LayoutPlanner{}.followKeys(1, framesOver(0, 20, [](double t) {
                                                     return std::vector<FaceSample>{face(0.75 - t * 0.2, 0.4, 0.2, 1)};
                                                 }),
                                                 &map, false, paneAR, 0.3, wide);
    // The face drifts from x = 0.75 left past the gap, yet every key must stay within the right
    // panel's columns 82–159.
    for (const CropKey& key : keys) {
        EXPECT_GE(key.crop.x, left - 1e-12);
        EXPECT_LE(key.crop.x + key.crop.w, left + width + 1e-12);
        EXPECT_NEAR(key.crop.w, width, 1e-12);
        EXPECT_NEAR(key.crop.w * wide / key.crop.h, paneAR, 1e-9);
    }
}

TEST(PaneKeys, AFramingChangeGlidesUnlessItIsACut) {
    const LayoutPlanner planner;
    // The target crop differs from `from` only in x, by 0.4, which makes the halfway and ease-in
    // checks below simple to read.
    const NormRect from{0.1, 0.1, 0.3, 0.5}, to{0.5, 0.1, 0.3, 0.5};
    struct Case {
        const char* name;
        NormRect prev;
        double length;
        size_t glideKeys; // keys made by the glide, 0 for none
    } cases[] = {
        {"0.4 s", from, 1, 13},
        {"0.06 s", from, 0.06, 3},
        {"0.05 s", from, 0.05, 0},
        {"already there", to, 1, 0},
        {"same place, other size", {0.5, 0.1, 0.2, 0.4}, 1, 13},
    };
    for (const Case& c : cases) {
        // The second input key sits 0.01 s before the run ends. It survives the glide only when
        // the run is longer than 0.5 s.
        const std::vector<CropKey> keys = {{1, to, false}, {1 + c.length - 0.01, to, false}};
        const auto out = planner.glideKeys(keys, c.prev, 1, 1 + c.length);
        if (c.glideKeys == 0) {
            EXPECT_EQ(out, keys) << c.name;
            continue;
        }
        // A 1 s run yields 13 glide keys from 1.0 to 1.4, plus the kept late key. A 0.06 s run
        // squeezes the glide into 3 keys ending at 1.06. At 0.05 s, or with no change, the input
        // comes back untouched.
        ASSERT_EQ(out.size(), c.glideKeys + (c.length > 0.5 ? 1 : 0)) << c.name;
        EXPECT_EQ(out.front().t, 1);
        expectRect(out.front().crop, c.prev);
        expectRect(out[c.glideKeys - 1].crop, to);
        // The glide lasts at most 0.4 s, or the run length if that is shorter.
        EXPECT_NEAR(out[c.glideKeys - 1].t, 1 + std::min(c.length, 0.4), 1e-12) << c.name;
        for (const CropKey& key : out) EXPECT_FALSE(key.hold);
    }
    // Halfway through the eased move the crop is halfway there.
    const auto eased = planner.glideKeys({{1, to, false}}, from, 1, 3);
    // Key 6 of 13 is the midpoint in time, and the eased x there is 0.1 + 0.4 / 2 = 0.3.
    expectRect(eased[6].crop, {0.3, 0.1, 0.3, 0.5});
    // A linear move would advance 0.4 / 12 ≈ 0.033 per key. The first eased step must be smaller.
    EXPECT_LT(eased[1].crop.x - from.x, (to.x - from.x) / 12); // starts slowly
    // The move ends before a following cut.
    const auto beforeCut = planner.glideKeys({{1, to, false}, {1.25, from, true}}, from, 1, 3);
    // A held key at 1.25 marks a cut, so the glide is shortened to seven keys ending at 1.2. The
    // cut key follows as the eighth.
    ASSERT_EQ(beforeCut.size(), 8u);
    EXPECT_NEAR(beforeCut[6].t, 1.2, 1e-12);
    EXPECT_TRUE(beforeCut[7].hold);
}

TEST(PaneKeys, FillSubRunsGlideOrJumpBetweenFaces) {
    // Track 1 is at x = 0.3 for frames 0–9 and track 2 at x = 0.7 from t = 1.0. The decisions
    // switch tracks at the same frame.
    std::vector<Frame> frames = framesOver(0, 20, [](double t) {
        return t < 0.95 ? std::vector<FaceSample>{face(0.3, 0.4, 0.2, 1)} : std::vector<FaceSample>{face(0.7, 0.4, 0.2, 2)};
    });
    std::vector<Decision> decisions(20, fill({1}, "A"));
    for (size_t i = 10; i < 20; ++i) decisions[i] = fill({2}, "A");
    const LayoutPlanner planner;
    const NormRect carry{0.3, 0.05, 0.2877, 0.9};

    const LayoutSegment glide = planner.makeSegment(decisions, frames, Aspect::vertical, 0, 2, wide, nullptr, std::nullopt);
    ASSERT_EQ(glide.panes.size(), 1u);
    const auto& keys = glide.panes[0].keys;
    // The count is 2 still keys for track 1, 13 glide keys from 1.0 to 1.4, and 1 final key at
    // 1.9.
    ASSERT_EQ(keys.size(), 2u + 13u + 1u);
    EXPECT_EQ(keys[1].t, 0.9);
    // The glide starts at 1.0 from the crop held at 0.9, so keys 1 and 2 share a crop.
    EXPECT_EQ(keys[2].t, 1.0);
    EXPECT_EQ(keys[2].crop, keys[1].crop);
    EXPECT_NEAR(keys[14].t, 1.4, 1e-12);
    EXPECT_NEAR(keys[14].crop.midX(), 0.7, 1e-9);
    EXPECT_EQ(glide.speaker, "A");

    frames[10].cut = true;
    // A cut on frame 10 replaces the glide with a jump. Each sub-run then has two keys, and the
    // first key of the second run is held.
    const LayoutSegment cut = planner.makeSegment(decisions, frames, Aspect::vertical, 0, 2, wide, nullptr, std::nullopt);
    ASSERT_EQ(cut.panes[0].keys.size(), 4u);
    EXPECT_TRUE(cut.panes[0].keys[2].hold);
    EXPECT_EQ(cut.panes[0].keys[2].t, 1.0);

    // A carried crop starts the segment and glides to the face.
    const LayoutSegment carried = planner.makeSegment(std::span(decisions).first(10), std::span(frames).first(10),
                                                      Aspect::vertical, -0.05, 1, wide, nullptr, carry);
    EXPECT_EQ(carried.panes[0].keys.front().t, -0.05);
    EXPECT_EQ(carried.panes[0].keys.front().crop, carry);
    // The segment starts at −0.05 with the carried crop. There are 13 glide keys to the face and
    // one last key at 0.9.
    EXPECT_EQ(carried.panes[0].keys.size(), 13u + 1u);

    // A faceless run keeps the carried crop, or frames the content box.
    const std::vector<Frame> empty = framesOver(0, 5, [](double) { return std::vector<FaceSample>{}; });
    const std::vector<Decision> faceless(5, fill({}));
    // With no face to follow, the carried crop becomes the only key, at the segment start.
    EXPECT_EQ(planner.makeSegment(faceless, empty, Aspect::vertical, 0, 0.5, wide, nullptr, carry).panes[0].keys,
              (std::vector<CropKey>{{0, carry, false}}));
    // Without a carried crop, the faceless run falls back to the 9:16 content crop from the first
    // test.
    expectRect(planner.makeSegment(faceless, empty, Aspect::vertical, 0, 0.5, wide, nullptr, std::nullopt).panes[0].keys[0].crop,
               {0.341796875, 0, 0.31640625, 1});
    // No frames at all: the content box, not a crash.
    const LayoutSegment nothing = planner.makeSegment({}, {}, Aspect::vertical, 3, 4, wide, nullptr, std::nullopt);
    ASSERT_EQ(nothing.panes.size(), 1u);
    EXPECT_EQ(nothing.panes[0].keys.size(), 1u);
    EXPECT_EQ(nothing.span, (TimeSpan{3, 4}));
}

TEST(PaneKeys, PanesOfEachLayout) {
    const FaceSample a = face(0.3, 0.4, 0.2, 1), b = face(0.7, 0.4, 0.2, 2), c = face(0.5, 0.4, 0.2, 3),
                     d = face(0.9, 0.4, 0.2, 4);
    const auto frames = framesOver(0, 10, [&](double) { return std::vector<FaceSample>{a, b, c, d}; });
    const auto dests = [](const LayoutSegment& s) {
        std::vector<NormRect> out;
        for (const Pane& p : s.panes) out.push_back(p.dest);
        return out;
    };
    // Pane shape is the crop's width over height in source pixels, the same measure as the pane
    // destination's shape in the output.
    const auto shapeOf = [](const Pane& p) { return p.keys[0].crop.w * wide / p.keys[0].crop.h; };

    const LayoutSegment split = segmentOf(LayoutMode::split, {1, 2}, frames, Aspect::vertical);
    EXPECT_EQ(dests(split), (std::vector<NormRect>{{0, 0, 1, 0.5}, {0, 0.5, 1, 0.5}}));
    EXPECT_NEAR(split.panes[1].keys[0].crop.midX(), 0.7, 1e-9);
    // Each half of a 9:16 output is 0.5625 / 0.5 = 1.125 wide per unit of height. A split has no
    // single speaker.
    EXPECT_NEAR(shapeOf(split.panes[0]), 2 * 0.5625, 1e-9);
    EXPECT_EQ(split.speaker, std::nullopt);

    // In a square output each third-height pane has shape 1 / (1/3) = 3. In the four layout each
    // quadrant has shape 1.
    const LayoutSegment three = segmentOf(LayoutMode::three, {1, 2, 3}, frames, Aspect::square);
    EXPECT_EQ(dests(three), (std::vector<NormRect>{{0, 0, 1, 1.0 / 3}, {0, 1.0 / 3, 1, 1.0 / 3}, {0, 2.0 / 3, 1, 1.0 / 3}}));
    for (const Pane& p : three.panes) EXPECT_NEAR(shapeOf(p), 3, 1e-9);

    const LayoutSegment four = segmentOf(LayoutMode::four, {1, 2, 3, 4}, frames, Aspect::square);
    EXPECT_EQ(dests(four), (std::vector<NormRect>{{0, 0, 0.5, 0.5}, {0.5, 0, 0.5, 0.5}, {0, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}}));
    EXPECT_NEAR(shapeOf(four.panes[3]), 1, 1e-9);

    const LayoutSegment share = segmentOf(LayoutMode::screenshare, {2}, frames, Aspect::vertical);
    // The top pane is 0.31640625 of the output high, the height a full-width 16:9 frame takes in a
    // 9:16 output. It shows the whole frame fitted. The face pane takes the rest.
    EXPECT_EQ(dests(share), (std::vector<NormRect>{{0, 0, 1, 0.31640625}, {0, 0.31640625, 1, 1 - 0.31640625}}));
    EXPECT_TRUE(share.panes[0].fit);
    EXPECT_EQ(share.panes[0].keys, (std::vector<CropKey>{{0, {0, 0, 1, 1}, false}}));
    EXPECT_FALSE(share.panes[1].fit);
    EXPECT_NEAR(shapeOf(share.panes[1]), 0.5625 / (1 - 0.31640625), 1e-9);
    // The face pane's crop height is 0.2 / (0.22 · 1.2) ≈ 0.758.
    EXPECT_NEAR(share.panes[1].keys[0].crop.h, 0.2 / (0.22 * 1.2), 1e-9);
    EXPECT_EQ(share.speaker, "S1");
    // A webcam-sized face is framed closer.
    const auto webcam = framesOver(0, 10, [](double) { return std::vector<FaceSample>{face(0.9, 0.85, 0.1, 2)}; });
    // A 0.1-high face gives a crop 0.1 / 0.42 ≈ 0.238 high.
    EXPECT_NEAR(segmentOf(LayoutMode::screenshare, {2}, webcam, Aspect::square).panes[1].keys[0].crop.h, 0.1 / 0.42, 1e-9);

    // Landscape output with a face track, and vertical output with no track, both reduce
    // screenshare to one full-output fitted pane.
    const std::vector<std::pair<Aspect, std::vector<int>>> screenOnlyCases = {{Aspect::landscape, {2}}, {Aspect::vertical, {}}};
    for (const auto& [aspect, tracks] : screenOnlyCases) {
        const LayoutSegment screenOnly = segmentOf(LayoutMode::screenshare, tracks, frames, aspect);
        EXPECT_EQ(dests(screenOnly), (std::vector<NormRect>{{0, 0, 1, 1}}));
        EXPECT_TRUE(screenOnly.panes[0].fit);
    }

    // The gameplay pane takes the top 0.62 of the output at full source height. The face pane
    // below follows track 4 near x = 0.9.
    const LayoutSegment game = segmentOf(LayoutMode::gameplay, {4}, frames, Aspect::vertical);
    EXPECT_EQ(dests(game), (std::vector<NormRect>{{0, 0, 1, 0.62}, {0, 0.62, 1, 0.38}}));
    EXPECT_NEAR(shapeOf(game.panes[0]), 0.5625 / 0.62, 1e-9);
    EXPECT_NEAR(game.panes[0].keys[0].crop.h, 1, 1e-12);
    EXPECT_NEAR(game.panes[1].keys[0].crop.midX(), 0.9, 0.2);
    const LayoutSegment gameOnly = segmentOf(LayoutMode::gameplay, {}, frames, Aspect::vertical);
    EXPECT_EQ(dests(gameOnly), (std::vector<NormRect>{{0, 0, 1, 1}}));
    // With no face track the gameplay pane fills the whole output, but its crop keeps the 0.5625 /
    // 0.62 shape.
    EXPECT_NEAR(shapeOf(gameOnly.panes[0]), 0.5625 / 0.62, 1e-9);
}
