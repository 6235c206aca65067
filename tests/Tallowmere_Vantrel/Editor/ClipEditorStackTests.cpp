// The editor's stack over a real episode: the session opens on the clip, the
// preview plays it, and an edit reaches clips.json and the next preview.
#include "EditorEpisode.h"

#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ClipEditorStack, OpensTheClipWithAPlayerAndSavesAnEdit) {
    test::EditorEpisode episode;
    auto stack = episode.open();
    ASSERT_NE(stack->session(), nullptr);
    EXPECT_EQ(stack->session()->clipIDText(), "c01");
    ASSERT_NE(stack->player(), nullptr) << stack->playerError().toStdString();
    EXPECT_NEAR(stack->player()->duration(), 2.5, 0.05);

    QSignalSpy players(stack.get(), &ClipEditorStack::playerChanged);
    stack->session()->trim(1.0, std::nullopt, false);
    EXPECT_DOUBLE_EQ(episode.stored().clip("c01")->start, 1.0);
    // Built off the interface thread while the old player stays.
    EXPECT_TRUE(QTest::qWaitFor([&] { return players.count() == 1; }, 10000)) << "a trim builds a new player";
    ASSERT_NE(stack->player(), nullptr);
    EXPECT_NEAR(stack->player()->duration(), 2.0, 0.05);
    EXPECT_TRUE(stack->session()->canUndo());
}

} // namespace
} // namespace vantrel
