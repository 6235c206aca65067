// The editor checks' log lines: a style patch's text, the clips that have
// one, where the captions are, and the lines of the edits and the reframing.
#include "Harness/EditorCheckRules.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::EditorCheckRules;

namespace {

// The text of a patch with no field set: every field, in the order stylePatchText writes them,
// with nil. It is compared with stylePatchText({}) and stands in for an empty patch's text in the
// clip-styles cases.
const QString unsetPatch = QStringLiteral(
    "StylePatch(captionTemplate: nil, captionSize: nil, captionPosition: nil, captionHighlightColor: nil, "
    "captionTextColor: nil, captionAccentColor: nil, captionFont: nil, captionUppercase: nil, "
    "captionWordsPerLine: nil, captionHighlightSpokenWord: nil, captionEmphasiseKeywords: nil, captionEmoji: nil, "
    "captionColourBySpeaker: nil, captionsEnabled: nil, hookEnabled: nil, hookTemplate: nil, hookDuration: nil, "
    "hookBackgroundColor: nil, hookTextColor: nil, hookFont: nil, logoEnabled: nil, logoPosition: nil, "
    "removeFillers: nil, removePauses: nil, captionY: nil, hookY: nil, introOutroEnabled: nil)");

// Every clip spans 1 to 20, and only the id and the patch vary. With the default no-patch
// argument, clipStylesText leaves the clip out.
Clip clipWith(const char* id, std::optional<StylePatch> style = std::nullopt) {
    Clip clip;
    clip.id = id;
    clip.start = 1;
    clip.end = 20;
    clip.style = std::move(style);
    return clip;
}

StylePatch captionsAt(double y) {
    StylePatch patch;
    patch.captionY = y;
    return patch;
}

// Only the kind and the rect vary between the caption-height cases. The other two members are
// always std::nullopt and true.
OverlayFrame checkFrame(OverlayKind kind, NormRect rect) { return {kind, std::nullopt, rect, true}; }

} // namespace

TEST(EditorCheckLines, StylePatchTextNamesEveryFieldInOrder) {
    // A default patch writes nil for every field, never an empty value.
    EXPECT_EQ(stylePatchText({}), unsetPatch);

    StylePatch patch;
    patch.captionTemplate = CaptionStyle::Template::karaoke;
    patch.captionFont = "Inter \"Bold\"";
    patch.captionWordsPerLine = 3;
    patch.captionUppercase = false;
    patch.hookDuration = 2.5;
    patch.logoPosition = LogoStyle::Position::bottomRight;
    patch.captionY = 0.22;
    patch.introOutroEnabled = false;
    const QString text = stylePatchText(patch);
    // Strings are quoted with inner quotes escaped, so Inter "Bold" becomes "Inter \"Bold\"".
    // Enums are written as names, so bottomRight becomes bottom_right. Doubles are written as set,
    // so 2.5 and 0.22 appear as they are. The unset hookY is still listed as nil.
    const std::pair<const char*, const char*> fields[] = {
        {"captionTemplate", "karaoke"}, {"captionFont", "\"Inter \\\"Bold\\\"\""}, {"captionWordsPerLine", "3"},
        {"captionUppercase", "false"},  {"hookDuration", "2.5"},                  {"logoPosition", "bottom_right"},
        {"captionY", "0.22"},           {"introOutroEnabled", "false"},           {"hookY", "nil"},
    };
    for (const auto& [name, value] : fields)
        EXPECT_TRUE(text.contains(QStringLiteral("%1: %2").arg(QLatin1String(name), QString::fromUtf8(value))))
            << name << " in " << text.toStdString();
    // The start and end pin the order: captionTemplate first, then captionSize (unset). The text
    // ends with captionY, hookY and introOutroEnabled.
    EXPECT_TRUE(text.startsWith(QStringLiteral("StylePatch(captionTemplate: karaoke, captionSize: nil,")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("captionY: 0.22, hookY: nil, introOutroEnabled: false)")));
}

// Each patched clip gives "id patch", and these are joined with "; ". With no patched clip the
// result is the empty string.
TEST(EditorCheckLines, ClipStylesListOnlyClipsWithAPatchInPlanOrder) {
    const struct {
        const char* name;
        std::vector<Clip> clips;
        QString expected;
    } cases[] = {
        {"no clips", {}, {}},
        {"no patches", {clipWith("c01"), clipWith("c02")}, {}},
        {"one patched", {clipWith("c01"), clipWith("c02", captionsAt(0.22))},
         QStringLiteral("c02 ") + stylePatchText(captionsAt(0.22))},
        {"plan order, not id order", {clipWith("c03", StylePatch{}), clipWith("c01", captionsAt(0.5))},
         QStringLiteral("c03 ") + unsetPatch + QStringLiteral("; c01 ") + stylePatchText(captionsAt(0.5))},
    };
    // In the last case, c03 carries a StylePatch with nothing set. It is still listed, because
    // having a patch at all counts, and it stays before c01 as the plan has it.
    for (const auto& c : cases) {
        ClipPlan plan;
        plan.clips = c.clips;
        EXPECT_EQ(clipStylesText(plan), c.expected) << c.name;
    }
}

