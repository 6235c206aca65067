// The clip editor screen over a real episode: it opens with its toolbar,
// stage, handles, rail and the three places for the other views, plays the
// clip, moves the captions by a drag on the stage (seen in the next composed
// frame and stored on release), follows its keys, frames a part by hand, and
// has the engine analyse spans analysis.json lacks.
#include "EditorWindow.h"

#include "EditorScreen/HandleDrag.h"
#include "Playback/LivePlayer.h"
#include "Timeline/ClipTimelineModel.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace vantrel;
using vantrel::test::EditorWindow;
using vantrel::test::qpath;

namespace {

// The newest frame after `serial`, waited for.
QImage nextFrame(LivePlayer& player, quint64 after) {
    quint64 serial = 0;
    QImage frame;
    (void)QTest::qWaitFor(
        [&] {
            frame = player.frame(&serial);
            return !frame.isNull() && serial > after;
        },
        5000);
    return serial > after ? frame : QImage();
}

// The newest frame after `serial` once no newer one has come for 300 ms:
// the frame of the last of several quick changes, not of one on the way.
QImage settledFrame(LivePlayer& player, quint64 after) {
    if (nextFrame(player, after).isNull()) return {};
    quint64 seen = 0;
    QImage frame = player.frame(&seen);
    for (int round = 0; round < 20 && !frame.isNull(); ++round) {
        QTest::qWait(300);
        quint64 now = 0;
        const QImage newer = player.frame(&now);
        if (now == seen) break;
        frame = newer;
        seen = now;
    }
    return frame;
}

// How much each row of two frames differs, summed over the row.
std::vector<double> rowDifferences(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    std::vector<double> rows(std::size_t(x.height()), 0);
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            rows[std::size_t(r)] += std::abs(qGray(p) - qGray(q));
        }
    return rows;
}

double bandSum(const std::vector<double>& rows, double from, double to) {
    double sum = 0;
    const auto n = double(rows.size());
    for (std::size_t r = std::size_t(std::max(0.0, from * n)); r < std::size_t(std::min(n, to * n)); ++r) sum += rows[r];
    return sum;
}

} // namespace

