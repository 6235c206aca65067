// Style setters in clip and episode scope, and undo across both.
#include "SessionFakes.h"

#include <gtest/gtest.h>

using namespace vantrel;
using test::SessionRig;

namespace {

// The episode-wide style each ScopeRig starts from; caption size m is the value the cases call the
// episode's.
Style episodeStyle() {
    Style style;
    style.captions.size = CaptionStyle::Size::m;
    style.captions.textColor = "#FFFFFF";
    style.hook.duration = 3;
    return style;
}

// A SessionRig with two clips, c01 and c02 (30 to 40); in() opens the session in a scope, and
// patch() sets a stored clip's whole style patch.
struct ScopeRig : SessionRig {
    ScopeRig() : SessionRig({plainClip("c01"), plainClip("c02", 30, 40)}) { documents.styleValue = episodeStyle(); }
    ClipSession& in(EditScope scope) {
        ClipSession& s = open();
        s.setScope(scope);
        return s;
    }
    void patch(const std::string& id, StylePatch patch) {
        Clip clip = stored(id);
        // Assignment replaces any earlier patch rather than merging into it.
        clip.style = patch;
        documents.planValue.setClip(id, clip);
    }
};

StylePatch sized(CaptionStyle::Size size) {
    StylePatch p;
    p.captionSize = size;
    return p;
}

} // namespace

// Names and fields map both ways onto the same descriptor, choices answer only to their snake-case
// spelling, and a value of the wrong type is refused.
TEST(StyleFields, EveryPatchSettingHasOneDescriptorByName) {
    EXPECT_EQ(styleFields().size(), 26u); // every patch field but introOutroEnabled
    for (const StyleFieldInfo& info : styleFields()) {
        EXPECT_EQ(styleFieldNamed(info.name), info.field);
        EXPECT_EQ(&styleFieldInfo(info.field), &info);
    }
    EXPECT_FALSE(styleFieldNamed("introOutroEnabled"));
    EXPECT_EQ(styleChoiceNamed(StyleField::logoPosition, "bottom_left"), StyleValue{LogoStyle::Position::bottomLeft});
    EXPECT_FALSE(styleChoiceNamed(StyleField::logoPosition, "bottomLeft"));
    EXPECT_FALSE(styleChoiceNamed(StyleField::captionsEnabled, "true"));

    Style style;
    // hookDuration takes a number, so a string is refused and the style stays at its defaults.
    EXPECT_FALSE(writeStyleField(style, StyleField::hookDuration, std::string("4")));
    EXPECT_EQ(style, Style{});
    style.captions.y = 0.4;
    // Setting a position clears the optional free height.
    EXPECT_TRUE(writeStyleField(style, StyleField::captionPosition, CaptionStyle::Position::upper));
    EXPECT_FALSE(style.captions.y) << "a position replaces the free height";
}

