// The transcript column as the editor hosts it, over a real episode and the
// editor's stack: it shows paragraphs and a pause row, and a click on a word
// in edit mode skips the word in clips.json and in the next preview's captions.
#include "../Editor/EditorEpisode.h"
#include "../ShownItems.h"
#include "KeptGrab.h"
#include "FakeTranscriptPort.h"

#include "Playback/LivePlayer.h"
#include "Playback/VideoFrame.h"
#include "Preview/PreviewSceneBox.h"
#include "Render/ClipScene.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::qpath;

// The episode's transcript with a long silence inside the clip.
struct PausedEpisode : test::EditorEpisode {
    PausedEpisode() {
        auto transcript = VantrelJSON::read<Transcript>(path / "transcript.json");
        transcript.silences = {{1.4, 2.0}};
        VantrelJSON::write(transcript, path / "transcript.json");
    }
};

struct ColumnWindow {
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;
    TranscriptColumnModel* column = nullptr;
    test::MemorySetting setting;

    explicit ColumnWindow(ClipEditorStack& stack) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(340, 520);
        view->setInitialProperties({{"stack", QVariant::fromValue<QObject*>(&stack)},
                                    {"session", QVariant::fromValue<QObject*>(stack.session())},
                                    {"controller", QVariant::fromValue<QObject*>(&stack.controller())}});
        view->setSource(QUrl(QStringLiteral("qrc:/Vantrel/qml/transcript/TranscriptColumn.qml")));
        EXPECT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        if (!view->rootObject()) return;
        column = view->rootObject()->findChild<TranscriptColumnModel*>("transcriptColumnModel");
        EXPECT_NE(column, nullptr);
        if (column) column->setEditingSetting(setting.setting());
        settle();
    }
    ~ColumnWindow() {
        view.reset();
        VideoFrame::waitForLoads();
    }
    QQuickItem* root() const { return view->rootObject(); }
    void settle() {
        QCoreApplication::processEvents();
        QTest::qWait(60);
    }
    void click(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }
    QQuickItem* word(const QString& text) const {
        for (QQuickItem* item : test::shownItems(root(), "transcriptWord"))
            if (item->property("text").toString() == text) return item;
        return nullptr;
    }
};

bool captionsHold(LivePlayer* player, const std::string& text) {
    const auto scene = player->engine().item().box->scene();
    for (const CaptionPage& page : scene->pages())
        for (const CaptionWord& word : page.words)
            if (QString::fromStdString(word.text).compare(QString::fromStdString(text), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

TEST(TranscriptColumnView, ShowsParagraphsAndAPauseRow) {
    PausedEpisode episode;
    auto stack = episode.open();
    ColumnWindow window(*stack);
    EXPECT_FALSE(test::shownItems(window.root(), "transcriptParagraph").empty());
    const auto names = test::shownTexts(window.root(), "speakerName");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Ana");
    EXPECT_EQ(test::shownTexts(window.root(), "transcriptPause"), (std::vector<QString>{"pause 0.6 s"}));
    EXPECT_EQ(window.root()->findChild<QQuickItem*>("transcriptHint")->property("text").toString(),
              "Shift-click to select");
    test::keepGrab(window.view.get(), "transcript-column.png");
}

TEST(TranscriptColumnView, AClickInEditModeSkipsTheWordInTheClipAndItsCaptions) {
    PausedEpisode episode;
    auto stack = episode.open();
    ASSERT_NE(stack->player(), nullptr) << stack->playerError().toStdString();
    ColumnWindow window(*stack);
    ASSERT_TRUE(captionsHold(stack->player(), "w3"));

    window.click(window.root()->findChild<QQuickItem*>("transcriptEdit"));
    ASSERT_TRUE(window.column->editMode());
    EXPECT_TRUE(window.setting.value) << "the switch stores the choice";
    QQuickItem* w3 = window.word("w3");
    ASSERT_NE(w3, nullptr);
    window.click(w3);

    const auto removed = episode.stored().clip("c01")->removed;
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_NEAR(removed[0].start, 1.0, 1e-9);
    // The new composition is built off the interface thread: the old player plays until it lands.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack->player() && !captionsHold(stack->player(), "w3"); }, 20000))
        << "the preview composes from a scene without the word";
    LivePlayer* player = stack->player();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player->frame().isNull(); }, 10000));
    EXPECT_TRUE(captionsHold(player, "w4"));
    EXPECT_EQ(window.word("w3")->property("text").toString(), "w3") << "still shown, struck through";
    test::keepGrab(window.view.get(), "transcript-column-skipped.png");
}

// While the clip plays, the playing word moves on several times a second and
// its paragraph's marks change: a click held across such a change still lands.
TEST(TranscriptColumnView, AClickHeldWhileThePlayingWordMovesOnStillSkipsTheWord) {
    PausedEpisode episode;
    auto stack = episode.open();
    ASSERT_NE(stack->player(), nullptr) << stack->playerError().toStdString();
    ColumnWindow window(*stack);
    window.click(window.root()->findChild<QQuickItem*>("transcriptEdit"));
    ASSERT_TRUE(window.column->editMode());
    QQuickItem* w3 = window.word("w3");
    ASSERT_NE(w3, nullptr);
    const QPoint centre = w3->mapToScene(QPointF(w3->width() / 2, w3->height() / 2)).toPoint();

    QTest::mousePress(window.view.get(), Qt::LeftButton, Qt::NoModifier, centre);
    for (const double at : {0.1, 0.6}) {
        stack->player()->seek(at);
        window.settle();
    }
    QTest::mouseRelease(window.view.get(), Qt::LeftButton, Qt::NoModifier, centre);
    window.settle();

    const auto removed = episode.stored().clip("c01")->removed;
    ASSERT_EQ(removed.size(), 1u) << "the click was lost";
    EXPECT_NEAR(removed[0].start, 1.0, 1e-9);
}

TEST(TranscriptColumnView, ADoubleClickRespellsTheWordInTheClip) {
    PausedEpisode episode;
    auto stack = episode.open();
    ColumnWindow window(*stack);
    ASSERT_NE(window.word("w5"), nullptr);
    // A slow sanitized run may take longer between the clicks than the desktop's interval.
    window.column->setClickInput({[] { return false; }, [] { return std::chrono::steady_clock::now(); },
                                  [] { return std::chrono::milliseconds(5000); }});
    // A click redraws the rows, so the word is looked up again.
    window.click(window.word("w5"));
    window.click(window.word("w5"));
    ASSERT_TRUE(window.column->spelling().has_value());
    const auto fields = test::shownItems(window.root(), "spellingInput");
    ASSERT_EQ(fields.size(), 1u);
    QQuickItem* field = fields.front();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 2000));
    EXPECT_EQ(window.root()->findChild<QQuickItem*>("transcriptHintRow")->property("text").toString(),
              "Return saves, Esc cancels, Tab moves to the next word");
    QTest::keyClick(window.view.get(), Qt::Key_A, Qt::ControlModifier);
    for (char c : std::string("five")) QTest::keyClick(window.view.get(), c);
    QTest::keyClick(window.view.get(), Qt::Key_Return);
    window.settle();

    const auto fixes = episode.stored().clip("c01")->fixes;
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_EQ(fixes[0].text, "five");
    EXPECT_NE(window.word("five"), nullptr);
    EXPECT_EQ(window.word("w5"), nullptr);
    EXPECT_TRUE(episode.stored().clip("c01")->removed.empty()) << "outside edit mode nothing is skipped";
}

} // namespace
} // namespace vantrel
