// The reframe tool: opening boxes, the output shape, committing a box,
// following a subject (with fakes and with the real tracker) and clearing.
#include "Editor/Reframing.h"
#include "Editor/SessionWorkers.h"
#include "SessionFakes.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace vantrel;
using test::SessionRig;

namespace {

// Compares all four fields within 1e-9 and tags each failure with the case name.
void expectRect(const NormRect& actual, const NormRect& expected, const std::string& name = {}) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << name;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << name;
    EXPECT_NEAR(actual.w, expected.w, 1e-9) << name;
    EXPECT_NEAR(actual.h, expected.h, 1e-9) << name;
}

// A plan with a single segment of `mode` over `span`; the default span reaches past every clip
// used here.
LayoutPlan planWith(LayoutMode mode, std::vector<Pane> panes, TimeSpan span = {0, 1000}) {
    LayoutPlan plan;
    plan.segments.push_back({mode, span, std::move(panes), std::nullopt});
    return plan;
}

// A pane filling the whole output that shows one entry cropped to `crop`; the screenshare case
// opens on the pane whose `fit` is set.
Pane paneShowing(NormRect crop, bool fit = false) { return {{0, 0, 1, 1}, {{0, crop, false}}, fit}; }

// `count` tracker points `step` seconds apart from `from`, with x rising by 0.01 from 0.5 and y
// fixed at 0.4; points(10, 40, 0.1) runs 40 … 40.9.
std::vector<CropOverride::Point> points(int count, double from, double step) {
    std::vector<CropOverride::Point> path;
    for (int i = 0; i < count; ++i) path.push_back({from + i * step, 0.5 + 0.01 * i, 0.4});
    return path;
}

// Generous: the tracker runs unoptimised and sanitized, maybe beside other builds.
bool waitFor(const std::function<bool()>& done, int ms = 200000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return done();
}

} // namespace

TEST(Reframing, BoxesTakeTheOutputShape) {
    struct Case {
        const char* name;
        NormRect box;
        std::optional<double> height;
        Aspect aspect;
        double source;
        NormRect expected;
    };
    // Each box keeps its centre and is reshaped to the output ratio on the source. Vertical on
    // 16:9 gives width (9/16)/(16/9) = 0.31640625 at full height, so x = 0.5 − 0.158203125. A
    // given height replaces the box's own (0.3 around y 0.5 gives y 0.35), a height above 1 is
    // held at 1, and a box past the right edge is pushed back to 1 − width.
    const Case cases[] = {
        {"vertical on 16:9", {0.35, 0, 0.3, 1}, {}, Aspect::vertical, 16.0 / 9, {0.341796875, 0, 0.31640625, 1}},
        {"square, low box raised", {0.5, 0.4, 0.1, 0.2}, 0.3, Aspect::square, 16.0 / 9,
         {0.55 - 0.084375, 0.35, 0.16875, 0.3}},
        {"landscape on a portrait source", {0, 0, 1, 1}, {}, Aspect::landscape, 1080.0 / 1920,
         {0, 0.341796875, 1, 0.31640625}},
        {"kept inside on the right", {0.9, 0, 0.3, 1}, {}, Aspect::vertical, 16.0 / 9,
         {1 - 0.31640625, 0, 0.31640625, 1}},
        {"height above 1", {0.3, 0, 0.3, 1}, 1.4, Aspect::portrait, 16.0 / 9, {0.3 + 0.15 - 0.225, 0, 0.45, 1}},
    };
    for (const Case& c : cases) expectRect(Reframing::fitCrop(c.box, c.height, c.aspect, c.source), c.expected, c.name);
    // A zero source height yields the width itself rather than a division by zero.
    EXPECT_DOUBLE_EQ(Reframing::sourceAspect(1920, 0), 1920);
}

