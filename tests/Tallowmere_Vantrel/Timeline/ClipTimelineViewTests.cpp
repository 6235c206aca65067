// The clip timeline running over a real episode: it shows every row, a drag
// of a clip edge trims the clip to a word boundary in clips.json, a drag of a
// text block moves the overlay, and the toolbar zooms.
#include "../Editor/EditorEpisode.h"
#include "../ShownItems.h"

#include "Playback/VideoFrame.h"
#include "Timeline/ClipTimelineModel.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The test episode's clip with a text overlay and a B-roll insert.
struct TimelineEpisode : test::EditorEpisode {
    // Rewrites the stored plan before the episode is opened: the first clip gets text overlay t1
    // from 1.0 s to 1.6 s and a picture-in-picture B-roll insert b1 from 2.0 s to 2.5 s, so the
    // timeline has a text block and a B-roll row to show.
    TimelineEpisode() {
        ClipPlan plan = stored();
        Clip& clip = plan.clips.front();
        TextOverlay text;
        text.id = "t1";
        text.text = "<i>Look</i> here";
        text.start = 1.0;
        text.end = 1.6;
        text.x = 0.5;
        text.y = 0.3;
        text.size = 0.1;
        clip.texts = {text};
        BRoll insert;
        insert.id = "b1";
        insert.start = 2.0;
        insert.end = 2.5;
        insert.mode = BRoll::Mode::pip;
        clip.broll = {insert};
        VantrelJSON::write(plan, path / "clips.json");
    }
};

// Hosts ClipTimeline.qml in its own engine and view, wired to the test's session, controller, app
// model, player and editor stack, and exposes the view's ClipTimelineModel so tests can check it.
struct TimelineWindow {
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;
    // Found by object name once the QML has loaded; it stays null if no such child exists, and the
    // constructor records that as a failure.
    ClipTimelineModel* model = nullptr;

    explicit TimelineWindow(ClipEditorStack& stack, EpisodeController& controller, AppModel& app) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1100, 260);
        // The QML root reads these as initial properties, so they must be set before setSource
        // creates it.
        view->setInitialProperties({{"session", QVariant::fromValue<QObject*>(stack.session())},
                                    {"controller", QVariant::fromValue<QObject*>(&controller)},
                                    {"appModel", QVariant::fromValue<QObject*>(&app)},
                                    {"player", QVariant::fromValue<QObject*>(stack.player())},
                                    {"stack", QVariant::fromValue<QObject*>(&stack)}});
        view->setSource(QUrl(QStringLiteral("qrc:/Vantrel/qml/timeline/ClipTimeline.qml")));
        // On a load failure, the first QML error is printed beside the status mismatch.
        EXPECT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        model = view->rootObject()->findChild<ClipTimelineModel*>("clipTimelineModel");
        EXPECT_NE(model, nullptr);
        // Lets the first layout and bindings run before any test looks at items.
        settle();
    }
    ~TimelineWindow() {
        // The view is destroyed first; the destructor then blocks until VideoFrame's pending loads
        // finish, before the engine and the episode go away.
        view.reset();
        VideoFrame::waitForLoads();
    }
    QQuickItem* root() const { return view->rootObject(); }
    // Returns the first shown item with that name, or null when none is shown.
    QQuickItem* item(const QString& name) const {
        const auto items = test::shownItems(root(), name);
        return items.empty() ? nullptr : items.front();
    }
    void settle() {
        // Pending events are handled first, then a 60 ms wait lets timers and animations catch up.
        QCoreApplication::processEvents();
        QTest::qWait(60);
    }
    QPoint centre(QQuickItem* item) const {
        return item->mapToScene({item->width() / 2, item->height() / 2}).toPoint();
    }
    // Presses at `from`, moves in steps by dx, and optionally releases.
    void drag(QPoint from, int dx, bool release = true) {
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        const int steps = 5;
        // Integer division splits dx into five moves whose last lands exactly on from + dx; for
        // example, dx = -13 moves through -2, -5, -7, -10 and -13.
        for (int i = 1; i <= steps; ++i) QTest::mouseMove(view.get(), from + QPoint(dx * i / steps, 0));
        // Without the release the drag stays held, so a test can inspect the live state and send
        // its own release later.
        if (release) QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from + QPoint(dx, 0));
        settle();
    }
    void grab(const char* name) const {
        // Saves a screenshot to the binary folder and records a fatal failure if the image cannot
        // be written.
        ASSERT_TRUE(view->grabWindow().save(QString::fromStdString((test::binFolder() / name).string())));
    }
};