// Each committed case saves the clip once, adds one undo step and one rebuild; an uncommitted one
// leaves the patch as it was and does none of these.
TEST(StyleScope, ClipScopeStoresTheWholeDifferenceAsThePatch) {
    struct Case {
        const char* name;
        std::optional<StylePatch> before;
        std::optional<bool> cutSilences;
        StyleField field;
        StyleValue value;
        std::optional<StylePatch> after; // none: nothing happens
        bool committed;
    };
    StylePatch pausesOn;
    pausesOn.removePauses = true;
    StylePatch largeAndPauses = sized(CaptionStyle::Size::l);
    largeAndPauses.removePauses = true;
    StylePatch redText;
    redText.captionTextColor = "#FF0000";
    // Its size m equals episodeStyle's, so this patch holds no real difference.
    StylePatch staleOverride = sized(CaptionStyle::Size::m); // equals the episode's
    const Case cases[] = {
        {"a value the patch already holds", sized(CaptionStyle::Size::l), {}, StyleField::captionSize,
         CaptionStyle::Size::l, sized(CaptionStyle::Size::l), false},
        {"a new value", {}, {}, StyleField::captionSize, CaptionStyle::Size::xl, sized(CaptionStyle::Size::xl), true},
        {"the episode's value removes the last override", sized(CaptionStyle::Size::l), {}, StyleField::captionSize,
         CaptionStyle::Size::m, std::nullopt, true},
        {"an override equal to the episode goes on any change", staleOverride, {}, StyleField::captionTextColor,
         std::string("#FF0000"), redText, true},
        {"a same-value set still rewrites a stale patch", staleOverride, {}, StyleField::captionSize,
         CaptionStyle::Size::m, std::nullopt, true},
        {"the clip's own pause choice joins the patch", {}, true, StyleField::captionSize, CaptionStyle::Size::l,
         largeAndPauses, true},
        {"pauses at the episode's value keep the clip's choice deciding", {}, true, StyleField::removePauses, false,
         std::nullopt, false},
    };
    for (const Case& c : cases) {
        // A fresh rig per case keeps the save and edit counters at zero.
        ScopeRig rig;
        Clip clip = rig.stored();
        clip.style = c.before;
        clip.cutSilences = c.cutSilences;
        rig.documents.planValue.setClip("c01", clip);
        ClipSession& session = rig.in(EditScope::clip);
        // Counted after opening, so only builds caused by the set are measured.
        const size_t builds = rig.player.shown.size();
        ASSERT_TRUE(session.setStyleField(c.field, c.value)) << c.name;
        EXPECT_EQ(rig.stored().style, c.committed ? c.after : c.before) << c.name;
        EXPECT_EQ(rig.documents.clipSaves, c.committed ? 1 : 0) << c.name;
        EXPECT_EQ(session.edits(), c.committed ? 1 : 0) << c.name;
        EXPECT_EQ(rig.player.shown.size(), builds + (c.committed ? 1 : 0)) << c.name;
        // Clip scope never saves the episode style or marks renders stale.
        EXPECT_EQ(rig.documents.styleSaves + rig.documents.staleMarks, 0) << c.name;
        EXPECT_EQ(rig.documents.styleValue, episodeStyle()) << c.name;
    }
}

TEST(StyleScope, EpisodeScopeWritesTheStyleAndMarksRendersStale) {
    {
        ScopeRig rig;
        // Setting the value the episode already has writes nothing and records no edit.
        ClipSession& session = rig.in(EditScope::episode);
        session.setStyleField(StyleField::captionSize, CaptionStyle::Size::m);
        EXPECT_EQ(rig.documents.writes(), 0) << "the episode's own value, no override here";
        EXPECT_EQ(session.edits(), 0);
    }
    {
        // Another clip's override stays; this clip and the rest follow the episode.
        ScopeRig rig;
        // c02 gets its own size override and is marked rendered, to see that an episode change
        // sends rendered clips back to planned while keeping their patches.
        rig.patch("c02", sized(CaptionStyle::Size::s));
        Clip rendered = rig.stored("c02");
        rendered.status = ClipStatus::rendered;
        rig.documents.planValue.setClip("c02", rendered);
        ClipSession& session = rig.in(EditScope::episode);
        session.setStyleField(StyleField::captionSize, CaptionStyle::Size::xl);
        EXPECT_EQ(rig.documents.styleValue.captions.size, CaptionStyle::Size::xl);
        EXPECT_EQ(rig.documents.staleMarks, 1);
        EXPECT_EQ(rig.stored("c02").status, ClipStatus::planned);
        EXPECT_EQ(rig.stored("c02").style, sized(CaptionStyle::Size::s));
        EXPECT_FALSE(rig.stored().style);
        // The episode change saves no clip; c02's override is left as stored.
        EXPECT_EQ(rig.documents.clipSaves, 0);
        EXPECT_EQ(session.edits(), 1);
        // Each shown entry pairs a clip with a style; back() is the latest build, here with the
        // new episode size.
        EXPECT_EQ(rig.player.shown.back().second.captions.size, CaptionStyle::Size::xl);
    }
    {
        // The episode's value while this clip overrides it: rewritten, override gone, one step.
        ScopeRig rig;
        // c01 overrides size and colour; setting size m in episode scope still saves the style,
        // marks renders stale and saves c01 without its size override, counted as one edit.
        StylePatch both = sized(CaptionStyle::Size::l);
        both.captionTextColor = "#00FF00";
        rig.patch("c01", both);
        ClipSession& session = rig.in(EditScope::episode);
        session.setStyleField(StyleField::captionSize, CaptionStyle::Size::m);
        EXPECT_EQ(rig.documents.styleSaves, 1);
        EXPECT_EQ(rig.documents.staleMarks, 1);
        EXPECT_EQ(rig.documents.clipSaves, 1);
        StylePatch colourOnly;
        colourOnly.captionTextColor = "#00FF00";
        EXPECT_EQ(rig.stored().style, colourOnly);
        EXPECT_EQ(session.edits(), 1);
    }
}

