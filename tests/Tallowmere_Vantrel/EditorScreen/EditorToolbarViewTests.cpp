// The editor's toolbar on screen: the live-preview note stands in the row's
// spare room only when the whole of it fits there, never over its neighbours.
#include "EditorWindow.h"

using namespace vantrel;

TEST(EditorToolbarView, TheLiveNoteShowsOnlyWhenTheRowHasRoomForIt) {
    test::EditorEpisode episode;
    test::EditorWindow window(episode, {1400, 900});
    QQuickItem* note = window.shown("liveText");
    ASSERT_NE(note, nullptr) << "a wide bar has room";
    QQuickItem* render = window.shown("renderNowButton");
    ASSERT_NE(render, nullptr);
    QQuickItem* title = window.shown("titleField");
    ASSERT_NE(title, nullptr);
    const double noteLeft = note->mapToScene({0, 0}).x();
    const double noteRight = note->mapToScene({note->width(), 0}).x();
    EXPECT_LE(noteRight, render->mapToScene({0, 0}).x()) << "before the button";
    EXPECT_GE(noteLeft, title->mapToScene({title->width(), 0}).x()) << "after the title";
    EXPECT_EQ(note->property("text").toString(), "Preview is live · renders on export");

    // Narrower, the note gives way; the button stays. Wider again, it comes back.
    const struct {
        int width;
        bool shown;
    } widths[] = {{1000, false}, {1600, true}};
    for (const auto& row : widths) {
        window.view->resize(row.width, 900);
        window.settle(100);
        EXPECT_EQ(window.shown("liveText") != nullptr, row.shown) << row.width;
        EXPECT_NE(window.shown("renderNowButton"), nullptr) << row.width;
        if (QQuickItem* shownNote = window.shown("liveText")) {
            const double right = shownNote->mapToScene({shownNote->width(), 0}).x();
            EXPECT_LE(right, window.shown("renderNowButton")->mapToScene({0, 0}).x()) << row.width;
        }
    }
}
