// The column's paragraphs: which words a window holds, how pauses fall in
// between them, where paragraphs break, what a cut marks, and the headings
// and edge words of story clips.
#include "FakeTranscriptPort.h"
#include "Transcript/TranscriptParagraphs.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using TranscriptLayout::Item;
using TranscriptLayout::Paragraph;
using test::word;

Transcript transcriptOf(std::vector<Transcript::Word> words, std::vector<TimeSpan> silences = {}) {
    Transcript t;
    t.speakers = {{"A", "Ana", 0}, {"B", "Ben", 0}};
    t.words = std::move(words);
    t.silences = std::move(silences);
    return t;
}

std::vector<double> wordStarts(const std::vector<Paragraph>& paragraphs) {
    std::vector<double> starts;
    for (const auto& p : paragraphs)
        for (const auto& item : p.items)
            if (!item.isPause()) starts.push_back(item.span.start);
    return starts;
}

std::vector<TimeSpan> pausesOf(const std::vector<Paragraph>& paragraphs) {
    std::vector<TimeSpan> pauses;
    for (const auto& p : paragraphs)
        for (const auto& item : p.items)
            if (item.isPause()) pauses.push_back(item.span);
    return pauses;
}

TEST(TranscriptParagraphs, APlainClipShowsTwentySecondsBeforeAndFifteenAfter) {
    const Transcript t = transcriptOf(test::steadyWords(0, 100));
    struct Case { double start, end, first, last; };
    for (const Case& c : {Case{5, 30, 0, 44.5}, Case{40, 60, 20, 74.5}}) {
        const auto starts = wordStarts(TranscriptLayout::paragraphs(test::plainClip(c.start, c.end), t, nullptr));
        ASSERT_FALSE(starts.empty());
        EXPECT_DOUBLE_EQ(starts.front(), c.first) << c.start;
        EXPECT_DOUBLE_EQ(starts.back(), c.last) << c.start;
    }
}

TEST(TranscriptParagraphs, PausesNeedHalfASecondAndAWordAfterThem) {
    std::vector<Transcript::Word> words = {word("a", 21, 21.4), word("b", 22, 22.4), word("c", 24, 24.4),
                                           word("d", 30, 30.4)};
    const Transcript t = transcriptOf(words, {{18, 21}, {22.5, 23}, {23.4, 23.89}, {30.4, 33}});
    const auto plain = TranscriptLayout::paragraphs(test::plainClip(40, 50), t, nullptr);
    // The window starts at 20: the silence from 18 s reaches into it and is shown; the one after the last word is not.
    EXPECT_EQ(pausesOf(plain), (std::vector<TimeSpan>{{18, 21}, {22.5, 23}}));

    Clip story = test::plainClip(20, 31);
    story.story = {{20, 31, std::nullopt}};
    // In a story part the silence's midpoint (19.5 s) must lie in the part.
    EXPECT_EQ(pausesOf(TranscriptLayout::paragraphs(story, t, nullptr)), (std::vector<TimeSpan>{{22.5, 23}}));
}

TEST(TranscriptParagraphs, ParagraphsBreakOnlyWhereTheSpeakerChanges) {
    struct Case {
        const char* name;
        std::vector<Transcript::Word> words;
        std::vector<TimeSpan> silences;
        // Per paragraph: id, speaker, item count.
        std::vector<std::tuple<double, std::optional<std::string>, std::size_t>> expected;
    };
    const std::vector<Case> cases = {
        {"pause ends the first speaker's paragraph",
         {word("A1", 1, 1.4, "A"), word("A2", 1.5, 1.9, "A"), word("B1", 3.1, 3.5, "B")},
         {{1.9, 3.1}},
         {{1, "A", 3}, {3.1, "B", 1}}},
        {"opening pause forms a paragraph without speaker",
         {word("A1", 1, 1.4, "A"), word("A2", 1.5, 1.9, "A")},
         {{0.2, 0.9}},
         {{0, std::nullopt, 1}, {1, "A", 2}}},
        {"no speaker after no speaker stays together",
         {word("x", 1, 1.4), word("y", 5, 5.4), word("z", 9, 9.4)},
         {{1.4, 5}},
         {{1, std::nullopt, 4}}},
        {"opening pause joins words without speaker, at the window's start",
         {word("x", 1, 1.4), word("y", 1.5, 1.9)},
         {{0.2, 0.9}},
         {{0, std::nullopt, 3}}},
    };
    for (const Case& c : cases) {
        const auto paragraphs = TranscriptLayout::paragraphs(test::plainClip(0, 10), transcriptOf(c.words, c.silences), nullptr);
        ASSERT_EQ(paragraphs.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            EXPECT_DOUBLE_EQ(paragraphs[i].id, std::get<0>(c.expected[i])) << c.name << " #" << i;
            EXPECT_EQ(paragraphs[i].speaker, std::get<1>(c.expected[i])) << c.name << " #" << i;
            EXPECT_EQ(paragraphs[i].items.size(), std::get<2>(c.expected[i])) << c.name << " #" << i;
        }
    }
}