TEST(ClipTimelineView, ShowsEveryRowOfTheOpenClip) {
    TimelineEpisode episode;
    auto stack = episode.open();
    ASSERT_NE(stack->player(), nullptr) << stack->playerError().toStdString();
    TimelineWindow window(*stack, episode.controller(), *episode.model);
    // The test waits up to 5 s for the model's outlines before it looks for any item.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.model->outlines()->count() > 0; }, 5000));

    EXPECT_NE(window.item("ruler"), nullptr);
    EXPECT_NE(window.item("filmstrip"), nullptr);
    EXPECT_NE(window.item("startHandle"), nullptr);
    EXPECT_NE(window.item("endHandle"), nullptr);
    EXPECT_NE(window.item("partOutline0"), nullptr);
    EXPECT_NE(window.item("hookBlock"), nullptr);
    EXPECT_NE(window.item("textBlock_t1"), nullptr);
    EXPECT_NE(window.item("startZone"), nullptr) << "the clip starts 0.5 s into the source";
    EXPECT_NE(window.item("endZone"), nullptr) << "and ends 1 s before its end";
    // One B-roll row, for the single insert b1 written by the fixture.
    EXPECT_EQ(window.model->broll()->count(), 1);
    EXPECT_EQ(window.model->broll()->rows()[0].text, "Finding footage · Corner");
    EXPECT_GT(window.model->layoutPieces()->count(), 0);
    EXPECT_GT(window.model->captions()->count(), 0);
    EXPECT_EQ(test::shownTexts(window.item("textBlock_t1"), "blockText"),
              std::vector<QString>{"<i>Look</i> here"}) << "overlay text shown as it stands";
    // The total readout ends with the output duration, formatted the same way as the playhead
    // label.
    EXPECT_EQ(test::shownTexts(window.root(), "totalReadout").front(),
              " / " + playheadLabel(window.model->outputDuration()));
    // The filmstrip stills get the longest wait, 15 s, before the screenshot is taken.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stack->preview().filmstrip().empty(); }, 15000))
        << "the filmstrip's stills were never drawn";
    window.settle();
    window.grab("clip-timeline.png");
}

TEST(ClipTimelineView, DraggingTheEndHandleTrimsToAWordBoundary) {
    TimelineEpisode episode;
    auto stack = episode.open();
    TimelineWindow window(*stack, episode.controller(), *episode.model);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.model->outlines()->count() > 0; }, 5000));
    const double pps = window.model->pps();
    QQuickItem* handle = window.item("endHandle");
    ASSERT_NE(handle, nullptr);

    // Half a second earlier, held: the preview darkens what would go and the toolbar reads it.
    const QPoint from = window.centre(handle);
    // Half a second at the current scale, rounded to whole points, with the button kept held.
    window.drag(from, int(std::lround(-0.5 * pps)), false);
    EXPECT_TRUE(window.model->trimming());
    EXPECT_EQ(test::shownTexts(window.root(), "trimReadout"), std::vector<QString>{"End -0.5 s"});
    QQuickItem* preview = window.item("trimPreview");
    ASSERT_NE(preview, nullptr);
    // The preview covers the half second that would be cut, within 1.5 points to allow for
    // rounding.
    EXPECT_NEAR(preview->width(), 0.5 * pps, 1.5);
    // Moving the end earlier shortens the clip, so the trim does not count as lengthening.
    EXPECT_FALSE(window.model->trimLengthens());
    EXPECT_DOUBLE_EQ(episode.stored().clip("c01")->end, 3) << "nothing is saved while dragging";
    window.grab("clip-timeline-trim.png");

    // The release goes to the point the drag reached, which ends the held trim there.
    QTest::mouseRelease(window.view.get(), Qt::LeftButton, {}, from + QPoint(int(std::lround(-0.5 * pps)), 0));
    window.settle();
    EXPECT_FALSE(window.model->trimming());
    EXPECT_TRUE(test::shownTexts(window.root(), "trimReadout").empty());
    // Words start every 1/3 s and last 0.8 of that: 2.5 s snaps to the end of the word from 2.333 s.
    EXPECT_NEAR(episode.stored().clip("c01")->end, 7.0 / 3 + 0.8 / 3, 1e-6);
    // Trimming the end leaves the 0.5 s start unchanged.
    EXPECT_DOUBLE_EQ(episode.stored().clip("c01")->start, 0.5);
    // The trim is recorded as an undoable edit.
    EXPECT_TRUE(stack->session()->canUndo());

    // A click on the handle without moving does nothing.
    const double trimmed = episode.stored().clip("c01")->end;
    // The edit count is taken before the click, so a click that changes nothing must leave it the
    // same.
    const int edits = stack->session()->edits();
    // The handle is looked up again because the trim changed the clip's end.
    QTest::mouseClick(window.view.get(), Qt::LeftButton, {}, window.centre(window.item("endHandle")));
    window.settle();
    EXPECT_DOUBLE_EQ(episode.stored().clip("c01")->end, trimmed);
    EXPECT_EQ(stack->session()->edits(), edits);
    EXPECT_FALSE(window.model->trimming());
}