// The height is y plus half the height of the first captions frame, written to two places, or
// "none". With {0.1, 0.5, 0.8, 0.2}: 0.5 + 0.1 = 0.60. With {0, 0.17, 1, 0.1}: 0.17 + 0.05 = 0.22,
// and the hook frame before it and the second captions frame after it are ignored.
TEST(EditorCheckLines, CaptionsHeightIsTheFirstCaptionsCentre) {
    const struct {
        const char* name;
        std::vector<OverlayFrame> frames;
        const char* expected;
    } cases[] = {
        {"no overlays", {}, "none"},
        {"no captions among them", {checkFrame(OverlayKind::hook, {0, 0.1, 1, 0.2})}, "none"},
        {"centre, not top", {checkFrame(OverlayKind::captions, {0.1, 0.5, 0.8, 0.2})}, "0.60"},
        {"the first captions entry",
         {checkFrame(OverlayKind::hook, {0, 0.9, 1, 0.1}), checkFrame(OverlayKind::captions, {0, 0.17, 1, 0.1}),
          checkFrame(OverlayKind::captions, {0, 0.7, 1, 0.1})},
         "0.22"},
        {"rounded to two places", {checkFrame(OverlayKind::captions, {0, 0.3333, 1, 0.0})}, "0.33"},
    };
    for (const auto& c : cases) EXPECT_EQ(captionsHeightText(c.frames), c.expected) << c.name;
}

// The edited clip has 2 texts, 1 removed span and 2 crop overrides. Only the first override has a
// path, of 7 points.
TEST(EditorCheckLines, AfterEditsAndReframeLinesReadTheClipAsPlanned) {
    Clip edited = clipWith("c03", captionsAt(0.22));
    edited.texts.resize(2);
    edited.removed = {TimeSpan{1.2, 1.5}};
    CropOverride followed;
    followed.path.resize(7);
    edited.crops = {followed, CropOverride{}};
    const Clip plain = clipWith("c01");

    // The style part is the clip's patch text. A clip with no patch, or a null clip, reads "no
    // style" with zero counts.
    EXPECT_EQ(afterEditsLine(&edited, true),
              QStringLiteral("After edits: ") + stylePatchText(captionsAt(0.22)) +
                  QStringLiteral(", 2 text, 1 cut, still playing true"));
    EXPECT_EQ(afterEditsLine(&plain, false), "After edits: no style, 0 text, 0 cut, still playing false");
    EXPECT_EQ(afterEditsLine(nullptr, false), "After edits: no style, 0 text, 0 cut, still playing false")
        << "a clip gone from the plan";
    // The time is written to one decimal, so 0.46 becomes 0.5. When the button is not shown,
    // nothing else is written.
    EXPECT_EQ(playButtonLine(true, true, 0.46), "Play button: playing true at 0.5 s");
    EXPECT_EQ(playButtonLine(false, false, 0), "Play button: not shown");
    EXPECT_EQ(wordCutLine(QStringLiteral("show")), "Cut the word \"show\" in the transcript");
    EXPECT_EQ(wordCutLine(std::nullopt), "Cut no word: none shown inside the clip");

    const struct {
        const char* name;
        const Clip* clip;
        std::optional<std::string> note;
        const char* expected;
    } reframes[] = {
        {"followed", &edited, std::nullopt, "Reframe: 2 hand-set framing, 7 points followed. "},
        {"with a note", &edited, "Lost it at 2.1 s.", "Reframe: 2 hand-set framing, 7 points followed. Lost it at 2.1 s."},
        {"failed follow", &plain, "Following stopped: The video can't be read.",
         "Reframe: 0 hand-set framing, 0 points followed. Following stopped: The video can't be read."},
        {"clip gone", nullptr, std::nullopt, "Reframe: 0 hand-set framing, 0 points followed. "},
    };
    // A missing note leaves the line ending in ". " with its trailing space.
    for (const auto& c : reframes) EXPECT_EQ(reframeLine(c.clip, c.note), c.expected) << c.name;

    // The three heights are placed as given, in order: where the captions are, where they are
    // while dragging, and where they are after letting go.
    EXPECT_EQ(liveDragLine("0.78", "0.60", "0.22"),
              "Live drag: captions at 0.78, 0.60 while dragging, 0.22 after letting go without saving");
    EXPECT_EQ(followLimitLine(600), "Following still going after 600 s, stopped");
}
