// The tool panels' plain rules: the shell's table, text on a colour, the hook
// line's limit, text timing, layout labels and hints, the clean-up hint and
// the ask request.
#include "Panels/PanelRules.h"

#include "Pipeline/AgentPrompts.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using namespace PanelRules;

// Each row names the tool chosen, the panel actually shown for it, that panel's header and whether
// the scope picker appears. Trim has no panel of its own: it shows the captions panel, so it reads
// "Captions" and keeps the scope picker, while text, B-roll, layout and ask show no picker.
TEST(PanelRules, ShellShowsOnePanelPerToolAndTheScopeOnlyForLookTools) {
    struct Row {
        EditorTool tool;
        EditorTool shown;
        const char* header;
        bool scope;
    };
    const Row rows[] = {
        {EditorTool::trim, EditorTool::captions, "Captions", true},
        {EditorTool::captions, EditorTool::captions, "Captions", true},
        {EditorTool::hook, EditorTool::hook, "Hook", true},
        {EditorTool::text, EditorTool::text, "Text", false},
        {EditorTool::broll, EditorTool::broll, "B-roll", false},
        {EditorTool::layout, EditorTool::layout, "Layout", false},
        {EditorTool::brand, EditorTool::brand, "Brand", true},
        {EditorTool::cleanup, EditorTool::cleanup, "Clean up", true},
        {EditorTool::ask, EditorTool::ask, "Ask", false},
    };
    for (const Row& row : rows) {
        // The trace names the tool, so a failure inside this loop tells which row broke, not only
        // the two values that differ.
        SCOPED_TRACE(std::string(toolName(row.tool)));
        EXPECT_EQ(shownTool(row.tool), row.shown);
        EXPECT_EQ(headerText(row.tool), row.header);
        EXPECT_EQ(hasScopePicker(row.tool), row.scope);
    }
}

// The cut-off is strict: a grey of exactly 0.6 still gets white text. White, a bright yellow, the
// invalid QColor and a yellow given in HSV all get black, so a colour is judged the same whatever
// form it was made in.
TEST(PanelRules, ReadableTextColourTurnsBlackOnlyAboveLuminance0_6) {
    struct Row {
        QColor background;
        QColor expected;
    };
    const Row rows[] = {
        {QColor(Qt::white), QColor(Qt::black)},
        {QColor("#FFD23F"), QColor(Qt::black)},          // a bright yellow
        {QColor::fromRgbF(0.6f, 0.6f, 0.6f), QColor(Qt::white)}, // exactly 0.6
        {QColor("#FF6A3D"), QColor(Qt::white)},
        {QColor(Qt::black), QColor(Qt::white)},
        {QColor(), QColor(Qt::black)}, // no colour counts as white
        {QColor::fromHsvF(0.16, 0.9, 1.0), QColor(Qt::black)}, // not given in RGB
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.background.name().toStdString());
        EXPECT_EQ(readableTextColor(row.background), row.expected);
    }
}

// Stored values outside 2 to 5 are shown at the nearer bound and values inside pass through, e.g.
// 7 shows as 5 and 1 or -4 show as 2.
TEST(PanelRules, WordsPerLineShowHeldToTwoToFive) {
    const std::pair<int, int> rows[] = {{1, 2}, {2, 2}, {3, 3}, {5, 5}, {7, 5}, {-4, 2}};
    for (const auto& [stored, shown] : rows) EXPECT_EQ(shownWordsPerLine(stored), shown) << stored;
}

// Length counts characters as a reader sees them, not bytes or code points, so one multi-byte
// character counts once and the 90 limit falls between characters.
TEST(PanelRules, HookLineKeepsNinetyCharactersAndTheCounterWarnsFrom81) {
    // The byte length of this string is far more than one, so the expected kept prefix of 90 times
    // family.size() bytes only matches if cappedHook counts each copy as a single character.
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"; // one character
    // A plain e followed by a combining mark: 89 letters plus two of these make 91 characters, so
    // the second one is dropped whole rather than split from its accent, and the counter reads 90.
    const std::string e = "e\xCC\x81";                                                               // e + accent
    std::string families;
    for (int i = 0; i < 95; ++i) families += family;
    struct Row {
        std::string typed;
        std::string kept;
        const char* counter;
        bool warns;
    };
    // Each row runs the typed text through cappedHook and then checks the counter and warning on
    // what was kept, so 120 letters read "90 of 90". The warning starts at 81 characters: 81
    // warns, 80 does not, and empty text reads "0 of 90".
    const Row rows[] = {
        {std::string(120, 'a'), std::string(90, 'a'), "90 of 90", true},
        {std::string(90, 'a'), std::string(90, 'a'), "90 of 90", true},
        {std::string(81, 'a'), std::string(81, 'a'), "81 of 90", true},
        {std::string(80, 'a'), std::string(80, 'a'), "80 of 90", false},
        {"", "", "0 of 90", false},
        // Characters as people see them, never cut inside one.
        {families, families.substr(0, 90 * family.size()), "90 of 90", true},
        {std::string(89, 'a') + e + e, std::string(89, 'a') + e, "90 of 90", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed.size());
        const std::string kept = cappedHook(row.typed);
        EXPECT_EQ(kept, row.kept);
        EXPECT_EQ(hookCounter(kept), row.counter);
        EXPECT_EQ(hookCounterWarns(kept), row.warns);
    }
    EXPECT_EQ(durationNote(3.5), "3.5 s");
}

