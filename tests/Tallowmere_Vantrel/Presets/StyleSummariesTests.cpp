// The one-line style texts of the Style tab and the preset library.

#include "Model/Preset.h"
#include "Presets/StyleSummaries.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vantrel;

// Each case starts from the bold preset and changes single fields, so each expected string shows
// which fields a summary reads; the parts are joined by a middle dot (U+00B7).
TEST(StyleSummaries, CaptionAndHookLines) {
    CaptionStyle captions = Preset::bold().style.captions;
    captions.templateKind = CaptionStyle::Template::bold;
    captions.size = CaptionStyle::Size::l;
    captions.position = CaptionStyle::Position::lower;
    captions.highlightSpokenWord = true;
    // Size l reads "Large" and position lower reads "Low", and the spoken-word clause is added
    // only while highlightSpokenWord is true.
    EXPECT_EQ(captionsLine(captions), "Bold \u00B7 Large \u00B7 Low \u00B7 spoken word highlighted");
    captions.highlightSpokenWord = false;
    captions.size = CaptionStyle::Size::xl;
    captions.position = CaptionStyle::Position::upper;
    // With highlighting off, the last part is dropped entirely rather than written as a negative
    // clause.
    EXPECT_EQ(captionsLine(captions), "Bold \u00B7 Extra large \u00B7 Top");
    captions.enabled = false;
    // A disabled caption style collapses to "Off", whatever its size, position and template hold.
    EXPECT_EQ(captionsLine(captions), "Off");

    HookStyle hook = Preset::bold().style.hook;
    hook.colorName = "Yellow";
    hook.font = "Avenir Next Demi Bold";
    hook.duration = 3;
    // The colour name is written in lower case ("Yellow" becomes "yellow"), the font as given, and
    // a duration of 3 with one decimal, "3.0 s".
    EXPECT_EQ(hookLine(hook), "Bar \u00B7 yellow \u00B7 Avenir Next Demi Bold \u00B7 3.0 s");
    hook.colorName = "";
    hook.font = "";
    hook.templateKind = HookStyle::Template::card;
    // Empty colour and font strings leave no empty parts in the line, so only the card template
    // and the duration remain.
    EXPECT_EQ(hookLine(hook), "Card \u00B7 3.0 s");
    hook.enabled = false;
    EXPECT_EQ(hookLine(hook), "Off");
}

TEST(StyleSummaries, LayoutBrandAndCleanupLines) {
    Style style = Preset::bold().style;
    // With no aspect passed, the bold style reads "9:16" and its auto layout; passing
    // Aspect::landscape gives "16:9", and the screenshare layout reads "Screen".
    EXPECT_EQ(layoutLine(style, std::nullopt), "9:16 \u00B7 Auto (follows the speaker)");
    style.layout = LayoutMode::screenshare;
    EXPECT_EQ(layoutLine(style, Aspect::landscape), "16:9 \u00B7 Screen");

    // A logo counts only when it is both enabled and has a path: enabled without a file, or a file
    // while off, both read like no branding at all.
    const struct {
        const char* name;
        std::function<void(Style&)> change;
        const char* line;
    } brands[] = {
        {"nothing", [](Style&) {}, "No logo, intro or outro"},
        {"logo without a file", [](Style& s) { s.logo.enabled = true; }, "No logo, intro or outro"},
        {"logo off", [](Style& s) { s.logo.path = "/l.png"; }, "No logo, intro or outro"},
        {"everything",
         [](Style& s) {
             s.logo.enabled = true;
             s.logo.path = "/l.png";
             s.logo.position = LogoStyle::Position::topRight;
             s.introOutro.intro = "/i.mp4";
             s.introOutro.outro = "/o.mp4";
         },
         "Logo top right \u00B7 intro \u00B7 outro"},
        {"bumpers only", [](Style& s) { s.introOutro.intro = "/i.mp4"; s.introOutro.outro = "/o.mp4"; },
         "Intro \u00B7 outro"},
    };
    // Each case changes its own fresh copy of the bold style, so no change leaks into the next
    // case; the case name is streamed into a failing expectation.
    for (const auto& c : brands) {
        Style each = Preset::bold().style;
        c.change(each);
        EXPECT_EQ(brandLine(each), c.line) << c.name;
    }

    // The bleeped-word count picks the wording: zero reads "No bleeped words", one takes the
    // singular "word", two the plural.
    const struct {
        bool fillers, pauses;
        std::vector<std::string> words;
        const char* line;
    } cleanups[] = {
        {true, true, {}, "Fillers and pauses removed \u00B7 No bleeped words"},
        {true, false, {"a"}, "Fillers removed \u00B7 1 bleeped word"},
        {false, true, {"a", "b"}, "Pauses removed \u00B7 2 bleeped words"},
        {false, false, {}, "Nothing removed \u00B7 No bleeped words"},
    };
    for (const auto& c : cleanups) {
        // A default Cleanup is used, so only the three fields set here differ between cases.
        Cleanup cleanup;
        cleanup.removeFillers = c.fillers;
        cleanup.removePauses = c.pauses;
        cleanup.censorWords = c.words;
        EXPECT_EQ(cleanupLine(cleanup), c.line);
    }
}

// Changing several fields of one group gives that group's label once, and labels keep a fixed
// order regardless of the order of changes: the "every group" case changes clean up first yet
// expects it last.
TEST(StyleSummaries, ChangeLabelsListEachChangedGroupOnceInOrder) {
    const Preset preset = Preset::clean();
    const struct {
        const char* name;
        std::function<void(Style&)> change;
        std::vector<std::string> labels;
    } cases[] = {
        {"nothing", [](Style&) {}, {}},
        {"font and logo opacity", [](Style& s) { s.captions.font = "X"; s.logo.opacity = 0.3; }, {"captions", "the logo"}},
        {"several caption settings", [](Style& s) { s.captions.font = "X"; s.captions.size = CaptionStyle::Size::xl; },
         {"captions"}},
        {"every group",
         [](Style& s) {
             // Flipping keepBreath counts as a clean-up change whichever value the preset held.
             s.cleanup.keepBreath = !s.cleanup.keepBreath;
             s.layout = LayoutMode::four;
             s.introOutro.outro = "/o.mp4";
             s.hook.font = "Y";
             s.captions.y = 0.5;
             s.logo.enabled = true;
         },
         {"captions", "the hook", "the logo", "intro and outro", "layout", "clean up"}},
    };
    for (const auto& c : cases) {
        Style style = preset.style;
        c.change(style);
        EXPECT_EQ(changeLabels(style, preset), c.labels) << c.name;
        // With no preset to compare against, every case gives an empty list, even the one that
        // changes every group.
        EXPECT_TRUE(changeLabels(style, std::nullopt).empty()) << c.name;
    }
}

// A user's preset (builtIn false) reads its episodesStarted count: 0 gives "Not used yet", 1 the
// singular "episode", 3 the plural.
TEST(StyleSummaries, PresetUsageLine) {
    Preset mine = Preset::clean();
    mine.builtIn = false;
    const std::pair<int, const char*> counts[] = {{0, "Not used yet"}, {1, "Used by 1 episode"}, {3, "Used by 3 episodes"}};
    for (auto [count, line] : counts) {
        mine.episodesStarted = count;
        EXPECT_EQ(presetUsageLine(mine), line);
    }
    // A built-in preset shows a description instead of a usage count, here the clean preset's
    // "Boxed sentence case".
    EXPECT_EQ(presetUsageLine(Preset::clean()), "Boxed sentence case");
}
