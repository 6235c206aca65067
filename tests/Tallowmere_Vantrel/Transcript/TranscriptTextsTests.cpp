// What the column says: hints, tooltips, the word menu, the selection bar,
// speaker colours, and the values automated runs pass in.
#include "Transcript/TranscriptQueries.h"
#include "Transcript/TranscriptTexts.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using namespace TranscriptTexts;
using A = MenuRow::Action;

// The cases fix a precedence. An anchor without a range gives the pending "Shift-click the last"
// whatever edit is. Failing that, edit gives "Click to skip", and otherwise the hint is
// "Shift-click to select". For example, {true, true, true} has a range, so edit decides.
TEST(TranscriptTexts, HeaderHintPrecedence) {
    struct Case { bool anchor, range, edit; const char* text; bool pending; };
    for (const Case& c : {Case{true, false, true, "Shift-click the last", true},
                          Case{true, false, false, "Shift-click the last", true},
                          Case{true, true, true, "Click to skip", false},
                          Case{false, false, true, "Click to skip", false},
                          Case{true, true, false, "Shift-click to select", false},
                          Case{false, false, false, "Shift-click to select", false}}) {
        EXPECT_EQ(headerHint(c.anchor, c.range, c.edit), (Hint{c.text, c.pending})) << c.anchor << c.range << c.edit;
    }
    // With the first flag the row lists the editing keys, with only the second it offers the
    // spelling fix, and with neither it is empty.
    EXPECT_EQ(hintRow(true, false), "Return saves, Esc cancels, Tab moves to the next word");
    EXPECT_EQ(hintRow(false, true), "Double-click a word to fix its spelling. Dotted words may be misheard.");
    EXPECT_TRUE(hintRow(false, false).isEmpty());
}

// Outside the clip the tooltip is empty even in edit mode. A skipped word's text depends only on
// edit. For a kept word, a heard text is quoted and wins over the dotted notice, the dotted notice
// comes next, and a plain word with edit off only offers the spelling fix.
TEST(TranscriptTexts, WordAndPauseTooltips) {
    struct Case { bool inside, skipped; std::optional<std::string> heard; bool dotted, edit; const char* text; };
    const std::vector<Case> cases = {
        {false, false, std::nullopt, false, true, ""},
        {true, true, "teh", true, true, "Skipped. Click to bring it back."},
        {true, true, std::nullopt, false, false, "Skipped. Turn on Edit and click it to bring it back."},
        {true, false, "teh", true, true, "Heard as \u201cteh\u201d. Click to skip it, double-click to fix the spelling."},
        {true, false, std::nullopt, true, true,
         "The transcript isn't sure of this word. Click to skip it, double-click to fix the spelling."},
        {true, false, std::nullopt, false, false, "Double-click to fix the spelling."},
    };
    for (const Case& c : cases) EXPECT_EQ(wordHelp(c.inside, c.skipped, c.heard, c.dotted, c.edit), c.text);
    EXPECT_EQ(pauseHelp(true, false), "Pause cut. Click to keep it in this clip.");
    EXPECT_EQ(pauseHelp(false, true), "Click to cut this pause");
    EXPECT_EQ(pauseHelp(false, false), "Pause kept in this clip");
    // The length is end minus start to one decimal: 1.83 - 1 = 0.83 shows as 0.8, and the reversed
    // span {2, 1} shows 0.0 rather than a negative.
    EXPECT_EQ(pauseLabel({1, 1.83}), "pause 0.8 s");
    EXPECT_EQ(pauseLabel({2, 1}), "pause 0.0 s");
}

// Reduces rows to their actions so the cases check order and presence without titles.
std::vector<A> actions(const std::vector<MenuRow>& rows) {
    std::vector<A> result;
    for (const auto& row : rows) result.push_back(row.action);
    return result;
}

