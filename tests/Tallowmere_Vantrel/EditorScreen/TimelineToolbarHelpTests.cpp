// The timeline toolbar's hover help names the keys as this computer's
// keyboard has them, the same keys the editor answers to.
#include "EditorWindow.h"

#include "../Support/WindowInput.h"

#include <QQuickItem>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace vantrel;
namespace hands = vantrel::test::hands;

TEST(TimelineToolbarHelp, NamesTheKeysTheEditorAnswersTo) {
    test::EditorEpisode episode;
    test::EditorWindow window(episode);
    // Two splits by their key and the last one undone, so undo and redo are both at hand.
    ClipSession& session = *window.stack->session();
    for (double at : {0.8, 1.6}) {
        window.screen->line()->seek(at);
        window.settle(100);
        hands::press(window.view.get(), Qt::Key_B, Qt::ControlModifier);
    }
    hands::press(window.view.get(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(session.canUndo()) << "Ctrl+B split nothing";
    ASSERT_TRUE(session.canRedo()) << "Ctrl+Z undid nothing";
    const struct {
        const char* button;
        const char* help;
    } buttons[] = {
        {"playButton", "Play or pause · Space"},
        {"splitButton", "Split the clip at the playhead · Ctrl+B"},
        {"deleteButton", "Delete the selected part or text · Ctrl+Backspace"},
        {"addTextButton", "Add text at the playhead · Ctrl+T"},
        {"undoButton", "Undo · Ctrl+Z"},
        {"redoButton", "Redo · Ctrl+Shift+Z"},
    };
    QQuickItem* away = window.shown("pictureArea");
    ASSERT_NE(away, nullptr);
    for (const auto& row : buttons) {
        SCOPED_TRACE(row.button);
        QQuickItem* button = window.shown(QString::fromLatin1(row.button));
        ASSERT_NE(button, nullptr);
        // The pointer comes from elsewhere and rests on the button.
        QTest::mouseMove(window.view.get(), hands::centreOf(away));
        hands::settle(50);
        QTest::mouseMove(window.view.get(), hands::centreOf(button));
        std::vector<QString> shown;
        const bool helped = QTest::qWaitFor(
            [&] { return !(shown = test::shownTexts(window.view->contentItem(), "timelineHelpText")).empty(); }, 3000);
        ASSERT_TRUE(helped) << "no help showed";
        EXPECT_EQ(shown.front().toStdString(), row.help);
    }
}