TEST(EditorView, OpensWithItsPartsAndPlaysTheClip) {
    test::EditorEpisode episode;
    EditorWindow window(episode);
    ClipSession& session = *window.stack->session();
    ASSERT_NE(window.stack->player(), nullptr) << window.stack->playerError().toStdString();

    for (const char* name : {"editorToolbar", "transcriptSlot", "editorStage", "previewVideo", "panelSlot", "toolRail",
                             "timelineSlot", "shapePicker", "safeZones", "transcriptColumn", "toolPanel", "clipTimeline"})
        EXPECT_NE(window.shown(name), nullptr) << name;
    EXPECT_EQ(test::shownItems(window.root(), "railButton").size(), 9u);
    EXPECT_EQ(window.shown("clipPosition")->property("text").toString(), "1 of 1");
    EXPECT_EQ(window.shown("titleField")->property("text").toString(), "First clip");
    EXPECT_NE(window.shown("renderNowButton"), nullptr);
    EXPECT_EQ(window.shown("shapePicker")->property("selection").toString(), "9:16");

    // The handles sit over the picture, inside its rectangle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !test::shownItems(window.root(), "overlayHandle").empty(); }, 3000));
    QQuickItem* picture = window.shown("picture");
    const QRectF pictureRect(picture->mapToScene({0, 0}), QSizeF(picture->width(), picture->height()));
    for (QQuickItem* handle : test::shownItems(window.root(), "overlayHandle")) {
        const QPointF centre = handle->mapToScene({handle->width() / 2, handle->height() / 2});
        EXPECT_TRUE(pictureRect.contains(centre)) << centre.x() << "," << centre.y();
    }
    // 9:16 in the stage: the picture's shape.
    EXPECT_NEAR(picture->width() / picture->height(), 9.0 / 16.0, 0.01);

    // Space plays and pauses; the playhead moves while it plays.
    window.root()->forceActiveFocus();
    QTest::keyClick(window.view.get(), Qt::Key_Space);
    EXPECT_TRUE(window.screen->line()->playing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.time() > 0.3; }, 5000)) << session.time();
    QTest::keyClick(window.view.get(), Qt::Key_Space);
    EXPECT_FALSE(window.screen->line()->playing());
    const double stopped = session.time();
    window.settle(200);
    EXPECT_NEAR(session.time(), stopped, 0.05);

    // The picture is drawn: not the stage's own background in its middle.
    const QImage grab = window.view->grabWindow();
    ASSERT_TRUE(grab.save(qpath(test::binFolder() / "editor-screen.png")));
    const QPointF middle = pictureRect.center();
    EXPECT_NE(grab.pixelColor(middle.toPoint()).name(), "#09090b");

    // The rail picks tools; Ctrl+digit too; a click on the picture clears the selection, not the tool.
    window.click(test::shownItems(window.root(), "railButton")[2]);
    EXPECT_EQ(session.toolText(), "hook");
    QTest::keyClick(window.view.get(), Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(session.toolText(), "broll");
    session.setSelection({EditorSelection::Kind::logo});
    window.screen->clickPicture();
    EXPECT_EQ(session.selectionKindText(), "none");
    EXPECT_EQ(session.toolText(), "broll");

    // Ctrl+Right steps a frame, Shift a second; Esc clears the selection.
    window.screen->line()->seek(0.4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(session.time() - 0.4) < 0.02; }, 2000));
    QTest::keyClick(window.view.get(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.time() < 0.02; }, 2000)) << session.time();
    session.setSelection({EditorSelection::Kind::hook});
    QTest::keyClick(window.view.get(), Qt::Key_Escape);
    EXPECT_EQ(session.selectionKindText(), "none");

    // Typing in the title field keeps Space as text and saves on Return, trimmed.
    QQuickItem* title = window.shown("titleField");
    window.click(title);
    QTest::keyClick(window.view.get(), Qt::Key_End);
    for (char c : std::string(" two  ")) QTest::keyClick(window.view.get(), c);
    QTest::keyClick(window.view.get(), Qt::Key_Return);
    EXPECT_FALSE(window.screen->line()->playing());
    EXPECT_EQ(episode.stored().clip("c01")->title, "First clip two");

    // A shape change is an edit: the picture takes the new shape.
    window.screen->pickAspect("1:1");
    EXPECT_EQ(episode.stored().clip("c01")->aspect, Aspect::square);
    window.settle(100);
    EXPECT_NEAR(window.shown("picture")->width() / window.shown("picture")->height(), 1.0, 0.01);
    const int edits = session.edits();
    window.screen->pickAspect("1:1");
    EXPECT_EQ(session.edits(), edits) << "the shape it has already adds no step";
}