TEST(TranscriptParagraphs, CutsMarkWordsByTheirMiddleAndPausesByOverlap) {
    const Transcript t = transcriptOf({word("um", 1, 1.4), word("so", 1.5, 1.9), word("yes", 3, 3.4)}, {{1.9, 3}});
    CutList cuts;
    cuts.removed = {{{0.9, 1.45}, CutList::Removal::Reason::filler, 1},
                    {{1.6, 1.8}, CutList::Removal::Reason::pause, 1.6},
                    {{1.9, 3}, CutList::Removal::Reason::deleted, 1.9}};
    const auto paragraphs = TranscriptLayout::paragraphs(test::plainClip(0, 10), t, &cuts);
    ASSERT_EQ(paragraphs.size(), 1u);
    const auto& items = paragraphs[0].items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(items[0].removed) << "a filler removal holds the word's middle";
    EXPECT_FALSE(items[1].removed) << "a pause removal never strikes a word";
    EXPECT_TRUE(items[2].isPause());
    EXPECT_TRUE(items[2].removed) << "a pause skipped by hand shows as cut";
    EXPECT_FALSE(items[3].removed);
}

TEST(TranscriptParagraphs, APauseSitsJustBeforeTheWordThatStartsWithIt) {
    const Item pause{Item::Kind::pause, 0, {12, 13}, false};
    EXPECT_DOUBLE_EQ(pause.identity(), 11.9999);
    const Item w{Item::Kind::word, 0, {12, 13}, false};
    EXPECT_DOUBLE_EQ(w.identity(), 12);
}

TEST(TranscriptParagraphs, StoryPartsAreHeadedAndPartsWithoutWordsLeftOut) {
    std::vector<Transcript::Word> words = test::steadyWords(65, 70);
    for (auto& w : test::steadyWords(3725, 3730)) words.push_back(w);
    const Transcript t = transcriptOf(words);
    Clip clip = test::plainClip(0, 0);
    clip.story = {{10, 12, "Empty"}, {65, 70, std::nullopt}, {3725, 3730, "Cold open"}};
    const auto paragraphs = TranscriptLayout::paragraphs(clip, t, nullptr);
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0].header, "Part 2 \u00b7 from 1:05");
    EXPECT_EQ(paragraphs[1].header, "Cold open \u00b7 from 1:02:05");
}

TEST(TranscriptParagraphs, EdgesAreTheFirstAndLastWordOfEachSpan) {
    const Transcript t = transcriptOf(test::steadyWords(0, 30));
    Clip clip = test::plainClip(0, 0);
    clip.story = {{2, 4, std::nullopt}, {10.1, 12, std::nullopt}};
    const auto edges = TranscriptLayout::spanEdges(clip, t);
    EXPECT_EQ(edges.firstWordStarts, (std::set<double>{2, 10}));   // 10–10.4 has its middle in the part
    EXPECT_EQ(edges.lastWordStarts, (std::set<double>{3.5, 11.5}));
    EXPECT_TRUE(TranscriptLayout::spanEdges(clip, Transcript{}).firstWordStarts.empty());
}

TEST(TranscriptParagraphs, TheTranscriptNearTheClipGivesWhatTheWholeOneGives) {
    std::vector<Transcript::Word> words;
    std::vector<TimeSpan> silences;
    int n = 0;
    for (auto& w : test::steadyWords(0, 600)) {
        w.speaker = (n / 20) % 2 ? "B" : "A";
        if (n % 7 == 3) silences.push_back({w.end, w.end + 0.6});
        words.push_back(w);
        ++n;
    }
    const Transcript t = transcriptOf(words, silences);
    Style style;
    style.cleanup.removePauses = true;
    style.cleanup.removeFillers = true;
    style.cleanup.fillerWords = {"w1200", "w3050"};

    std::vector<Clip> clips;
    Clip plain = test::plainClip(100, 130);
    plain.removed = {{110, 112}};
    plain.fix({t.words[230]}, "big apple", t);
    clips.push_back(plain);
    Clip story = test::plainClip(50, 320);
    story.story = {{300, 320, std::nullopt}, {50, 60, "Start"}};
    story.fix({t.words[610], t.words[611]}, "one", t);
    clips.push_back(story);
    clips.push_back(test::plainClip(5, 20));

    for (const Clip& clip : clips) {
        const Transcript whole = t.fixed(clip.fixes);
        const CutList wholeCuts = CutList::make(clip, clip.effectiveStyle(style), t);
        const auto expected = TranscriptLayout::paragraphs(clip, whole, &wholeCuts);
        const Transcript near = TranscriptLayout::nearby(t, clip).fixed(clip.fixes);
        const CutList nearCuts = TranscriptLayout::cutsFor(clip, style, near);
        // Between a story clip's parts the cut lists may differ; nothing is shown there.
        if (!clip.isStory()) {
            EXPECT_EQ(nearCuts, wholeCuts) << clip.start;
        }
        const auto got = TranscriptLayout::paragraphs(clip, near, &nearCuts);
        ASSERT_EQ(got.size(), expected.size()) << clip.start;
        for (std::size_t p = 0; p < got.size(); ++p) {
            EXPECT_EQ(got[p].id, expected[p].id);
            EXPECT_EQ(got[p].end, expected[p].end);
            EXPECT_EQ(got[p].speaker, expected[p].speaker);
            EXPECT_EQ(got[p].header, expected[p].header);
            ASSERT_EQ(got[p].items.size(), expected[p].items.size()) << clip.start << " #" << p;
            for (std::size_t i = 0; i < got[p].items.size(); ++i) {
                const Item& a = got[p].items[i];
                const Item& b = expected[p].items[i];
                EXPECT_EQ(a.kind, b.kind);
                EXPECT_EQ(a.span, b.span);
                EXPECT_EQ(a.removed, b.removed) << clip.start << " #" << p << "." << i;
                if (!a.isPause()) {
                    EXPECT_EQ(near.words[a.word].text, whole.words[b.word].text);
                }
            }
        }
    }
}

} // namespace
} // namespace vantrel
