// Style settings by key path: flattening, changed paths, prefix tests, reset
// and write surgery, and the style form's marks built on them.

#include "Model/Preset.h"
#include "StyleForm/FormSections.h"
#include "StyleForm/StyleChanges.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vantrel;

namespace {

// Every case is measured against the bold preset's style, so the paths a case expects are exactly
// the fields its change alters from that preset.
Style base() { return Preset::bold().style; }

// Copies the base and applies one change, so each table row only has to describe how it differs
// from the bold preset.
Style changed(const std::function<void(Style&)>& change) {
    Style style = base();
    change(style);
    return style;
}

} // namespace

// Flattening turns nested fields into dotted snake_case keys whose values are JSON text. A vector
// stays one leaf, so no indexed key such as ".0" appears. An optional without a value adds no key
// at all.
TEST(StyleChanges, FlattensToDottedPathsWithArraysAsLeavesAndUnsetOptionalsAbsent) {
    Style style = base();
    style.cleanup.censorWords = {"darn", "heck"};
    const auto flat = flattenedStyle(style);
    // The array is stored whole as compact JSON, and string values keep their quotes, as the
    // layout and text colour lines show.
    EXPECT_EQ(flat.at("cleanup.censor_words"), R"(["darn","heck"])");
    EXPECT_EQ(flat.at("layout"), R"("auto")");
    EXPECT_EQ(flat.at("captions.text_color"), R"("#FFFFFF")");
    EXPECT_FALSE(flat.count("cleanup.censor_words.0"));
    for (const char* unset : {"captions.y", "hook.y", "logo.path", "intro_outro.intro", "intro_outro.outro"})
        EXPECT_FALSE(flat.count(unset)) << unset;
    // The empty bumper object adds no path of its own.
    EXPECT_FALSE(flat.count("intro_outro"));
}

TEST(StyleChanges, ChangedPathsBetweenTwoStyles) {
    // Each row names a change and the exact set of flattened paths it must produce. Because arrays
    // compare as whole leaves, the row that only reorders the filler words still yields a changed
    // path.
    const struct {
        const char* name;
        std::function<void(Style&)> change;
        std::set<std::string> paths;
    } cases[] = {
        {"nothing", [](Style&) {}, {}},
        {"caption text colour", [](Style& s) { s.captions.textColor = "#000000"; }, {"captions.text_color"}},
        {"word order alone", [](Style& s) { s.cleanup.fillerWords = {"uh", "um", "erm", "you know", "like", "i mean", "sort of"}; },
         {"cleanup.filler_words"}},
        {"an optional set only here", [](Style& s) { s.captions.y = 0.4; }, {"captions.y"}},
        {"a logo file and a layout", [](Style& s) { s.logo.path = "/brand/a.png"; s.layout = LayoutMode::split; },
         {"logo.path", "layout"}},
    };
    // The changed style goes first and the base second. The result is a std::set, so the order in
    // which paths are found plays no part.
    for (const auto& c : cases) EXPECT_EQ(changedStylePaths(changed(c.change), base()), c.paths) << c.name;
}

// The prefix is matched on the raw path text, not on whole segments, so "capt" counts as changed
// through captions.text_color. A null base means nothing is ever changed.
TEST(StyleChanges, PrefixTestIsOnPlainTextAndNeedsABase) {
    const Style style = changed([](Style& s) { s.captions.textColor = "#000000"; });
    const Style reference = base();
    const struct {
        const char* prefix;
        bool changed;
    } cases[] = {{"captions.text_color", true}, {"captions", true}, {"capt", true}, {"captions.font", false},
                 {"hook.text_color", false}, {"hook", false}};
    for (const auto& c : cases) EXPECT_EQ(isStyleChanged(style, &reference, c.prefix), c.changed) << c.prefix;
    // With no base nothing counts as changed, even for the prefix that counted as changed just
    // above.
    EXPECT_FALSE(isStyleChanged(style, nullptr, "captions"));
}

TEST(StyleChanges, ResetPutsOnePathBackAndLeavesTheRest) {
    const Style reference = base();
    Style style = reference;
    style.captions.templateKind = CaptionStyle::Template::karaoke;
    style.captions.font = "Other";
    style.captions.y = 0.3;
    style.logo.path = "/brand/logo.png";

    // Resetting captions.template copies only that path from the reference. The other three edits
    // stay, so the changed set shrinks from four paths to three.
    const Style template_ = resettingStylePath(style, "captions.template", reference);
    EXPECT_EQ(template_.captions.templateKind, reference.captions.templateKind);
    EXPECT_EQ(template_.captions.font, "Other");
    EXPECT_EQ(changedStylePaths(template_, reference), (std::set<std::string>{"captions.font", "captions.y", "logo.path"}));

    // A path the base leaves unset is removed.
    EXPECT_FALSE(resettingStylePath(style, "captions.y", reference).captions.y);
    // The reference has no logo path, so resetting it empties the optional instead of writing a
    // value.
    EXPECT_FALSE(resettingStylePath(style, "logo.path", reference).logo.path);
    // A path naming an object replaces the whole object, unset optionals included.
    EXPECT_EQ(resettingStylePath(style, "captions", reference).captions, reference.captions);
    // A result that does not decode leaves the style as it was.
    EXPECT_EQ(resettingStylePath(style, "captions.template.kind", reference), style);
    // The test expects stray leading, doubled and trailing dots to still reach captions.font, so
    // the font comes back from the reference.
    EXPECT_EQ(resettingStylePath(style, "..captions..font..", reference).captions.font, reference.captions.font);
}

// settingStylePath returns an empty optional when the written value does not decode into a Style.
// The refused cases here are unknown template text, a string for a bool field, and an empty path.
TEST(StyleChanges, WritingAPathKeepsTheStyleWhenTheValueDoesNotFit) {
    const Style style = base();
    const auto written = settingStylePath(style, "captions.template", "karaoke");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->captions.templateKind, CaptionStyle::Template::karaoke);
    EXPECT_FALSE(settingStylePath(style, "captions.template", "wavy"));
    EXPECT_FALSE(settingStylePath(style, "captions.enabled", "yes"));
    // An empty path names no setting, so even a well-typed value is refused.
    EXPECT_FALSE(settingStylePath(style, "", true));
    // Writing JSON null to an optional path unsets it instead of failing.
    const auto unset = settingStylePath(changed([](Style& s) { s.logo.path = "/a.png"; }), "logo.path", nullptr);
    ASSERT_TRUE(unset);
    EXPECT_FALSE(unset->logo.path);
    // styleValueAt reads the flattened JSON value, and the preset's hook duration compares equal
    // to 3.0. An unknown path gives JSON null instead of throwing.
    EXPECT_EQ(styleValueAt(style, "hook.duration"), 3.0);
    EXPECT_TRUE(styleValueAt(style, "hook.missing").is_null());
}