// Moving one edge to the playhead keeps the other edge where it is. If the playhead lies beyond
// the other edge, the moved edge stops 0.3 s short of it: start dragged to 16 with end 15 gives
// 14.7. Nothing else bounds it, so start can move to 5 and end to 40.
TEST(PanelRules, StartAndEndHereKeepATextAtLeastAThirdOfASecond) {
    TextOverlay text;
    text.start = 12;
    text.end = 15;
    struct Row {
        bool start;
        double playhead;
        double expectedStart, expectedEnd;
    };
    const Row rows[] = {
        {true, 13, 13, 15},     // inside
        {true, 16, 14.7, 15},   // after the end: 0.3 s before it
        {true, 5, 5, 15},       // not held to anything else
        {false, 14, 12, 14},
        {false, 11, 12, 12.3},  // before the start: 0.3 s after it
        {false, 40, 12, 40},
    };
    for (const Row& row : rows) {
        const TextOverlay moved = row.start ? startingHere(text, row.playhead) : endingHere(text, row.playhead);
        // EXPECT_NEAR with a tiny margin because results such as 15 - 0.3 and 12 + 0.3 are not
        // exact in doubles.
        EXPECT_NEAR(moved.start, row.expectedStart, 1e-9) << row.playhead;
        EXPECT_NEAR(moved.end, row.expectedEnd, 1e-9) << row.playhead;
    }
}

TEST(PanelRules, TextRowTimesAndSeeksFollowTheOutput) {
    CutList kept;
    kept.kept = {{10, 30}};
    TextOverlay text;
    text.start = 12.4;
    text.end = 15.6;
    EXPECT_EQ(textTimeLine(text, &kept), "0:02 to 0:06");
    ASSERT_TRUE(textSeekTime(text, &kept));
    EXPECT_NEAR(*textSeekTime(text, &kept), 2.45, 1e-6);

    // Wholly inside a removed part, or no preview yet: no line and no seek.
    CutList cut;
    // With kept parts 10–12 and 16–30, the text's 12.4–15.6 lies wholly in the removed gap, so it
    // has no output time to show or seek to.
    cut.kept = {{10, 12}, {16, 30}};
    EXPECT_FALSE(textTimeLine(text, &cut));
    EXPECT_FALSE(textSeekTime(text, &cut));
    EXPECT_FALSE(textTimeLine(text, nullptr));
}

