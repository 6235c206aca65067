/*
 * Tests CaptionPaginator, which turns transcript words into timed caption pages in output time.
 * The paginate helper builds a Transcript, and by default a cut list keeping 0–100 and a Paging
 * over 0–100 with one story part, so each test varies only the style, cuts or clip it cares about.
 * texts() flattens pages to their displayed strings. The tests cover where pages break, how each
 * template shows words, how source times map across cuts, how long a page lingers, which word is
 * active at a moment, and SRT formatting.
 */
#include "Render/CaptionPaginator.h"

#include <gtest/gtest.h>

using namespace vantrel;
namespace Paginator = vantrel::CaptionPaginator;

namespace {

constexpr double eps = 1e-9;

// The speaker defaults to "S1", so words share a speaker unless a case passes another name or
// nullopt.
Transcript::Word word(const char* text, double start, double end, std::optional<std::string> speaker = "S1") {
    return {text, start, end, std::move(speaker)};
}

// Only the template and the per-line word limit are set. Every other caption and cleanup option
// keeps its default, so cases that need censoring, emphasis or emoji set them on the returned
// Style.
Style styleWith(CaptionStyle::Template look, int maxWords = 4) {
    Style style;
    style.captions.templateKind = look;
    style.captions.maxWordsPerLine = maxWords;
    return style;
}

std::vector<CaptionPage> paginate(std::vector<Transcript::Word> words, const Style& style,
                                  const CutList& cuts = {{{0, 100}}, {}}, Paginator::Paging clip = {0, 100, {}, {}, {{0, 100}}}) {
    Transcript transcript;
    transcript.words = std::move(words);
    return Paginator::pages(clip, style, transcript, cuts);
}

std::vector<std::string> texts(const std::vector<CaptionPage>& pages) {
    std::vector<std::string> result;
    for (const auto& page : pages) result.push_back(page.text());
    return result;
}

TEST(CaptionPages, BreakAtGapsSpeakersLengthWordLimitAndSentenceEnds) {
    // The cases pin each break rule. A gap above 0.6 s splits (0.91 − 0.3 is 0.61), but a 0.5 s
    // gap does not. A page that would span past 2.6 s splits, since "c" would end it at 2.7. Any
    // change of speaker splits, a named speaker against none included, while two missing speakers
    // count as the same. A stop or question mark splits only as the word's last character, so
    // "(end.)" does not. A limit below one still allows one word per page.
    struct Case {
        const char* name;
        std::vector<Transcript::Word> words;
        int maxWords;
        std::vector<std::string> pages;
    } cases[] = {
        {"a gap of more than 0.6 s", {word("one", 0, 0.3), word("two", 0.91, 1.2)}, 4, {"one", "two"}},
        {"a gap of 0.5 s", {word("one", 0, 1), word("two", 1.5, 2)}, 4, {"one two"}},
        {"a change of speaker", {word("one", 0, 0.3), word("two", 0.3, 0.6, "S2")}, 4, {"one", "two"}},
        {"a speaker against none", {word("one", 0, 0.3), word("two", 0.3, 0.6, std::nullopt)}, 4, {"one", "two"}},
        {"no speaker twice", {word("one", 0, 0.3, std::nullopt), word("two", 0.3, 0.6, std::nullopt)}, 4, {"one two"}},
        {"more than 2.6 s", {word("a", 0, 1), word("b", 1, 2), word("c", 2, 2.7)}, 4, {"a b", "c"}},
        {"the word limit", {word("a", 0, .1), word("b", .1, .2), word("c", .2, .3)}, 2, {"a b", "c"}},
        {"a limit below one", {word("a", 0, .1), word("b", .1, .2)}, 0, {"a", "b"}},
        {"a full stop", {word("end.", 0, .3), word("next", .3, .6)}, 4, {"end.", "next"}},
        {"a question mark", {word("why?", 0, .3), word("next", .3, .6)}, 4, {"why?", "next"}},
        {"a stop inside brackets", {word("(end.)", 0, .3), word("next", .3, .6)}, 4, {"(end.) next"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts(paginate(c.words, styleWith(CaptionStyle::Template::clean, c.maxWords))), c.pages) << c.name;
}

TEST(CaptionPages, ShowWordsByTheLookWithCensoringCaseEmphasisAndEmoji) {
    // The bold look strips the leading quote and trailing punctuation, showing "Wow" and "really".
    // Karaoke strips too, yet the page still breaks after "really?", so the sentence end is judged
    // on the word as transcribed. The clean look only trims surrounding spaces.
    const auto bold = paginate({word("\"Wow,", 0, .3), word("really?!", .3, .6)}, styleWith(CaptionStyle::Template::bold));
    ASSERT_EQ(bold.size(), 1u);  // the page still closes after "really?!" (no words follow)
    EXPECT_EQ(bold[0].text(), "Wow really");
    EXPECT_EQ(texts(paginate({word("really?", 0, .3), word("yes", .3, .6)}, styleWith(CaptionStyle::Template::karaoke))),
              (std::vector<std::string>{"really", "yes"}));
    EXPECT_EQ(texts(paginate({word(" really? ", 0, .3)}, styleWith(CaptionStyle::Template::clean))),
              (std::vector<std::string>{"really?"}));

    Style style = styleWith(CaptionStyle::Template::clean, 10);
    // "Damn!" censors "damn,", so list entries match without regard to case or punctuation.
    // "héllo" becomes H followed by four stars, so the mask counts characters, not the extra UTF-8
    // byte of é.
    style.cleanup.censorWords = {"Damn!", "a", "no", "héllo"};
    style.captions.uppercase = true;
    style.captions.emphasiseKeywords = true;
    style.captions.emoji = true;
    // The keyword entry "big  win", with two spaces, still matches the words "big" and "Win" as
    // one phrase, and the empty entry matches nothing. Emoji cues sit at 0.5 s and 0.8 s.
    Paginator::Paging clip{0, 100, {"big  win", ""}, {{0.5, "🔥"}, {0.8, "🎉"}}, {{0, 100}}};
    const auto pages = paginate({word("damn,", 0, .2), word("a", .2, .3), word("no", .3, .4), word("big", .4, .6),
                                 word("Win", .6, .8), word("héllo", .8, 1)},
                                style, {{{0, 100}}, {}}, clip);
    ASSERT_EQ(pages.size(), 1u);
    // The displayed text is censored whole: "damn," keeps its comma in the clean look, so five characters.
    EXPECT_EQ(pages[0].text(), "D**** A** N** BIG WIN H****");
    const auto& w = pages[0].words;
    EXPECT_FALSE(w[2].emphasised);
    EXPECT_TRUE(w[3].emphasised);
    EXPECT_TRUE(w[4].emphasised);
    EXPECT_EQ(w[2].emoji, std::nullopt);
    EXPECT_EQ(w[4].emoji, std::optional<std::string>("🔥"));  // the first cue within 0.15 s, in stored order
    EXPECT_EQ(w[5].emoji, std::optional<std::string>("🎉"));

    style.captions.emphasiseKeywords = false;
    style.captions.emoji = false;
    // With both switches off, the same keywords and cues have no effect: "big" stays plain, and
    // "x" gets no emoji even though the 0.5 s cue is 0.1 s from its start.
    const auto plain = paginate({word("big", 0, .2), word("x", .6, .8)}, style, {{{0, 100}}, {}}, clip);
    EXPECT_FALSE(plain[0].words[0].emphasised);
    EXPECT_EQ(plain[0].words[1].emoji, std::nullopt);
}

TEST(CaptionPages, PlaceWordsInOutputTimeAroundCuts) {
    // Kept: 0–1 and 1.5–3; the pause 1–1.5 is cut.
    const CutList cuts{{{0, 1}, {1.5, 3}}, {}};
    // Kept spans are 0–1 and 1.5–3. "straddle" ends at source 1.6, which maps to 1.0 + 0.1 = 1.1.
    // "late" at 1.9 maps to 1.0 + 0.4 = 1.4. The page ends 0.5 s after its last word, at 1.95,
    // which is within the 2.5 s output length.
    const auto pages = paginate({word("gone", 1.1, 1.4), word("straddle", 0.3, 1.6), word("late", 1.9, 1.9)},
                                styleWith(CaptionStyle::Template::clean, 10), cuts);
    ASSERT_EQ(pages.size(), 1u);
    const auto& w = pages[0].words;
    ASSERT_EQ(w.size(), 2u);  // the word in the cut pause is dropped
    EXPECT_EQ(w[0].text, "straddle");
    EXPECT_NEAR(w[0].start, 0.3, eps);   // its own start maps
    EXPECT_NEAR(w[0].end, 1.1, eps);     // and so does its end
    EXPECT_NEAR(w[1].start, 1.4, eps);
    EXPECT_NEAR(w[1].end, 1.45, eps);    // a zero-length word lasts 0.05 s
    EXPECT_NEAR(pages[0].end, 1.95, eps);

    // A word whose start falls into a cut takes its midpoint less 0.05 s.
    const auto fallback = paginate({word("edge", 0.9, 2.2)}, styleWith(CaptionStyle::Template::clean), {{{0, 1}, {1.5, 3}}, {}});
    ASSERT_EQ(fallback.size(), 1u);
    // The start 0.9 lies inside the first kept span, so it maps directly and the midpoint fallback
    // is not used.
    EXPECT_NEAR(fallback[0].words[0].start, 0.9, eps);
    const auto midFallback = paginate({word("edge", 1.2, 2.2)}, styleWith(CaptionStyle::Template::clean), {{{0, 1}, {1.5, 3}}, {}});
    ASSERT_EQ(midFallback.size(), 1u);
    EXPECT_NEAR(midFallback[0].words[0].start, 1.2 - 0.05, eps);  // mid 1.7 → output 1.2

    // A default CutList keeps no spans, so even a word inside the clip yields no pages.
    EXPECT_TRUE(paginate({word("x", 0, 1)}, styleWith(CaptionStyle::Template::clean), CutList{}).empty());
}

TEST(CaptionPages, LingerUntilTheNextPageAndBreakBetweenStoryParts) {
    // Each page lingers 0.5 s past its last word, cut back to the next page's start or to the
    // clip's output length. Page one would run to 0.8 but stops at 0.5; page three would reach 2.7
    // but stops at 2.4.
    const auto pages = paginate({word("a.", 0, 0.3), word("b.", 0.5, 0.8), word("c", 2, 2.2)},
                                styleWith(CaptionStyle::Template::clean), {{{0, 2.4}}, {}});
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NEAR(pages[0].end, 0.5, eps);  // cut back to the next page's start
    EXPECT_NEAR(pages[1].end, 1.3, eps);
    EXPECT_NEAR(pages[2].end, 2.4, eps);  // the clip's output length

    // Two story parts played back to back: the words meet in output time but stay on separate pages.
    const CutList story{{{10, 11}, {0, 1}}, {}};
    Paginator::Paging clip{0, 11, {}, {}, {{10, 11}, {0, 1}}};
    const auto parts = paginate({word("first", 0.5, 0.9), word("second", 10.1, 10.4)},
                                styleWith(CaptionStyle::Template::clean), story, clip);
    EXPECT_EQ(texts(parts), (std::vector<std::string>{"second", "first"}));
}

TEST(CaptionPages, KnowTheSpokenWord) {
    auto at = [](const char* text, double start, double end) {
        return CaptionWord{text, start, end, std::nullopt, false, std::nullopt};
    };
    CaptionPage page{{at("a", 1.0, 1.2), at("b", 1.5, 1.7)}, 1.0, 2.2};
    // A word becomes active about a millisecond before its start. It stays active through the gap
    // until the next word takes over, and the last word stays active even past the page's end.
    EXPECT_EQ(page.activeWord(0.9985), std::nullopt);
    EXPECT_EQ(page.activeWord(0.9995), 0u);
    EXPECT_EQ(page.activeWord(1.4985), 0u);
    EXPECT_EQ(page.activeWord(1.4995), 1u);
    EXPECT_EQ(page.activeWord(9), 1u);
}

TEST(CaptionSrt, WritesNumberedCuesWithMillisecondTimes) {
    struct Case {
        double seconds;
        const char* text;
    } times[] = {{3725.4996, "01:02:05,500"}, {-1, "00:00:00,000"}, {NAN, "00:00:00,000"}, {0.0005, "00:00:00,001"},
                 {59.9999, "00:01:00,000"}, {360000, "100:00:00,000"}};
    // Times are rounded to whole milliseconds before being split into fields. For example,
    // 3725.4996 rounds to 3725.500, which is 1 h 2 min 5.5 s, and 59.9999 carries over into a full
    // minute. Negative and NaN times print as zero, and hours may exceed two digits, as 360000 s
    // gives 100.
    for (const auto& c : times) EXPECT_EQ(Paginator::srtTime(c.seconds), c.text) << c.seconds;

    auto at = [](const char* text, double start, double end) {
        return CaptionWord{text, start, end, std::nullopt, false, std::nullopt};
    };
    const std::vector<CaptionPage> pages{{{at("Hello", 0, 0.5), at("there", 0.5, 1)}, 0, 1.5},
                                         {{at("Bye", 2, 2.5)}, 2, 3.25}};
    // Cues are numbered from 1 and timed by each page's start and end, not by its words. A blank
    // line separates cues, and an empty page list gives an empty string.
    EXPECT_EQ(Paginator::srt(pages),
              "1\n00:00:00,000 --> 00:00:01,500\nHello there\n\n2\n00:00:02,000 --> 00:00:03,250\nBye\n");
    EXPECT_EQ(Paginator::srt({}), "");
}

} // namespace