TEST(Reframing, OpeningBoxFollowsTheOverrideTheLayoutOrTheDefault) {
    Clip clip = SessionRig::plainClip("c01", 10, 30);
    clip.splits = {15, 20};
    clip.removed = {{15, 20}};
    const double wide = 16.0 / 9;
    {
        // The splits at 15 and 20 make the part at 12 s run from 10 to 15; with no layout and no
        // override the box has the same numbers as the vertical fit of the centred frame.
        const auto open = Reframing::opening(clip, 12, nullptr, wide);
        EXPECT_EQ(open.part, (TimeSpan{10, 15}));
        EXPECT_FALSE(open.screen);
        expectRect(open.crop, {0.341796875, 0, 0.31640625, 1});
    }
    {
        const auto open = Reframing::opening(clip, 17, nullptr, wide);
        EXPECT_EQ(open.part, (TimeSpan{10, 30})) << "inside a deleted part: the whole clip";
    }
    {
        const LayoutPlan plan = planWith(LayoutMode::fill, {paneShowing({0.6, 0, 0.3, 1})});
        // A layout pane's crop is fitted around its centre: 0.6 + 0.15 − 0.158203125 =
        // 0.591796875.
        expectRect(Reframing::opening(clip, 12, &plan, wide).crop, {0.591796875, 0, 0.31640625, 1});
    }
    {
        Clip square = clip;
        square.aspect = Aspect::square;
        square.crops = {{10, 15, {0.5, 0.4, 0.1, 0.2}, {}, false}};
        const LayoutPlan plan = planWith(LayoutMode::fill, {paneShowing({0.6, 0, 0.3, 1})});
        // An override over the playhead wins over the layout pane, and the result equals fitCrop's
        // square case.
        expectRect(Reframing::opening(square, 12, &plan, wide).crop, {0.55 - 0.084375, 0.35, 0.16875, 0.3});
    }
    {
        const LayoutPlan plan =
            planWith(LayoutMode::screenshare, {paneShowing({0, 0, 0.5, 0.5}), paneShowing({0.1, 0.1, 0.8, 0.7}, true)});
        // Screenshare opens on the pane flagged fit, with its crop unchanged, and keeps all panes;
        // with no such pane the box is the whole frame.
        const auto open = Reframing::opening(clip, 12, &plan, wide);
        EXPECT_TRUE(open.screen);
        EXPECT_EQ(open.panes.size(), 2u);
        expectRect(open.crop, {0.1, 0.1, 0.8, 0.7});
        const LayoutPlan unfitted = planWith(LayoutMode::screenshare, {paneShowing({0, 0, 0.5, 0.5})});
        expectRect(Reframing::opening(clip, 12, &unfitted, wide).crop, {0, 0, 1, 1});
    }
    {
        Clip fitted = clip;
        fitted.crops = {{10, 15, {0.2, 0.2, 0.5, 0.5}, {}, true}};
        const LayoutPlan plan = planWith(LayoutMode::fill, {paneShowing({0.6, 0, 0.3, 1})});
        const auto open = Reframing::opening(fitted, 12, &plan, wide);
        // A fit override also opens as a screen, and its crop is not refitted.
        EXPECT_TRUE(open.screen);
        expectRect(open.crop, {0.2, 0.2, 0.5, 0.5}, "unchanged");
    }
}

TEST(Reframing, OverridesAreReplacedByOverlapAndClearedByTheHoldingOne) {
    Clip clip = SessionRig::plainClip("c01", 10, 30);
    const CropOverride first{10, 20, {0, 0, 0.3, 1}, {}, false};
    const CropOverride second{20, 30, {0.5, 0, 0.3, 1}, {}, false};
    const CropOverride across{15, 25, {0.2, 0, 0.3, 1}, {}, false};
    const CropOverride fresh{20, 30, {0.7, 0, 0.3, 1}, {}, false};
    clip.crops = {first, second};
    // Any override overlapping the new span goes, whether it lies inside it (second) or crosses
    // into it (across); first ends at 20, where the span starts, so it stays.
    EXPECT_EQ(Reframing::replacingCrops(clip, {20, 30}, fresh).crops, (std::vector<CropOverride>{first, fresh}));
    clip.crops = {first, across};
    EXPECT_EQ(Reframing::replacingCrops(clip, {20, 30}, fresh).crops, (std::vector<CropOverride>{first, fresh}));

    clip.crops = {first, second};
    // Spans hold from their start up to, but not including, their end, which is also why 29.9
    // counts as reframed and 30 does not.
    EXPECT_EQ(Reframing::clearingCropsAt(clip, 20).crops, (std::vector<CropOverride>{first})) << "held at 20: the second";
    EXPECT_TRUE(Reframing::isReframedAt(clip, 29.9));
    EXPECT_FALSE(Reframing::isReframedAt(clip, 30));
}

