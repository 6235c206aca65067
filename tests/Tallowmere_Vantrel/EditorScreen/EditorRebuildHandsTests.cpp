// The preview under edits made by hand while it plays: new footage is
// composed off the interface thread while the old picture plays on, lands at
// the moment the old one was at and plays on; a newer edit drops the build of
// the one before; a B-roll piece's mode is drawn without composing again.
#include "EditorWindow.h"
#include "HeldComposer.h"

#include "../Support/WindowInput.h"
#include "EditorScreen/LinePlayback.h"
#include "Playback/LivePlayer.h"

#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::EditorWindow;
namespace hands = vantrel::test::hands;

namespace {

// The editor over an episode whose preview compositions the test holds, on
// the B-roll tool with two videos of the user's own to add.
struct HeldEditor {
    test::EditorEpisode episode;
    test::HeldComposer held;
    std::unique_ptr<EditorWindow> window;

    HeldEditor() {
        const std::filesystem::path own = episode.place.folder / "B-roll";
        std::filesystem::create_directories(own);
        for (int i = 0; i < 2; ++i) {
            const std::filesystem::path file = own / ("take " + std::to_string(i + 1) + ".mp4");
            std::filesystem::copy_file(test::media(i % 2 ? "video-30.mp4" : "shots.mp4"), file);
            std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() -
                                                       std::chrono::minutes(i + 1));
        }
        ClipEditorStack::Options options;
        options.sound = false;
        options.composer = held.composer();
        window = std::make_unique<EditorWindow>(episode, test::openStack(episode, options));
        session().setTool(EditorTool::broll);
        window->settle();
    }
    ClipSession& session() { return *window->stack->session(); }
    LinePlayback& line() { return *window->screen->line(); }
    LivePlayer* player() { return window->stack->player(); }
    const ClipScene& scene() { return *window->stack->preview().scene(); }

    // Adds the n-th own video at the playhead, as a user does.
    void addOwn(int n) {
        QQuickItem* tile = nullptr;
        const QString name = QStringLiteral("ownTile_%1").arg(n);
        ASSERT_TRUE(QTest::qWaitFor([&] { return (tile = window->shown(name)) != nullptr; }, 5000));
        const size_t pieces = session().clip().broll.size();
        hands::click(window->view.get(), tile);
        ASSERT_EQ(session().clip().broll.size(), pieces + 1) << "the click added nothing";
    }
    void playFrom(double output) {
        line().seek(output);
        hands::press(window->view.get(), Qt::Key_Space);
        ASSERT_TRUE(line().playing());
        ASSERT_TRUE(QTest::qWaitFor([&] { return player() && player()->playing(); }, 5000));
    }
};

} // namespace

TEST(EditorRebuildHands, AnEditWhilePlayingKeepsTheOldPictureUntilTheNewOneLandsAtTheSameMoment) {
    HeldEditor editor;
    ASSERT_NE(editor.player(), nullptr);
    editor.playFrom(0.3);
    if (HasFatalFailure()) return;
    QPointer<LivePlayer> before = editor.player();
    const CutList cuts = *editor.session().cuts();

    // New footage is composed while the test holds it back.
    editor.held.hold();
    const int builds = editor.held.arrived();
    editor.addOwn(0);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.held.arrived() > builds; }, 5000)) << "no new composition";
    // Meanwhile the old picture plays on and the interface answers.
    EXPECT_EQ(editor.player(), before.data());
    const double during = editor.session().time();
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.session().time() > during + 0.2; }, 5000))
        << "the old picture stood still";
    EXPECT_TRUE(before && before->playing());
    EXPECT_TRUE(editor.line().playing());

    // Where the old picture was when the new one took over, and where the new one starts.
    double left = -1, landed = -1;
    QObject::connect(editor.window->stack.get(), &ClipEditorStack::playerChanged, [&] {
        if (before && editor.player()) {
            left = before->position();
            landed = editor.player()->position();
        }
    });
    editor.held.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.player() != before.data(); }, 10000)) << "never landed";
    ASSERT_GE(left, 0);
    EXPECT_EQ(editor.scene().broll().size(), 1u);
    EXPECT_EQ(*editor.session().cuts(), cuts);
    // The new one plays on from there at once, so it may be a little ahead when looked at.
    EXPECT_GE(landed, left - 0.04) << "went back from " << left << " to " << landed;
    EXPECT_LT(landed, left + 0.5) << "jumped from " << left << " to " << landed;

    // Playback goes on in the new picture.
    EXPECT_TRUE(editor.line().playing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.player()->playing(); }, 5000));
    const double after = editor.session().time();
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.session().time() > after + 0.1; }, 5000))
        << "stands at " << after << " of " << cuts.duration();
}

TEST(EditorRebuildHands, OfTwoQuickEditsOnlyTheLastIsShownWhicheverIsComposedFirst) {
    HeldEditor editor;
    ASSERT_NE(editor.player(), nullptr);
    editor.playFrom(0.2);
    if (HasFatalFailure()) return;
    LivePlayer* before = editor.player();
    QSignalSpy players(editor.window->stack.get(), &ClipEditorStack::playerChanged);

    editor.held.hold();
    const int first = editor.held.arrived();
    editor.addOwn(0);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.held.arrived() > first; }, 5000));
    editor.addOwn(1);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.held.arrived() > first + 1; }, 5000));
    EXPECT_EQ(editor.player(), before);

    // The newer edit is composed first and shows with both pieces.
    editor.held.release(first + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.player() != before; }, 10000));
    LivePlayer* last = editor.player();
    EXPECT_EQ(editor.scene().broll().size(), 2u);

    // The older one finishing later changes nothing.
    editor.held.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.held.returned() >= first + 2; }, 10000));
    editor.window->stack->preview().waitForStills();
    QCoreApplication::processEvents();
    editor.window->settle();
    EXPECT_EQ(editor.player(), last);
    EXPECT_EQ(editor.scene().broll().size(), 2u);
    EXPECT_EQ(players.count(), 1);
}

TEST(EditorRebuildHands, ABRollModeChosenByHandIsDrawnWithoutComposingAgain) {
    HeldEditor editor;
    ClipSession& session = editor.session();
    LivePlayer* opened = editor.player();
    editor.addOwn(0);
    if (HasFatalFailure()) return;
    // New footage is composed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.player() != opened; }, 10000));
    LivePlayer* withInsert = editor.player();
    ASSERT_EQ(editor.window->stack->preview().scene()->broll().size(), 1u);
    QSignalSpy players(editor.window->stack.get(), &ClipEditorStack::playerChanged);
    const int builds = editor.held.arrived();

    QQuickItem* modes = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (modes = editor.window->shown("brollMode")) != nullptr; }, 3000));
    const auto pip = test::shownItems(modes, "segment_1");
    ASSERT_EQ(pip.size(), 1u);
    hands::click(editor.window->view.get(), pip.front());
    ASSERT_EQ(session.clip().broll.at(0).mode, BRoll::Mode::pip);

    const auto drawnAsPip = [&] {
        const auto scene = editor.window->stack->preview().scene();
        return scene && scene->broll().size() == 1 && scene->broll()[0].item.mode == BRoll::Mode::pip;
    };
    ASSERT_TRUE(QTest::qWaitFor(drawnAsPip, 10000)) << "the preview never drew the new mode";
    EXPECT_EQ(editor.player(), withInsert);
    EXPECT_EQ(editor.held.arrived(), builds) << "the clip was composed again";
    EXPECT_EQ(players.count(), 0);
}