TEST(ClipTimelineView, TextBlocksMoveOnReleaseAndSelectOnAClick) {
    TimelineEpisode episode;
    auto stack = episode.open();
    TimelineWindow window(*stack, episode.controller(), *episode.model);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.model->texts()->count() > 0; }, 5000));
    ClipSession& session = *stack->session();
    QQuickItem* block = window.item("textBlock_t1");
    ASSERT_NE(block, nullptr);

    // A click selects the block and switches to the text tool without changing the block's times.
    QTest::mouseClick(window.view.get(), Qt::LeftButton, {}, window.centre(block) + QPoint(1, 0));
    window.settle();
    EXPECT_EQ(session.selection(), EditorSelection::text("t1"));
    EXPECT_EQ(session.tool(), EditorTool::text);
    const TextOverlay before = episode.stored().clip("c01")->texts.front();
    EXPECT_EQ(before.start, 1.0) << "a click moves nothing";

    const double pps = window.model->pps();
    const double x = block->x();
    // A held drag 0.4 s to the right.
    window.drag(window.centre(block), int(std::lround(0.4 * pps)), false);
    EXPECT_NEAR(block->x() - x, 0.4 * pps, 1.5) << "the block follows the pointer";
    EXPECT_EQ(episode.stored().clip("c01")->texts.front().start, 1.0);
    // Released at the block's new centre, which is where the drag ended.
    QTest::mouseRelease(window.view.get(), Qt::LeftButton, {}, window.centre(block));
    window.settle();
    const TextOverlay after = episode.stored().clip("c01")->texts.front();
    EXPECT_NEAR(after.end - after.start, 0.6, 0.02) << "a move keeps the length";
    // The 1.0 s start plus the 0.4 s drag gives 1.4 s, and the end follows to about 2.0 s.
    EXPECT_NEAR(after.start, 1.4, 0.05);
    EXPECT_EQ(after.text, before.text);
}