TEST(EditorView, DraggingTheCaptionsMovesThemInTheNextFrameAndStoresThem) {
    test::EditorEpisode episode;
    EditorWindow window(episode);
    LivePlayer* player = window.stack->player();
    ASSERT_NE(player, nullptr) << window.stack->playerError().toStdString();
    const int index = window.seekToCaptions();
    ASSERT_GE(index, 0) << "no captions at the tried times";
    const double fromMid = window.screen->overlayFrames()[std::size_t(index)].rect.midY();

    quint64 serial = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player->frame(&serial).isNull(); }, 5000));
    const QImage before = player->frame(&serial);

    // Up by a fifth of the picture: clear of the hook at the top.
    const auto handles = test::shownItems(window.root(), "overlayHandle");
    QQuickItem* handle = nullptr;
    for (QQuickItem* h : handles)
        if (h->property("index").toInt() == index) handle = h;
    ASSERT_NE(handle, nullptr);
    const double lift = window.shown("picture")->height() * 0.2;
    const QPoint start = handle->mapToScene({handle->width() / 2, handle->height() / 2}).toPoint();
    QTest::mousePress(window.view.get(), Qt::LeftButton, {}, start);
    for (int step = 1; step <= 8; ++step) {
        QTest::mouseMove(window.view.get(), start - QPoint(0, int(lift * step / 8)));
        window.settle(20);
    }
    // While moving nothing is saved, and the next composed frame shows the captions higher.
    EXPECT_FALSE(std::filesystem::exists(episode.path / "style.json") && episode.storedStyle().captions.y);
    const QImage during = settledFrame(*player, serial);
    ASSERT_FALSE(during.isNull());
    const auto rows = rowDifferences(before, during);
    const double toMid = fromMid - 0.2;
    const double atNew = bandSum(rows, toMid - 0.04, toMid + 0.04);
    const double between = bandSum(rows, 0.9, 0.98);
    EXPECT_GT(atNew, 50 * before.width()) << "the captions' new place changed";
    EXPECT_GT(bandSum(rows, fromMid - 0.03, fromMid + 0.03), 50 * before.width()) << "their old place cleared";
    EXPECT_LT(between, atNew / 20) << "the picture elsewhere is the same";

    QTest::mouseRelease(window.view.get(), Qt::LeftButton, {}, start - QPoint(0, int(lift)));
    window.settle();
    const auto stored = episode.storedStyle().captions.y;
    ASSERT_TRUE(stored.has_value());
    EXPECT_NEAR(*stored, toMid, 0.02);
    EXPECT_TRUE(window.stack->session()->canUndo());
    EXPECT_EQ(window.stack->session()->selectionKindText(), "captions");
}

TEST(EditorView, TheReframeStageMovesTheBoxAndKeepsNothingUntilDone) {
    test::EditorEpisode episode;
    EditorWindow window(episode);
    ClipSession& session = *window.stack->session();
    session.startReframing();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.shown("reframeStage") != nullptr; }, 2000));
    EXPECT_EQ(window.shown("editorStage"), nullptr);
    EXPECT_EQ(window.shown("reframeTitle")->property("text").toString(), "Frame this part");
    EXPECT_TRUE(window.shown("reframeSubtitle")->property("text").toString().endsWith(
        "Drag the box, or its corner to zoom. Split the clip first to frame only part of it."));
    EXPECT_NE(window.shown("followButton"), nullptr);
    EXPECT_EQ(window.shown("wholeFrameButton"), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.reframeStill().isNull(); }, 5000));
    window.settle();
    ASSERT_TRUE(window.view->grabWindow().save(qpath(test::binFolder() / "editor-reframe.png")));

    // A drag of the box far to the right stops at the edge, its size kept.
    const NormRect before = session.reframeCrop();
    QQuickItem* box = window.shown("reframeBox");
    ASSERT_NE(box, nullptr);
    const QPoint from = box->mapToScene({box->width() / 2, box->height() / 2}).toPoint();
    QTest::mousePress(window.view.get(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 6; ++step) {
        QTest::mouseMove(window.view.get(), from + QPoint(150 * step, 0));
        window.settle(20);
    }
    QTest::mouseRelease(window.view.get(), Qt::LeftButton, {}, from + QPoint(900, 0));
    window.settle();
    EXPECT_NEAR(session.reframeCrop().x + session.reframeCrop().w, 1, 1e-6);
    EXPECT_NEAR(session.reframeCrop().w, before.w, 1e-9);
    EXPECT_TRUE(episode.stored().clip("c01")->crops.empty()) << "nothing kept before Done";

    window.click(window.shown("doneReframeButton"));
    EXPECT_FALSE(session.reframing());
    EXPECT_EQ(episode.stored().clip("c01")->crops.size(), 1u);
    EXPECT_NE(window.shown("editorStage"), nullptr);
}