TEST(StyleScope, CaptionPositionTakesTheFreeHeightAway) {
    StylePatch ownY;
    ownY.captionY = 0.7;
    {
        ScopeRig rig;
        // The episode's free height is 0.5 and the clip's own is 0.7.
        rig.documents.styleValue.captions.y = 0.5;
        rig.patch("c01", ownY);
        // In clip scope the position drops the clip's captionY from its patch.
        rig.in(EditScope::clip).setStyleField(StyleField::captionPosition, CaptionStyle::Position::upper);
        StylePatch upper;
        upper.captionPosition = CaptionStyle::Position::upper;
        EXPECT_EQ(rig.stored().style, upper) << "the episode's y applies again: a patch can't remove one";
    }
    {
        ScopeRig rig;
        rig.documents.styleValue.captions.y = 0.5;
        rig.patch("c01", ownY);
        // In episode scope the episode's height is cleared and the clip's patch, which held only
        // its height, goes too.
        rig.in(EditScope::episode).setStyleField(StyleField::captionPosition, CaptionStyle::Position::upper);
        EXPECT_FALSE(rig.documents.styleValue.captions.y);
        EXPECT_EQ(rig.documents.styleValue.captions.position, CaptionStyle::Position::upper);
        EXPECT_FALSE(rig.stored().style);
    }
}

// Previews change only what is shown; stored documents stay untouched until a set.
TEST(StyleScope, PreviewsShowWithoutStoringAndTheFixedHeights) {
    ScopeRig rig;
    ClipSession& session = rig.in(EditScope::episode);
    ASSERT_TRUE(session.previewStyle("hookDuration", 5.5));
    EXPECT_EQ(rig.player.shown.back().second.hook.duration, 5.5);
    EXPECT_EQ(rig.documents.writes(), 0);
    // Brings the shown style back to the stored episode style after the preview.
    session.rebuildIfChanged();
    EXPECT_EQ(rig.player.shown.back().second, episodeStyle());

    session.setScope(EditScope::clip);
    // The preview uses fixedPreviewCaptionY, while setCaptionYFixed stores fixedCaptionY in the
    // clip's patch.
    session.previewCaptionYFixed();
    EXPECT_EQ(rig.player.shown.back().first.style->captionY, ClipSession::fixedPreviewCaptionY);
    EXPECT_EQ(rig.documents.writes(), 0);
    session.setCaptionYFixed();
    EXPECT_EQ(rig.stored().style->captionY, ClipSession::fixedCaptionY);

    // setStyle takes names with Qt values: a choice as a QString, a number as an int; an unknown
    // choice, a string for a boolean and logoScale 2 are refused.
    EXPECT_TRUE(session.setStyle("captionSize", QStringLiteral("xl")));
    EXPECT_EQ(rig.stored().style->captionSize, CaptionStyle::Size::xl);
    EXPECT_TRUE(session.setStyle("captionWordsPerLine", 4));
    EXPECT_EQ(rig.stored().style->captionWordsPerLine, 4);
    EXPECT_FALSE(session.setStyle("captionSize", QStringLiteral("huge")));
    EXPECT_FALSE(session.setStyle("captionsEnabled", QStringLiteral("yes")));
    EXPECT_FALSE(session.setStyle("logoScale", 2));
}