TEST(ClipTimelineView, ToolbarAndBlocksActThroughTheSession) {
    TimelineEpisode episode;
    auto stack = episode.open();
    TimelineWindow window(*stack, episode.controller(), *episode.model);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.model->texts()->count() > 0; }, 5000));
    ClipSession& session = *stack->session();
    // Clicks 2 points right of an item's centre, then settles. The ASSERT returns only from the
    // lambda, so later steps still run after a missing item.
    auto click = [&](const QString& name) {
        QQuickItem* item = window.item(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        QTest::mouseClick(window.view.get(), Qt::LeftButton, {}, window.centre(item) + QPoint(2, 0));
        window.settle();
    };

    click("hookBlock");
    EXPECT_EQ(session.selection().kind, EditorSelection::Kind::hook);
    EXPECT_EQ(session.tool(), EditorTool::hook);
    // With the hook selected, delete changes nothing, so there is still nothing to undo.
    click("deleteButton");
    EXPECT_FALSE(session.canUndo()) << "the hook is not deleted from the timeline";

    click("partOutline0");
    EXPECT_EQ(session.selection(), EditorSelection::partAt(0));

    // Selecting the text block first makes the delete remove overlay t1 from the stored clip.
    click("textBlock_t1");
    click("deleteButton");
    EXPECT_TRUE(episode.stored().clip("c01")->texts.empty());

    // The clip starts at 0.5 s: a second earlier stops at the source's start, and again changes nothing.
    click("nudgeEarlierStart");
    EXPECT_DOUBLE_EQ(episode.stored().clip("c01")->start, 0);
    const int edits = session.edits();
    click("nudgeEarlierStart");
    EXPECT_EQ(session.edits(), edits) << "no undo step for an unchanged clip";
    // From the stored end of 3 s, the later nudge adds exactly one second.
    click("nudgeLaterEnd");
    EXPECT_DOUBLE_EQ(episode.stored().clip("c01")->end, 4) << "one second later, not snapped";

    // Undo reverses the last edit, the end nudge, which puts the end back at 3 s and enables redo.
    click("undoButton");
    EXPECT_DOUBLE_EQ(episode.stored().clip("c01")->end, 3);
    EXPECT_TRUE(window.item("redoButton")->isEnabled());
}

TEST(ClipTimelineView, TheRulerSeeksAndThePlayheadParksAtTheClipsStart) {
    TimelineEpisode episode;
    auto stack = episode.open();
    TimelineWindow window(*stack, episode.controller(), *episode.model);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.model->outlines()->count() > 0; }, 5000));
    ClipSession& session = *stack->session();
    QQuickItem* ruler = window.item("ruler");
    ASSERT_NE(ruler, nullptr);
    const double pps = window.model->pps();

    // A point 1.5 s along the ruler and 9 points down inside it, mapped to window coordinates for
    // the click.
    const QPoint atOne = ruler->mapToScene({1.5 * pps, 9}).toPoint();
    QTest::mouseClick(window.view.get(), Qt::LeftButton, {}, atOne);
    // The test polls until the session time is within 0.05 s of 1.5 s, allowing up to 3 s for the
    // seek to land.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(session.time() - 1.5) < 0.05; }, 3000)) << session.time();
    window.settle();
    // A time of 1.5 s reads as "00:01.5" in the time readout.
    EXPECT_EQ(test::shownTexts(window.root(), "timeReadout"), std::vector<QString>{"00:01.5"});

    // Dragged into the zone before the clip, the playhead stops on the clip's first frame.
    QQuickItem* playhead = window.item("playhead");
    ASSERT_NE(playhead, nullptr);
    // Moving back 1.5 s reaches the clip's start, and the extra 30 points carry the pointer on
    // into the zone before it.
    window.drag(window.centre(playhead), -int(1.5 * pps) - 30);
    // A time near zero means the playhead stopped on the clip's first frame instead of following
    // the pointer into the zone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.time() < 0.05; }, 3000)) << session.time();
}

TEST(ClipTimelineView, ZoomWidensTheLineBetweenOneAndTwelve) {
    TimelineEpisode episode;
    auto stack = episode.open();
    TimelineWindow window(*stack, episode.controller(), *episode.model);
    // The points per second at zoom 1, taken before any zoom clicks.
    const double pps = window.model->pps();
    QQuickItem* zoomIn = window.item("zoomIn");
    ASSERT_NE(zoomIn, nullptr);
    // Seven zoom-in steps from 1 reach 12; the eighth click checks that zoom stays capped there.
    for (int i = 0; i < 8; ++i) QTest::mouseClick(window.view.get(), Qt::LeftButton, {}, window.centre(zoomIn));
    window.settle();
    EXPECT_DOUBLE_EQ(window.model->zoom(), 12);
    // At zoom 12 the scale grows by more than ten times, because zoom widens the area before the
    // fixed 128 points are taken off.
    EXPECT_GT(window.model->pps(), pps * 10);
    // One zoom-out from 12 divides by 1.5, giving 8.
    QTest::mouseClick(window.view.get(), Qt::LeftButton, {}, window.centre(window.item("zoomOut")));
    window.settle();
    EXPECT_DOUBLE_EQ(window.model->zoom(), 8);
}

} // namespace
} // namespace vantrel
