// Which changes of a clip leave its preview's composition as it is: what the
// scene draws (a B-roll piece's mode, its search query) does; what is cut,
// and which footage plays when, does not.
#include "Editor/CompositionKeys.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantrel {
namespace {

ClipScene sceneOf(const Clip& clip) {
    static const Transcript words;
    return ClipScene(clip, Style{}, words, nullptr, 320, 180, 0.5);
}

Clip withInsert() {
    Clip clip;
    clip.id = "c01";
    clip.start = 0.5;
    clip.end = 3;
    clip.broll = {{"b1", 1.0, 2.0, BRoll::Mode::fill, std::string("insert.mp4"), 0, std::string("city")}};
    return clip;
}

TEST(CompositionKeys, OnlyWhatIsComposedCounts) {
    struct Case {
        const char* name;
        std::function<void(Clip&)> change;
        bool same;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Clip&) {}, true},
        {"the mode", [](Clip& c) { c.broll[0].mode = BRoll::Mode::pip; }, true},
        {"the search query", [](Clip& c) { c.broll[0].query = "forest"; }, true},
        {"the hook", [](Clip& c) { c.hook = "Another hook"; }, true},
        {"moved by a second", [](Clip& c) { c.broll[0].start += 1; c.broll[0].end += 1; }, false},
        {"the offset", [](Clip& c) { c.broll[0].offset = 0.5; }, false},
        {"the file", [](Clip& c) { c.broll[0].file = "other.mp4"; }, false},
        {"a second piece", [](Clip& c) { c.broll.push_back({"b2", 2.0, 2.5, BRoll::Mode::pip, std::string("x.mp4"), 0, {}}); }, false},
        {"the start trimmed", [](Clip& c) { c.start = 0.8; }, false},
    };
    const ClipScene before = sceneOf(withInsert());
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Clip changed = withInsert();
        row.change(changed);
        EXPECT_EQ(sameComposition(sceneOf(changed), before), row.same);
    }
}

} // namespace
} // namespace vantrel