// Undo puts back only the caption colour; settings written straight to the documents without a
// step survive undo and redo.
TEST(StyleScope, UndoPutsBackOnlyTheSettingsItsEditChanged) {
    ScopeRig rig;
    ClipSession& session = rig.in(EditScope::episode);
    session.setStyleField(StyleField::captionTextColor, std::string("#FFCC00"));
    // Saved elsewhere without an undo step: a logo and a bleeped word.
    rig.documents.styleValue.logo.path = "/brand/logo.png";
    rig.documents.styleValue.cleanup.censorWords = {"darn"};
    session.undo();
    EXPECT_EQ(rig.documents.styleValue.captions.textColor, "#FFFFFF");
    EXPECT_EQ(rig.documents.styleValue.logo.path, "/brand/logo.png");
    EXPECT_EQ(rig.documents.styleValue.cleanup.censorWords, std::vector<std::string>{"darn"});
    // Two stale marks: one for the edit, one for its undo.
    EXPECT_EQ(rig.documents.staleMarks, 2);
    session.redo();
    EXPECT_EQ(rig.documents.styleValue.captions.textColor, "#FFCC00");
    EXPECT_EQ(rig.documents.styleValue.logo.path, "/brand/logo.png");
}

// Three steps: hook off in clip scope, duration 6 in episode scope, duration 2 in clip scope.
TEST(StyleScope, UndoAndRedoCrossBothScopes) {
    ScopeRig rig;
    ClipSession& session = rig.in(EditScope::clip);
    session.setStyleField(StyleField::hookEnabled, false);
    session.setScope(EditScope::episode);
    session.setStyleField(StyleField::hookDuration, 6.0);
    session.setScope(EditScope::clip);
    session.setStyleField(StyleField::hookDuration, 2.0);
    StylePatch both;
    both.hookEnabled = false;
    both.hookDuration = 2.0;
    EXPECT_EQ(rig.stored().style, both);

    // The first undo drops the clip's duration 2, the second puts the episode's duration back from
    // 6 to 3.
    session.undo();
    session.undo();
    EXPECT_EQ(rig.documents.styleValue.hook.duration, 3);
    StylePatch hidden;
    hidden.hookEnabled = false;
    EXPECT_EQ(rig.stored().style, hidden);
    // The third undo removes the clip's last override, so the patch is gone.
    session.undo();
    EXPECT_FALSE(rig.stored().style);
    EXPECT_EQ(rig.documents.styleValue, episodeStyle());

    // Redo replays the three steps in order, across both scopes.
    session.redo();
    session.redo();
    session.redo();
    EXPECT_EQ(rig.documents.styleValue.hook.duration, 6);
    EXPECT_EQ(rig.stored().style, both);
    EXPECT_EQ(session.edits(), 3);
}

TEST(StyleScope, AFailedEpisodeWriteKeepsNoStepAndShowsWhy) {
    ScopeRig rig;
    ClipSession& session = rig.in(EditScope::episode);
    // The fake's style save fails with this text; the set then keeps nothing, marks nothing stale,
    // records no undo step and shows the reason prefixed in saveError.
    rig.documents.failStyleSaves = "style.json: permission denied";
    session.setStyleField(StyleField::logoEnabled, true);
    EXPECT_EQ(rig.documents.styleValue, episodeStyle());
    EXPECT_EQ(rig.documents.staleMarks, 0);
    EXPECT_FALSE(session.canUndo());
    EXPECT_EQ(session.edits(), 0);
    EXPECT_EQ(session.saveError(), "The change wasn't saved: style.json: permission denied");
}
