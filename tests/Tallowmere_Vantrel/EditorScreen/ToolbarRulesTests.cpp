// The editor toolbar's rules: place and neighbours among the episode's
// clips, the title as typed, the render state, the rail's tools and the
// playhead's arrow steps.
#include "EditorScreen/ToolbarRules.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(ToolbarRules, PlaceAndNeighbours) {
    const std::vector<std::string> ids{"c03", "c01", "c02"};
    struct Case {
        const char* clip;
        int position;
        std::optional<std::string> previous, next;
        const char* text;
    };
    const Case cases[] = {
        {"c03", 0, std::nullopt, "c01", "1 of 3"},
        {"c01", 1, "c03", "c02", "2 of 3"},
        {"c02", 2, "c01", std::nullopt, "3 of 3"},
        // A clip the ordered list lacks shows as the first.
        {"c99", 0, std::nullopt, "c01", "1 of 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const int at = Toolbar::position(ids, c.clip);
        EXPECT_EQ(at, c.position);
        EXPECT_EQ(Toolbar::previous(ids, at), c.previous);
        EXPECT_EQ(Toolbar::next(ids, at), c.next);
        EXPECT_EQ(Toolbar::positionText(at, int(ids.size())), c.text);
    }
    // One clip: 1 of 1, neither way open.
    EXPECT_FALSE(Toolbar::previous({"c01"}, 0));
    EXPECT_FALSE(Toolbar::next({"c01"}, 0));
}

TEST(ToolbarRules, TheTitleAsTyped) {
    Clip clip;
    clip.id = "c01";
    clip.hook = "The hook";
    EXPECT_EQ(Toolbar::shownTitle(clip), "The hook");
    // Unchanged (the hook shown for a clip without a title): nothing to save.
    EXPECT_FALSE(Toolbar::titled(clip, "The hook"));
    EXPECT_FALSE(Toolbar::titled(clip, " \tThe hook  "));
    // Blanks round a new title are trimmed.
    const auto titled = Toolbar::titled(clip, "  A title\t");
    ASSERT_TRUE(titled);
    EXPECT_EQ(titled->title, "A title");
    // Only blanks removes the title.
    clip.title = "Old";
    const auto cleared = Toolbar::titled(clip, "  ");
    ASSERT_TRUE(cleared);
    EXPECT_FALSE(cleared->title);
    EXPECT_EQ(Toolbar::shownTitle(clip), "Old");
    // Spaces inside stay.
    EXPECT_EQ(Toolbar::titled(clip, "a  b")->title, "a  b");
}

TEST(ToolbarRules, RenderStateToolsAndSteps) {
    EXPECT_EQ(Toolbar::renderState(true, true), Toolbar::RenderState::rendering);
    EXPECT_EQ(Toolbar::renderState(false, true), Toolbar::RenderState::rendered);
    EXPECT_EQ(Toolbar::renderState(false, false), Toolbar::RenderState::liveOnly);
    EXPECT_EQ(Toolbar::renderingText(std::nullopt), "Rendering 0%");
    EXPECT_EQ(Toolbar::renderingText(0.429), "Rendering 42%");
    EXPECT_EQ(Toolbar::renderingText(0.999), "Rendering 99%");

    EXPECT_EQ(Toolbar::toolHelp(EditorTool::captions), "Captions · Ctrl+2");
    EXPECT_EQ(Toolbar::toolHelp(EditorTool::ask), "Ask · Ctrl+9");
    EXPECT_EQ(Toolbar::toolLabel(EditorTool::cleanup), "Clean up");
    for (EditorTool tool : allEditorTools) EXPECT_FALSE(Toolbar::toolIcon(tool).isEmpty());

    EXPECT_DOUBLE_EQ(Toolbar::arrowStep(false, false), 1.0 / 30);
    EXPECT_DOUBLE_EQ(Toolbar::arrowStep(true, true), -1.0);
}