// A "manual" speaker marks a hand-framed piece and wins over any layout. Fill adds the speaker's
// name only when a transcript is given and knows the id; an unknown S9, no speaker or no
// transcript all leave plain "Fill", and other layouts never show a name.
TEST(PanelRules, LayoutPieceLabels) {
    Transcript transcript;
    transcript.speakers = {{"S1", "Ana", 10}};
    struct Row {
        LayoutMode layout;
        std::optional<std::string> speaker;
        bool withTranscript;
        const char* label;
    };
    const Row rows[] = {
        {LayoutMode::fill, "manual", true, "Framed by you"},
        {LayoutMode::split, "manual", true, "Framed by you"},
        {LayoutMode::fill, "S1", true, "Fill \u00B7 Ana"},
        {LayoutMode::fill, "S9", true, "Fill"},
        {LayoutMode::fill, std::nullopt, true, "Fill"},
        {LayoutMode::fill, "S1", false, "Fill"},
        {LayoutMode::autoLayout, "S1", true, "Auto"},
        {LayoutMode::screenshare, std::nullopt, true, "Screen"},
        {LayoutMode::three, std::nullopt, true, "Three"},
        {LayoutMode::gameplay, "S1", true, "Gameplay"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(pieceLabel(row.layout, row.speaker, row.withTranscript ? &transcript : nullptr), row.label)
            << row.label;

    // Only fill keeps the segment's speaker, and never the hand-framed mark.
    EXPECT_EQ(pieceSpeaker(LayoutMode::fill, "S1"), "S1");
    // "manual" is the hand-framed mark, not a speaker id, so even fill drops it.
    EXPECT_EQ(pieceSpeaker(LayoutMode::fill, "manual"), std::nullopt);
    EXPECT_EQ(pieceSpeaker(LayoutMode::split, "S1"), std::nullopt);
}

// In these rows, fractional times under ten seconds show as tenths and the rest as minutes and
// seconds, and both forms cut rather than round: 9.95 gives "9.9 s", 75.9 gives "1:15", and a
// negative time gives "0:00".
TEST(PanelRules, TimeLabelsPieceHintsAndCropRows) {
    const std::pair<double, const char*> labels[] = {{2.5, "2.5 s"}, {3, "0:03"}, {9.95, "9.9 s"},
                                                     {75.9, "1:15"}, {-2, "0:00"}, {600, "10:00"}};
    for (const auto& [seconds, text] : labels) EXPECT_EQ(timeLabel(seconds), text) << seconds;

    CutList cuts;
    cuts.kept = {{10, 30}};
    // Piece times pass through the cut list into clip time, so source 10–12.5 with the kept part
    // starting at 10 reads "0:00 to 2.5 s". The sentence about splitting is added only when the
    // last argument is true, and without a cut list there is no hint at all.
    EXPECT_EQ(pieceHint({10, 12.5}, &cuts, true),
              "Changes 0:00 to 2.5 s of the clip. Split the clip to give part of it its own layout.");
    EXPECT_EQ(pieceHint({12, 25}, &cuts, false), "Changes 0:02 to 0:15 of the clip.");
    EXPECT_FALSE(pieceHint({12, 25}, nullptr, true));

    EXPECT_EQ(framingHint(LayoutMode::screenshare), "Choose how much of the screen shows, from all of it to a close-up.");
    EXPECT_EQ(framingHint(LayoutMode::fill), "Frame it yourself, or follow someone or something that moves.");
    EXPECT_EQ(framingHint(std::nullopt), "Frame it yourself, or follow someone or something that moves.");

    // cropTimes measures from the clip start it is given, 10, so 11–13.5 reads "0:01 to 3.5 s".
    // The kind is "Fixed" with no path and "Following" with one, and fit outranks a path to give
    // "Screen".
    CropOverride crop;
    crop.start = 11;
    crop.end = 13.5;
    EXPECT_EQ(cropTimes(crop, 10), "0:01 to 3.5 s");
    EXPECT_EQ(cropKind(crop), "Fixed");
    crop.path = {{11, 0.5, 0.5}};
    EXPECT_EQ(cropKind(crop), "Following");
    crop.fit = true;
    EXPECT_EQ(cropKind(crop), "Screen");
}

// Fillers and pauses are counted apart and their seconds summed, while deleted removals add to
// neither count nor total: 0.5 + 0.75 + 0.2 = 1.45 s here shows as "1.5". A count of one uses the
// singular word.
TEST(PanelRules, CleanupHintCountsFillersAndPausesButNotDeletedParts) {
    using Reason = CutList::Removal::Reason;
    auto cuts = [](std::vector<CutList::Removal> removed) {
        CutList list;
        list.removed = std::move(removed);
        return list;
    };
    const std::string tail = " s in all. Click a struck word in the transcript to keep it.";
    struct Row {
        std::optional<CutList> cuts;
        std::string hint;
    };
    const Row rows[] = {
        {std::nullopt, "0 fillers and 0 pauses cut, 0.0" + tail},
        {cuts({}), "0 fillers and 0 pauses cut, 0.0" + tail},
        {cuts({{{1, 1.4}, Reason::filler}}), "1 filler and 0 pauses cut, 0.4" + tail},
        {cuts({{{1, 1.5}, Reason::pause}, {{2, 2.75}, Reason::pause}, {{3, 3.2}, Reason::filler},
               {{4, 9}, Reason::deleted}}),
         "1 filler and 2 pauses cut, 1.5" + tail},
        {cuts({{{5, 4}, Reason::pause}}), "0 fillers and 1 pause cut, 0.0" + tail}, // a backwards span counts nothing
    };
    // A missing cut list gives the same zero hint as an empty one.
    for (const Row& row : rows) EXPECT_EQ(cleanupHint(row.cuts ? &*row.cuts : nullptr).toStdString(), row.hint);
    EXPECT_EQ(cutKeptAgainLabel(3), "Cut the 3 kept again");
}

// askRequest trims both ends only, so a newline inside the text survives, and text that is blank
// or only whitespace yields no request at all.
TEST(PanelRules, AskRequestIsTrimmedAndBlankOnesAreDropped) {
    const std::pair<QString, std::optional<QString>> rows[] = {
        {"   \n \t ", std::nullopt},
        {"", std::nullopt},
        {"  Make it 30 s \n", QStringLiteral("Make it 30 s")},
        {"Two\nlines", QStringLiteral("Two\nlines")},
    };
    for (const auto& [typed, sent] : rows) EXPECT_EQ(askRequest(typed), sent) << typed.toStdString();

    // Agent ids map to display names, and askHint puts the given name into its opening words.
    EXPECT_EQ(agentDisplayName("codex"), "Codex");
    EXPECT_EQ(agentDisplayName("claude"), "Claude Code");
    EXPECT_TRUE(askHint("Codex").startsWith("Ask Codex to change this clip"));
    EXPECT_EQ(askPlaceholder(3), "Make clip 3 shorter, bigger captions");
    EXPECT_EQ(askSuggestions, QStringList({"End on the punchline", "Make it 30 s", "Bigger captions",
                                           "Write a punchier hook"}));

    // What the agent is told for a request sent from the panel.
    EXPECT_EQ(AgentPrompts::change(AgentPrompts::clipReference("c07", 3), *askRequest("  Make it 30 s ")),
              "The creator asked for this change to clip c07 (shown as clip 3): \"Make it 30 s\". Use the "
              "clip-editor skill: read .skills/clip-editor/SKILL.md and follow it, together with AGENTS.md.");
}

} // namespace
} // namespace vantrel