// A section is marked only while the value at its reset path differs from the base. Edits to the
// accent colour, hook text colour, colour name, censor mode or logo scale and opacity lie on no
// marked section's reset path, so they mark nothing.
TEST(StyleFormMarks, ASectionIsMarkedOnlyWhileItsResetPathDiffers) {
    const struct {
        const char* name;
        std::function<void(Style&)> change;
        std::set<std::string> marked;
    } cases[] = {
        {"nothing", [](Style&) {}, {}},
        {"caption accent alone", [](Style& s) { s.captions.accentColor = "#123456"; }, {}},
        {"caption text colour", [](Style& s) { s.captions.textColor = "#123456"; }, {"captions.colours"}},
        {"hook text alone", [](Style& s) { s.hook.textColor = "#123456"; }, {}},
        {"hook box colour", [](Style& s) { s.hook.backgroundColor = "#123456"; }, {"hook.colours"}},
        {"hook colour name", [](Style& s) { s.hook.colorName = "Saffron"; }, {}},
        {"censor mode alone", [](Style& s) { s.cleanup.censorMode = Cleanup::CensorMode::mute; }, {}},
        {"a bleeped word", [](Style& s) { s.cleanup.censorWords = {"darn"}; }, {"cleanup.bleeped"}},
        {"logo size and opacity", [](Style& s) { s.logo.scale = 0.2; s.logo.opacity = 0.5; }, {}},
        {"layout", [](Style& s) { s.layout = LayoutMode::four; }, {"layout.framing"}},
        {"intro and template", [](Style& s) { s.introOutro.intro = "/i.mp4"; s.captions.templateKind = CaptionStyle::Template::clean; },
         {"brand.intro", "captions.style"}},
    };
    const Style reference = base();
    for (const auto& c : cases) {
        const Style style = changed(c.change);
        std::set<std::string> marked;
        // Each markable section is checked against the bold preset and then again with a null
        // base, which must never mark anything.
        for (const FormSection& section : markedFormSections())
            if (sectionMarked(section, style, &reference)) marked.insert(section.id);
        EXPECT_EQ(marked, c.marked) << c.name;
        for (const FormSection& section : markedFormSections())
            EXPECT_FALSE(sectionMarked(section, style, nullptr)) << c.name << " without a base";
    }
    // The colours' flag covers both colours even where no reset is offered.
    const Style accent = changed([](Style& s) { s.captions.accentColor = "#123456"; });
    // sectionChanged looks at every field of the colours section. sectionResettable, and with it
    // the mark, looks only at the reset path, and the accent colour is not on that path.
    EXPECT_TRUE(sectionChanged(*formSection("captions.colours"), accent, &reference));
    EXPECT_FALSE(sectionResettable(*formSection("captions.colours"), accent, &reference));
}

TEST(StyleFormMarks, ResettingASectionClearsItsMarkAndRestoresOnlyItsPath) {
    const Style reference = base();
    Style style = reference;
    style.captions.textColor = "#123456";
    style.captions.accentColor = "#654321";
    const FormSection& colours = *formSection("captions.colours");
    // The section's resetPath is used as the path, so only the text colour returns and the accent
    // edit survives.
    const Style reset = resettingStylePath(style, colours.resetPath, reference);
    EXPECT_EQ(reset.captions.textColor, reference.captions.textColor);
    EXPECT_EQ(reset.captions.accentColor, "#654321");
    EXPECT_FALSE(sectionMarked(colours, reset, &reference));

    Style framing = reference;
    framing.layout = LayoutMode::gameplay;
    // The framing section's reset path covers the layout mode, so resetting it restores the
    // preset's layout.
    EXPECT_EQ(resettingStylePath(framing, formSection("layout.framing")->resetPath, reference).layout, reference.layout);
}

// Tools without a group of their own (trim, text, broll, ask) fall back to the captions group.
TEST(StyleFormMarks, EachToolShowsItsGroup) {
    const struct {
        EditorTool tool;
        const char* group;
    } cases[] = {{EditorTool::captions, "captions"}, {EditorTool::hook, "hook"}, {EditorTool::layout, "layout"},
                 {EditorTool::brand, "brand"}, {EditorTool::cleanup, "cleanup"}, {EditorTool::trim, "captions"},
                 {EditorTool::text, "captions"}, {EditorTool::broll, "captions"}, {EditorTool::ask, "captions"}};
    // toolName is used only to label a failing case.
    for (const auto& c : cases) EXPECT_EQ(formGroup(c.tool), c.group) << toolName(c.tool);
}