TEST(Reframing, FollowedPathsAreThinnedAndLedFromThePartsStart) {
    const TimeSpan part{40, 60};
    // Ten points from the part's start keep indices 0, 3, 6 and 9; an eleventh adds the last point
    // at 41 s, since index 10 is no multiple of 3. No lead point is added, because the path
    // already starts at 40.
    const auto ten = Reframing::followPath(points(10, 40, 0.1), 40, part);
    ASSERT_EQ(ten.size(), 4u);
    EXPECT_EQ((std::vector<double>{ten[0].t, ten[1].t, ten[2].t, ten[3].t}),
              (std::vector<double>{40, 40 + 0.1 * 3, 40 + 0.1 * 6, 40 + 0.1 * 9}));
    const auto eleven = Reframing::followPath(points(11, 40, 0.1), 40, part);
    EXPECT_EQ(eleven.size(), 5u);
    EXPECT_DOUBLE_EQ(eleven.back().t, 41.0);

    // A path starting at 43 gets a lead point at 40 holding the first position, then indices 0 and
    // 3.
    const auto late = Reframing::followPath(points(4, 43, 0.1), 43, part);
    ASSERT_EQ(late.size(), 3u);
    EXPECT_EQ(late[0], (CropOverride::Point{40, 0.5, 0.4}));
    EXPECT_EQ(Reframing::followPath(points(4, 40.04, 0.1), 40.04, part).size(), 2u) << "no lead within 0.05 s";

    // 52.34 − 40 = 12.34 is shown to one decimal; at 59.6, 0.4 s before the part's end, no note is
    // given.
    EXPECT_EQ(Reframing::lostNote(52.34, part, 40), "Lost it at 12.3 s; the crop holds from there.");
    EXPECT_FALSE(Reframing::lostNote(59.6, part, 40));
    // The seed is the box's middle 60% across and 50% down: width 0.5 × 0.6 = 0.3 at x 0.2 + 0.1,
    // and height 0.5 at y 0.25.
    expectRect(Reframing::followSeed({0.2, 0, 0.5, 1}), {0.3, 0.25, 0.3, 0.5});
}