TEST(EditorView, UncoveredSpansAreAnalysedOneRunEach) {
    test::EditorEpisode episode;
    // analysis.json covers the first second only; the clip runs 0.5–3 s.
    VisualAnalysis analysis;
    analysis.width = 320;
    analysis.height = 180;
    analysis.analysed = {{0, 1}};
    VantrelJSON::write(analysis, episode.path / "analysis.json");
    // The stand-in engine holds its run until the test lets it go (at most 30 s).
    test::writeScenario(episode.path, "analyse",
                        R"(echo "$@" >> "$2/.analysed"; for i in $(seq 300); do [ -e "$2/.go" ] && break; sleep 0.1; done)");
    EditorWindow window(episode);
    EXPECT_TRUE(window.screen->tracking());
    EXPECT_NE(window.shown("trackingNotice"), nullptr);
    std::ofstream(episode.path / ".go").put('\n');
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.screen->tracking(); }, 30000));
    std::ifstream calls(episode.path / ".analysed");
    std::string line;
    std::getline(calls, line);
    EXPECT_EQ(line, "analyse " + episode.path.string() + " --start 0.5 --end 3.0");
    EXPECT_FALSE(std::getline(calls, line)) << "one run";
    window.settle();
    EXPECT_EQ(window.shown("trackingNotice"), nullptr);
    EXPECT_NE(window.stack->player(), nullptr) << "the preview was built again";
}

TEST(EditorView, TheLineRunsFromTheIntroIntoTheClip) {
    test::EditorEpisode episode;
    std::filesystem::copy_file(test::media("video-30.mp4"), episode.path / "intro.mp4");
    Style style;
    style.introOutro.intro = (episode.path / "intro.mp4").string();
    style.introOutro.outro = (episode.path / "gone.mp4").string(); // no file: no outro
    VantrelJSON::write(style, episode.path / "style.json");
    EditorWindow window(episode);
    LinePlayback& line = *window.screen->line();
    ASSERT_NE(line.introPlayer(), nullptr);
    EXPECT_EQ(line.outroPlayer(), nullptr);
    const double intro = line.introLength();
    EXPECT_GT(intro, 1);
    EXPECT_NEAR(line.totalDuration(), intro + 2.5, 0.1);

    // Into the intro: its chip instead of the handles.
    line.seekTotal(0.5);
    window.settle();
    EXPECT_EQ(line.phaseName(), "intro");
    EXPECT_DOUBLE_EQ(line.bumperTime(), 0.5);
    ASSERT_NE(window.shown("bumperChip"), nullptr);
    EXPECT_EQ(window.shown("bumperChip")->property("text").toString(), "Intro");
    EXPECT_TRUE(test::shownItems(window.root(), "overlayHandle").empty());

    // The timeline lays the intro out before the clip, with the playhead in it.
    auto* timeline = window.root()->findChild<ClipTimelineModel*>("clipTimelineModel");
    ASSERT_NE(timeline, nullptr);
    EXPECT_DOUBLE_EQ(timeline->introLength(), intro);
    EXPECT_GT(timeline->introWidth(), 0);
    EXPECT_LT(timeline->playheadX(), timeline->clipX()) << "the playhead stands in the intro";
    EXPECT_EQ(timeline->timeReadout(), playheadLabel(0.5));

    // Played from near its end, the intro hands over to the clip, which plays on.
    line.seekTotal(intro - 0.2);
    line.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return line.phaseName() == "clip"; }, 5000));
    EXPECT_TRUE(line.playing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.stack->session()->time() > 0.2; }, 5000));
    line.pause();
    window.settle();
    EXPECT_EQ(window.shown("bumperChip"), nullptr);

    // Past the line's end: the clip's last moment, as there is no outro.
    line.seekTotal(999);
    EXPECT_EQ(line.phaseName(), "clip");
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(window.stack->session()->time() - 2.5) < 0.05; }, 2000))
        << window.stack->session()->time();
}
