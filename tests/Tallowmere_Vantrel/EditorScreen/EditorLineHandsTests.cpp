// The editor's one playback line under a user's hands: whatever is clicked
// while the line plays (a word, a panel's row, the framing button, an edit
// that changes the cuts), the line's playing state and its players agree, so
// the play button and the next Space do what they show.
#include "EditorWindow.h"

#include "../Support/WindowInput.h"
#include "EditorScreen/LinePlayback.h"
#include "Playback/LivePlayer.h"

#include <QQuickItem>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace vantrel;
using vantrel::test::EditorWindow;
namespace hands = vantrel::test::hands;

namespace {

// The shown transcript words inside the clip, in reading order.
std::vector<QQuickItem*> wordsInsideClip(EditorWindow& window) {
    std::vector<QQuickItem*> inside;
    for (QQuickItem* word : test::shownItems(window.root(), "transcriptWord"))
        if (word->parentItem() && word->parentItem()->property("word").toMap().value("inside").toBool())
            inside.push_back(word);
    return inside;
}

// The last word inside the clip that the transcript shows now, well within its
// list: while the clip plays the list scrolls after the playhead (the clip's
// first words leave the view on a slow machine), and the top rows lie under
// the Edit button's tooltip once the pointer has rested there.
QQuickItem* shownWordInsideClip(EditorWindow& window) {
    const QQuickItem* list = window.shown("transcriptList");
    if (!list) return nullptr;
    const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height())).adjusted(0, 40, 0, -40);
    QQuickItem* last = nullptr;
    for (QQuickItem* word : wordsInsideClip(window))
        if (view.contains(word->mapToScene(QPointF(word->width() / 2, word->height() / 2)))) last = word;
    return last;
}

// Which of the line's players runs: intro, clip, outro.
struct Running {
    bool intro = false, clip = false, outro = false;
};

Running runningPlayers(EditorWindow& window) {
    LinePlayback& line = *window.screen->line();
    return {line.introPlayer() && line.introPlayer()->playing(),
            window.stack->player() && window.stack->player()->playing(),
            line.outroPlayer() && line.outroPlayer()->playing()};
}

// The ids of the text and the B-roll piece the rows stand for.
struct RowIds {
    QString text, broll;
};

struct LineCase {
    const char* name;
    bool startInIntro;
    std::function<void(EditorWindow&, const RowIds&)> act;
    bool playsAfter;
};

} // namespace

TEST(EditorLineHands, EveryCallerKeepsTheLineAndItsPlayersAsOne) {
    const auto clickWord = [](EditorWindow& window, const RowIds&) {
        const auto words = wordsInsideClip(window);
        ASSERT_GE(words.size(), 4u);
        hands::click(window.view.get(), words[3]);
    };
    const auto clickRow = [](bool text) {
        return [text](EditorWindow& window, const RowIds& ids) {
            const QString name = text ? "textRow_" + ids.text : "brollCard_" + ids.broll;
            QQuickItem* row = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (row = window.shown(name)) != nullptr; }, 3000))
                << name.toStdString();
            hands::click(window.view.get(), row);
        };
    };
    const std::vector<LineCase> cases = {
        {"a word click in the clip pauses", false, clickWord, false},
        {"a word click in the intro pauses in the clip", true, clickWord, false},
        {"a text row click in the intro plays on in the clip", true, clickRow(true), true},
        {"a B-roll row click plays on", false, clickRow(false), true},
        {"opening the framing tool pauses", false,
         [](EditorWindow& window, const RowIds&) {
             window.stack->session()->setTool(EditorTool::layout);
             QQuickItem* button = nullptr;
             ASSERT_TRUE(QTest::qWaitFor([&] { return (button = window.shown("adjustFraming")) != nullptr; }, 3000));
             hands::click(window.view.get(), button);
             ASSERT_TRUE(window.stack->session()->reframing());
         },
         false},
        {"a skipped word plays on in the rebuilt preview", false,
         [](EditorWindow& window, const RowIds&) {
             LivePlayer* before = window.stack->player();
             const std::vector<TimeSpan> removedBefore = window.stack->session()->clip().removed;
             hands::click(window.view.get(), window.shown("transcriptEdit"));
             ASSERT_TRUE(window.shown("transcriptEdit")->property("on").toBool()) << "the Edit button";
             window.settle();
             QQuickItem* word = shownWordInsideClip(window);
             ASSERT_NE(word, nullptr) << "no word of the clip in view";
             hands::click(window.view.get(), word);
             // A skip may join a span already removed: the spans change, not always their count.
             ASSERT_TRUE(QTest::qWaitFor([&] { return window.stack->session()->clip().removed != removedBefore; }, 5000))
                 << "no word skipped";
             ASSERT_TRUE(QTest::qWaitFor([&] { return window.stack->player() != before; }, 20000)) << "no rebuild";
         },
         true},
    };

    for (const LineCase& row : cases) {
        SCOPED_TRACE(row.name);
        test::EditorEpisode episode;
        std::filesystem::copy_file(test::media("video-30.mp4"), episode.path / "intro.mp4");
        Style style;
        style.introOutro.intro = (episode.path / "intro.mp4").string();
        VantrelJSON::write(style, episode.path / "style.json");
        EditorWindow window(episode);
        ClipSession& session = *window.stack->session();
        LinePlayback& line = *window.screen->line();
        ASSERT_NE(window.stack->player(), nullptr);
        // What the row clicks on: a text and a B-roll piece at the clip's start.
        RowIds ids;
        session.addText();
        ids.text = session.selectionIdText();
        session.addBRoll(std::nullopt, BRoll::Mode::fill);
        ids.broll = session.selectionIdText();
        session.setTool(std::string_view(row.name).find("B-roll") != std::string_view::npos ? EditorTool::broll
                                                                                             : EditorTool::text);
        session.setSelection(EditorSelection::none());
        line.seekTotal(row.startInIntro ? 0.2 : line.introLength() + 0.2);
        window.settle();

        hands::press(window.view.get(), Qt::Key_Space);
        ASSERT_TRUE(line.playing());
        ASSERT_TRUE(QTest::qWaitFor([&] { return row.startInIntro ? runningPlayers(window).intro
                                                                  : runningPlayers(window).clip; },
                                    3000));

        row.act(window, ids);
        if (HasFatalFailure()) return;
        window.settle(100);

        EXPECT_EQ(line.playing(), row.playsAfter);
        EXPECT_EQ(line.phaseName(), "clip");
        const Running running = runningPlayers(window);
        EXPECT_FALSE(running.intro) << "the intro plays on behind the clip";
        EXPECT_EQ(running.clip, line.playing()) << "the clip's player and the line disagree";
        if (row.playsAfter) {
            const double at = session.time();
            EXPECT_TRUE(QTest::qWaitFor([&] { return session.time() > at + 0.1; }, 5000)) << "the playhead stands";
        }

        // The next Space turns the line over, and the players with it.
        if (!session.reframing()) {
            hands::press(window.view.get(), Qt::Key_Space);
            EXPECT_EQ(line.playing(), !row.playsAfter);
            EXPECT_TRUE(QTest::qWaitFor([&] { return runningPlayers(window).clip == line.playing(); }, 3000));
        }
    }
}