TEST(ReframeSession, ApplyCancelAndBackToAutomatic) {
    SessionRig rig({SessionRig::plainClip("c01", 10, 30)});
    ClipSession& session = rig.open();
    rig.playheadAt(12);
    // Opening pauses the player once, spans the whole clip because it has no splits, and asks the
    // stills source for the source file at the playhead.
    session.startReframing();
    EXPECT_TRUE(session.reframing());
    EXPECT_EQ(rig.player.pauses, 1);
    EXPECT_EQ(session.reframePart(), (TimeSpan{10, 30}));
    ASSERT_EQ(rig.stills.loads.size(), 1u);
    EXPECT_EQ(rig.stills.loads[0], (std::pair<std::filesystem::path, double>{"/episodes/one/source.mp4", 12}));
    // Delivers the still by calling the callback the fake kept.
    rig.stills.pending(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_FALSE(session.reframeStill().isNull());

    session.setReframeCrop({0.1, 0, 0.3, 1});
    session.applyReframe();
    EXPECT_FALSE(session.reframing());
    // The applied box is stored as it was set, over the whole part, with no path and fit off.
    EXPECT_EQ(rig.stored().crops, (std::vector<CropOverride>{{10, 30, {0.1, 0, 0.3, 1}, {}, false}}));
    EXPECT_TRUE(session.isReframedAtPlayhead());
    session.startReframing();
    EXPECT_TRUE(session.reframeStill().isNull()) << "a new opening clears the old still";
    // Reopening fits the stored box about its centre at 0.25, so x = 0.25 − 0.158203125.
    expectRect(session.reframeCrop(), {0.1 + 0.15 - 0.158203125, 0, 0.31640625, 1}, "the override, fitted");
    // It is the stored box, not the fitted one shown, that compares equal here.
    session.setReframeCrop(rig.stored().crops[0].crop);
    session.applyReframe();
    EXPECT_EQ(session.edits(), 1) << "the same box again changes nothing";

    session.startReframing();
    session.setReframeCrop({0.6, 0, 0.3, 1});
    // Cancelling drops the edited box, and the stored override keeps x 0.1.
    session.cancelReframing();
    EXPECT_EQ(rig.stored().crops[0].crop.x, 0.1);

    session.clearReframe();
    EXPECT_TRUE(rig.stored().crops.empty());
    EXPECT_FALSE(session.isReframedAtPlayhead());
    // Clearing is an edit of its own, so undo brings the override back.
    session.undo();
    EXPECT_EQ(rig.stored().crops.size(), 1u);
}

TEST(ReframeSession, LayoutPiecesAnswerForThePlayhead) {
    SessionRig rig({SessionRig::plainClip("c01", 10, 30)});
    ClipSession& session = rig.open();
    // With no layout plan from the player there are no pieces.
    EXPECT_TRUE(session.layoutPieces().empty());
    LayoutPlan plan = planWith(LayoutMode::fill, {}, {10, 20});
    plan.segments.push_back({LayoutMode::split, {20, 30}, {}, std::nullopt});
    rig.player.plan = plan;
    // At 25 s the playhead is inside the split segment from 20 to 30.
    rig.playheadAt(25);
    ASSERT_EQ(session.layoutPieces().size(), 2u);
    EXPECT_EQ(session.layoutPieceAtPlayhead()->segment.layout, LayoutMode::split);
    rig.playheadAt(35);
    EXPECT_EQ(session.layoutPieceAtPlayhead()->span, (TimeSpan{20, 30})) << "the last starting before";
    rig.playheadAt(5);
    EXPECT_EQ(session.layoutPieceAtPlayhead()->span, (TimeSpan{10, 20})) << "else the first";
}

TEST(ReframeSession, FollowingWritesThePathAndItsNotes) {
    SessionRig rig({SessionRig::plainClip("c01", 40, 60)});
    ClipSession& session = rig.open();
    rig.playheadAt(43);
    session.startReframing();
    session.setReframeCrop({0.2, 0, 0.5, 1});
    session.startFollowing();
    ASSERT_EQ(rig.follower.requests.size(), 1u);
    const FollowRequest& request = rig.follower.requests[0];
    // The run covers the playhead to the part's end at fps 10, seeded with the middle of the box.
    EXPECT_EQ(request.span, (TimeSpan{43, 60}));
    expectRect(request.seed, {0.3, 0.25, 0.3, 0.5});
    EXPECT_EQ(request.fps, 10);
    EXPECT_TRUE(session.following());
    EXPECT_EQ(session.reframeNote(), "Following it…");
    session.applyReframe();
    EXPECT_TRUE(rig.stored().crops.empty()) << "no commit while following";

    // Thinning keeps indices 0, 3, … 93, which makes 32 points, and the last point is among them,
    // so only the lead at 40 is added.
    auto path = points(94, 43, 0.1); // last point 52.3
    rig.follower.finish(path);
    EXPECT_FALSE(session.following());
    EXPECT_FALSE(session.reframing());
    ASSERT_EQ(rig.stored().crops.size(), 1u);
    const CropOverride crop = rig.stored().crops[0];
    // The override spans the whole part, not just the followed stretch, and keeps the box as set.
    EXPECT_EQ(crop.span(), (TimeSpan{40, 60}));
    EXPECT_EQ(crop.crop, (NormRect{0.2, 0, 0.5, 1}));
    EXPECT_FALSE(crop.fit);
    EXPECT_EQ(crop.path.size(), 1u + 32u) << "a lead point, then 0, 3, … 93";
    EXPECT_EQ(crop.path[0].t, 40);
    // The path ends at 52.3, well before 60, so the note gives 52.3 − 40 = 12.3 s.
    EXPECT_EQ(session.reframeNote(), "Lost it at 12.3 s; the crop holds from there.");
}

TEST(ReframeSession, FollowFailuresKeepTheToolOpen) {
    SessionRig rig({SessionRig::plainClip("c01", 40, 60)});
    ClipSession& session = rig.open();
    session.startReframing();
    session.startFollowing();
    // A tracker error is shown with a prefix, and an empty path gets advice instead; in both cases
    // the tool stays open and nothing is written.
    rig.follower.finish(std::string("The video can't be read."));
    EXPECT_EQ(session.reframeNote(), "Following stopped: The video can't be read.");
    EXPECT_TRUE(session.reframing());
    session.startFollowing();
    rig.follower.finish(std::vector<CropOverride::Point>{});
    EXPECT_EQ(session.reframeNote(), "Couldn't follow that. Put the box over something with clear edges.");
    EXPECT_TRUE(session.reframing());
    EXPECT_EQ(rig.documents.writes(), 0);

    // Without project info, startFollowing sends no request.
    rig.documents.infoValue.reset();
    session.startFollowing();
    EXPECT_EQ(rig.follower.requests.size(), 2u) << "no source facts: no run";
}

TEST(ReframeSession, CancelledSupersededAndOrphanedRunsAreDropped) {
    SessionRig rig({SessionRig::plainClip("c01", 40, 60)});
    ClipSession& session = rig.open();
    session.startReframing();
    session.startFollowing();
    // Cancelling the tool also stops the run and tells the follower once; the fake still answers
    // that run afterwards, and the answer has to be ignored.
    session.cancelReframing();
    EXPECT_FALSE(session.following());
    EXPECT_EQ(rig.follower.cancels, 1);
    rig.follower.finish(points(5, 40, 0.1));
    EXPECT_TRUE(rig.stored().crops.empty()) << "a cancelled run writes nothing";

    session.startReframing();
    session.startFollowing();
    // A second start supersedes the first; the fake answers the oldest run first, so the first
    // result arrives while the second is running and is dropped.
    session.startFollowing();
    rig.follower.finish(points(5, 40, 0.1));
    EXPECT_TRUE(session.following()) << "the first run was superseded";
    EXPECT_TRUE(rig.stored().crops.empty());
    // With c01 gone from the plan, the second run's result ends following but saves nothing, so
    // the clip is not written back.
    rig.documents.planValue.clips.clear();
    rig.follower.finish(points(5, 40, 0.1));
    EXPECT_FALSE(session.following());
    EXPECT_TRUE(rig.documents.planValue.clips.empty()) << "no clip resurrected by a late result";
}

TEST(ReframeSession, FollowsAMovingGeneratedSquareWithTheTracker) {
    // shots.mp4: a white square 120 px wide at x = 40 + 120 t, y = 100 on 640 × 360, until 2 s.
    test::TemporaryFolder folder;
    std::filesystem::copy_file(test::media("shots.mp4"), folder / "source.mp4");
    SessionRig rig({SessionRig::plainClip("c01", 0, 1.6)});
    // The real tracker and still decoder read source.mp4 from this folder at 640 × 360.
    rig.documents.folderPath = folder.path();
    rig.documents.infoValue->source.width = 640;
    rig.documents.infoValue->source.height = 360;
    TrackerFollower follower;
    DecodedStills stills;
    ClipSession session(SessionPorts{&rig.documents, &rig.player, &rig.ticks, &follower, &stills, false, {}}, "c01");
    rig.documents.session = &session;

    rig.playheadAt(0.5); // the square spans x 100…220 px
    session.startReframing();
    ASSERT_TRUE(waitFor([&] { return !session.reframeStill().isNull(); }));
    EXPECT_EQ(session.reframeStill().size(), QSize(640, 360));
    // The seed, the box's middle, holds the square with 20 px of black around: x 80…240, y 80…240 px.
    session.setReframeCrop({1.0 / 24, 0, 5.0 / 12, 8.0 / 9});
    session.startFollowing();
    ASSERT_TRUE(waitFor([&] { return !session.following(); }));
    ASSERT_EQ(rig.stored().crops.size(), 1u) << session.reframeNote().value_or("");
    const CropOverride crop = rig.stored().crops[0];
    EXPECT_EQ(crop.span(), (TimeSpan{0, 1.6}));
    const auto& path = crop.path;
    // 0.5 … 1.6 s at 10 steps a second thinned to every third and the last,
    // after a point at the part's start holding the first position.
    ASSERT_GE(path.size(), 5u);
    ASSERT_LE(path.size(), 6u);
    for (size_t i = 1; i < path.size(); ++i) EXPECT_LT(path[i - 1].t, path[i].t);
    EXPECT_EQ(path[0].t, 0);
    // The lead point copies the first followed position.
    EXPECT_EQ(path[0].x, path[1].x);
    EXPECT_NEAR(path[1].t, 0.5, 1e-6);
    EXPECT_NEAR(path[2].t, 0.8, 1e-6);
    EXPECT_GT(path.back().t, 1.45);
    // The box's centre moves right with the square and keeps its height (the
    // tracker's smoothing shortens the path's ends, so less than 120 px a second).
    for (size_t i = 2; i < path.size(); ++i) EXPECT_GT(path[i].x, path[i - 1].x) << i;
    // The centre has to cover at least 40% of 120 px a second, in widths of 640 px, over the
    // followed time.
    EXPECT_GT(path.back().x - path[1].x, 0.4 * 120 * (path.back().t - path[1].t) / 640);
    EXPECT_NEAR(path.back().y, path[1].y, 0.04);
    EXPECT_FALSE(session.reframeNote()) << "followed to the end";
}
