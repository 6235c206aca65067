// The Style tab's texts and choices: the change line, the notes under the
// rows, the sample switcher and the name a saved preset gets.

#include "StyleTab/StyleTabRules.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

Clip styledClip(const std::string& id, std::optional<StylePatch> style = std::nullopt) {
    Clip made;
    made.id = id;
    made.style = std::move(style);
    return made;
}

StylePatch ownColour() {
    StylePatch patch;
    patch.captionTextColor = "#FFD23F";
    return patch;
}

} // namespace

TEST(StyleTabRules, ChangeLineCountsAndListsTheGroups) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        std::vector<std::string> labels;
        const char* line;
    } cases[] = {
        {{}, "No changes since you imported"},
        {{"captions"}, "1 change since: captions"},
        {{"captions", "the hook"}, "2 changes since: captions and the hook"},
        // The locale's own list form (US English puts a comma before "and").
        {{"captions", "the hook", "layout"}, "3 changes since: captions, the hook, and layout"},
    };
    for (const auto& c : cases) EXPECT_EQ(StyleTabRules::changeLine(c.labels, english).toStdString(), c.line);
}

TEST(StyleTabRules, ClipsNoteWritesTheCountAsItIs) {
    EXPECT_EQ(StyleTabRules::clipsNote(0),
              "Changes here apply to all 0 clips. To change one clip only, open it and choose This clip.");
    EXPECT_EQ(StyleTabRules::clipsNote(1),
              "Changes here apply to all 1 clips. To change one clip only, open it and choose This clip.");
}

TEST(StyleTabRules, OwnStyleNoteNamesClipsWithARealPatchInFileOrder) {
    const std::vector<Clip> ordered = {styledClip("c2"), styledClip("c3"), styledClip("c1"), styledClip("c4")};
    const struct {
        std::vector<Clip> plan;
        const char* note;
    } cases[] = {
        {{styledClip("c1"), styledClip("c2")}, ""},
        // A patch that sets nothing is no style of its own.
        {{styledClip("c1", StylePatch{}), styledClip("c2")}, ""},
        {{styledClip("c1"), styledClip("c4", ownColour())}, "Clip 4 has its own style, which stays as it is."},
        // File order, numbered by the display order.
        {{styledClip("c4", ownColour()), styledClip("c1"), styledClip("c2", ownColour())},
         "Clip 4, Clip 1 have their own style, which stays as it is."},
        // A clip missing from the ordered ones counts as the first.
        {{styledClip("gone", ownColour()), styledClip("c3", ownColour())}, "Clip 1, Clip 2 have their own style, which stays as it is."},
    };
    for (const auto& c : cases) EXPECT_EQ(StyleTabRules::ownStyleNote(c.plan, ordered).toStdString(), c.note);
}

TEST(StyleTabRules, SampleSwitcherWrapsAndTheShownClipIsHeldToTheLast) {
    const struct {
        int stored, count;
        std::optional<int> shown;
        int previous, next;
    } cases[] = {
        {0, 0, std::nullopt, 0, 0},
        {0, 3, 0, 2, 1},
        {2, 3, 2, 1, 0},
        // Clips were removed under a stored index: shown as the last, steps from the stored one.
        {2, 1, 0, 0, 0},
        {5, 3, 2, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StyleTabRules::shownSample(c.stored, c.count), c.shown) << c.stored << "/" << c.count;
        EXPECT_EQ(StyleTabRules::previousSample(c.stored, c.count), c.previous) << c.stored << "/" << c.count;
        EXPECT_EQ(StyleTabRules::nextSample(c.stored, c.count), c.next) << c.stored << "/" << c.count;
    }
}

TEST(StyleTabRules, PresetNameFallsBackToTheTitleThenTheFolder) {
    const struct {
        QString typed;
        std::optional<QString> title;
        QString name;
    } cases[] = {
        {"  Weekly show\t", QString("Talk"), "Weekly show"},
        {" \t ", QString("Talk"), "Talk"},
        {"", std::nullopt, "Episode 12"},
        // Only spaces and tabs are trimmed.
        {"\nLate", QString("Talk"), "\nLate"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleTabRules::presetName(c.typed, c.title, "/videos/Vantrel/Episode 12/"), c.name)
            << c.typed.toStdString();
}