// Outside the clip a plain clip offers start and end here, while a story clip offers nothing.
// Inside, skip becomes bringBack for a skipped word, a heard text adds changeBack, three selected
// words add fixSelected, and a plain clip adds start and end after a divider.
TEST(TranscriptTexts, WordMenuRows) {
    struct Case { const char* name; bool inside, skipped; std::optional<std::string> heard; int selected; bool story; std::vector<A> rows; };
    const std::vector<Case> cases = {
        {"outside a plain clip", false, false, std::nullopt, 0, false, {A::startHere, A::endHere}},
        {"outside a story clip", false, false, std::nullopt, 0, true, {}},
        {"inside a story clip", true, false, std::nullopt, 0, true, {A::fixSpelling, A::divider, A::skip}},
        {"inside, skipped, fixed, three selected", true, true, "teh", 3, false,
         {A::fixSpelling, A::fixSelected, A::changeBack, A::divider, A::bringBack, A::divider, A::startHere, A::endHere}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(actions(wordMenu(c.inside, c.skipped, c.heard, c.selected, c.story)), c.rows) << c.name;

    // With three selected, row 1 is fixSelected and row 2 changeBack. A 40-character heard text is
    // cut to its first 30 plus an ellipsis, while 32 characters pass whole, with row 1 being
    // changeBack when nothing is selected.
    const auto rows = wordMenu(true, false, std::string(40, 'x'), 3, false);
    EXPECT_EQ(rows[1].title, "Fix the 3 selected words\u2026");
    EXPECT_EQ(rows[2].title, QStringLiteral("Change back to \u201c") + QString(30, 'x') + QStringLiteral("\u2026\u201d"));
    EXPECT_EQ(wordMenu(true, false, std::string(32, 'y'), 0, false)[1].title,
              QStringLiteral("Change back to \u201c") + QString(32, 'y') + QStringLiteral("\u201d"));
}

// The count reads "1 word" or "N words", with the length end minus start to one decimal, clamped
// to 0.0 when end is before start (5 to 4). The spelling flag is off with 0 words. Edit gives
// skip, or bringBack when all are skipped; otherwise a plain clip gets trim and a story clip no
// action and an empty title.
TEST(TranscriptTexts, SelectionBar) {
    using S = SelectionBar::Action;
    struct Case { int words; double start, end; bool allSkipped, edit, story; const char* count; bool spelling; S action; const char* title; };
    const std::vector<Case> cases = {
        {1, 2, 2.4, false, true, false, "1 word \u00b7 0.4 s", true, S::skip, "Skip"},
        {0, 2, 2.4, false, true, false, "0 words \u00b7 0.4 s", false, S::skip, "Skip"},
        {3, 1, 4, true, true, false, "3 words \u00b7 3.0 s", true, S::bringBack, "Bring back"},
        {3, 1, 4, false, false, false, "3 words \u00b7 3.0 s", true, S::trim, "Trim to this"},
        {3, 1, 4, false, false, true, "3 words \u00b7 3.0 s", true, S::none, ""},
        {2, 5, 4, false, false, false, "2 words \u00b7 0.0 s", true, S::trim, "Trim to this"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selectionBar(c.words, c.start, c.end, c.allSkipped, c.edit, c.story),
                  (SelectionBar{c.count, c.spelling, c.action, c.title}))
            << c.count << " " << c.title;
    EXPECT_EQ(offerText(2, "teh"), "2 more \u201cteh\u201d in this clip");
}

// The colour follows the speaker's position in the list: four colours, with the fifth speaker
// wrapping to the first. An unknown id, no id and a null transcript all fall back to index 0.
TEST(TranscriptTexts, SpeakerColoursCycleByPlaceInTheList) {
    Transcript t;
    for (int i = 1; i <= 5; ++i) t.speakers.push_back({"S" + std::to_string(i), "N", 0});
    const std::vector<const char*> expected = {"#FF6A3D", "#7CB2FF", "#2DD4BF", "#F5B544", "#FF6A3D"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(speakerColor(speakerColorIndex(&t, "S" + std::to_string(i + 1))), expected[std::size_t(i)]);
    EXPECT_EQ(speakerColorIndex(&t, std::string("nobody")), 0);
    EXPECT_EQ(speakerColorIndex(&t, std::nullopt), 0);
    EXPECT_EQ(speakerColorIndex(nullptr, std::string("S2")), 0);
}

// trimBlanks strips only spaces and tabs, so newlines survive. collapseWhitespace also shrinks
// inner runs to one space. trimPunctuation strips edge punctuation including typographic quotes,
// and all-punctuation input becomes empty.
TEST(TranscriptTexts, TextTrimming) {
    EXPECT_EQ(trimBlanks(" \tDana Lee \t"), "Dana Lee");
    EXPECT_EQ(trimBlanks("\nDana\n"), "\nDana\n") << "line breaks stay";
    EXPECT_EQ(trimBlanks(" \t "), "");
    EXPECT_EQ(collapseWhitespace("  two \t words  "), "two words");
    EXPECT_EQ(trimPunctuation("\u201cTeh,\u201d"), "Teh");
    EXPECT_EQ(trimPunctuation("..."), "");
}

TEST(TranscriptTexts, AutomationValues) {
    using TranscriptQueries::parseFix;
    using TranscriptQueries::parseRun;
    EXPECT_EQ(parseFix("12.5=the=end"), (std::pair<double, std::string>{12.5, "the=end"}));
    EXPECT_EQ(parseFix("3="), (std::pair<double, std::string>{3, ""}));
    EXPECT_FALSE(parseFix("12.5"));
    EXPECT_FALSE(parseFix("soon=the"));
    EXPECT_EQ(parseRun("1.5-4"), (std::pair<double, double>{1.5, 4}));
    EXPECT_EQ(parseRun("-1.5--4-"), (std::pair<double, double>{1.5, 4}));
    EXPECT_FALSE(parseRun("1-2-3"));
    EXPECT_FALSE(parseRun("1"));
    EXPECT_FALSE(parseRun("1-x"));
}

// Words start at 1, 2 and 3 s, and the results fit distances taken to word starts. 1.5 is 0.5 from
// both 1.0 and 2.0, and 2.6 is 0.4 from 3.0 against 0.6 from 2.0. Times outside the range clamp to
// the first or last word, and no words gives no index.
TEST(TranscriptQueries, NearestWordAndCurrentParagraph) {
    Transcript t;
    for (double s : {1.0, 2.0, 3.0}) {
        Transcript::Word w;
        w.start = s;
        w.end = s + 0.4;
        t.words.push_back(w);
    }
    EXPECT_EQ(TranscriptQueries::nearestWord(t, 1.5), 0u) << "a tie goes to the earlier word";
    EXPECT_EQ(TranscriptQueries::nearestWord(t, 2.6), 2u);
    EXPECT_EQ(TranscriptQueries::nearestWord(t, -5), 0u);
    EXPECT_EQ(TranscriptQueries::nearestWord(t, 99), 2u);
    EXPECT_FALSE(TranscriptQueries::nearestWord(Transcript{}, 1));

    // Without the story flag, a time before the first paragraph has none, and a gap (25) keeps the
    // previous paragraph. 29.995 already counts as the next one. With the flag only a 0.7 s margin
    // counts: 25 is 5 s from both and gets none, 29.4 is 0.6 before 30 and 20.6 is 0.6 after 20.
    std::vector<TranscriptLayout::Paragraph> paragraphs = {{10, 20, {}, {}, {}}, {30, 40, {}, {}, {}}};
    EXPECT_FALSE(TranscriptQueries::currentParagraph(paragraphs, 5, false));
    EXPECT_EQ(TranscriptQueries::currentParagraph(paragraphs, 25, false), 0u);
    EXPECT_EQ(TranscriptQueries::currentParagraph(paragraphs, 29.995, false), 1u);
    EXPECT_FALSE(TranscriptQueries::currentParagraph(paragraphs, 25, true)) << "story clips look 0.7 s around";
    EXPECT_EQ(TranscriptQueries::currentParagraph(paragraphs, 29.4, true), 1u);
    EXPECT_EQ(TranscriptQueries::currentParagraph(paragraphs, 20.6, true), 0u);
}

} // namespace
} // namespace vantrel
