// The writing tab's rules: rewrite requests, page counts, clip stepping, the
// copy buttons' texts, the chapters' issue, word and character counts with
// their tones, hashtag edits and the thumbnail title suggestions.

#include "Writing/WritingRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

using WritingRules::Item;

// Checks WritingRules, the pure functions behind the writing tab: the writer and rewrite prompts
// and when a run is refused, page counts and page keys, wrapping clip steps, the clipboard texts
// of the copy buttons, chapter lines and the chapters check, word counts and count tones, hashtag
// commits and limits, and thumbnail title suggestions. postOf builds a PlatformPost in one call so
// case tables stay short. Most tests feed a table of inputs through one rule and tag each
// expectation with its input.
PlatformPost postOf(Platform platform, std::optional<std::string> title, std::string caption,
                    std::vector<std::string> hashtags) {
    PlatformPost post;
    post.platform = platform;
    post.title = std::move(title);
    post.caption = std::move(caption);
    post.hashtags = std::move(hashtags);
    return post;
}

TEST(WritingPrompts, RewritesNameThePageDocumentAndTheTrimmedWords) {
    const QString writer = QStringLiteral(
        "Write the copy for this episode. Use the writer skill: read .skills/writer/SKILL.md and follow it "
        "exactly, together with AGENTS.md.");
    // Every rewrite prompt below starts with this exact text, so changing it changes each expected
    // prompt too.
    EXPECT_EQ(WritingRules::writerPrompt(), writer);

    struct Case {
        Item item;
        Platform platform;
        const char* target;
    } cases[] = {
        {Item::posts, Platform::tiktok, "TikTok post for clip c03"},
        {Item::posts, Platform::instagram, "Instagram Reels post for clip c03"},
        {Item::posts, Platform::youtube, "YouTube Shorts post for clip c03"},
        {Item::titles, Platform::tiktok, "episode titles"},
        {Item::description, Platform::youtube, "episode description"},
        {Item::showNotes, Platform::youtube, "show notes"},
        {Item::chapters, Platform::youtube, "chapters"},
        {Item::newsletter, Platform::youtube, "newsletter"},
        {Item::thread, Platform::youtube, "X thread"},
    };
    // Only posts name the platform and clip id; every episode item gives the same target whatever
    // platform is passed. The ask is trimmed of blanks and line breaks at both ends and quoted
    // after "Rewrite the <target>: ".
    for (const Case& c : cases) {
        const QString target = WritingRules::rewriteTarget(c.item, c.platform, QStringLiteral("c03"));
        EXPECT_EQ(target, QString::fromUtf8(c.target));
        EXPECT_EQ(WritingRules::rewritePrompt(target, QStringLiteral("  \n shorter, no emoji \t\n")),
                  writer + " The creator asked: \"Rewrite the " + c.target +
                      ": shorter, no emoji\". Change only what that asks for.");
    }
    // Only blanks and line breaks send nothing.
    EXPECT_EQ(WritingRules::rewritePrompt(QStringLiteral("chapters"), QStringLiteral(" \n\t ")), std::nullopt);
}

TEST(WritingPrompts, WritePostsIsRefusedWithoutClipsOrWhileTheAgentRuns) {
    const QString agent = QStringLiteral("Codex");
    // Missing clips refuse first whether or not the agent runs; only with clips does a running
    // agent give the busy line, which names the agent passed in.
    EXPECT_EQ(WritingRules::writerRefusal(false, false, agent), "Find clips first; the posts are written for them.");
    EXPECT_EQ(WritingRules::writerRefusal(false, true, agent), "Find clips first; the posts are written for them.");
    EXPECT_EQ(WritingRules::writerRefusal(true, true, agent), "Codex is busy. Try again when it's done.");
    EXPECT_EQ(WritingRules::writerRefusal(true, false, agent), std::nullopt);
}

TEST(WritingNavigation, CountsFollowTheDraftAndZeroShowsNone) {
    CopyFile copy;
    // An empty copy gives no count for posts rather than 0, so the navigation shows nothing.
    EXPECT_EQ(WritingRules::itemCount(Item::posts, copy), std::nullopt);
    // Clips holding at least one post count, not posts.
    copy.clips = {ClipCopy{"c01", {PlatformPost{}, PlatformPost{}}}, ClipCopy{"c02", {}},
                  ClipCopy{"c03", {PlatformPost{}}}};
    copy.episode.titles = {"a", "b", "c"};
    copy.episode.chapters = {Chapter{0, "x"}};
    copy.episode.thread = {"1", "2"};
    // c01 and c03 hold posts, so posts count 2 although there are three posts. Pages without a
    // list (description, show notes, newsletter, thumbnail) give no count; the others count their
    // entries.
    const std::pair<Item, std::optional<int>> expected[] = {
        {Item::posts, 2},         {Item::titles, 3},        {Item::description, std::nullopt},
        {Item::showNotes, std::nullopt}, {Item::chapters, 1}, {Item::newsletter, std::nullopt},
        {Item::thread, 2},        {Item::thumbnail, std::nullopt}};
    for (const auto& [item, count] : expected)
        EXPECT_EQ(WritingRules::itemCount(item, copy), count) << WritingRules::itemKey(item).toStdString();
    // Every item's key reads back to the same item, and a key no item has gives nullopt.
    for (Item item : WritingRules::items) EXPECT_EQ(WritingRules::itemFromKey(WritingRules::itemKey(item)), item);
    EXPECT_EQ(WritingRules::itemFromKey(QStringLiteral("schedule")), std::nullopt);
}

TEST(WritingNavigation, ClipStepsWrapFromTheStoredIndex) {
    struct Case {
        // Each case is the stored index, the clip count, the shown index, and where previous and
        // next step to.
        int index, count, shown, previous, next;
    } cases[] = {
        {0, 1, 0, 0, 0},   // one clip stays
        {2, 3, 2, 1, 0},   // next from the third is the first
        {0, 3, 0, 2, 1},   // previous from the first is the third
        {10, 3, 2, 0, 2},  // past the end shows the last; steps start from 10
        {0, 0, -1, 0, 0},  // no clips
    };
    for (const Case& c : cases) {
        // shownClip clamps to the last clip and gives -1 for none, while the steps wrap from the
        // stored index: with index 10 of 3, next is (10 + 1) mod 3 = 2 and previous is (10 − 1)
        // mod 3 = 0. With no clips both steps give 0.
        EXPECT_EQ(WritingRules::shownClip(c.index, c.count), c.shown) << c.index << "/" << c.count;
        EXPECT_EQ(WritingRules::previousClip(c.index, c.count), c.previous) << c.index << "/" << c.count;
        EXPECT_EQ(WritingRules::nextClip(c.index, c.count), c.next) << c.index << "/" << c.count;
    }
}

TEST(WritingCopyTexts, PostsNewslettersAndThreadsCopyAsPosted) {
    // Title, blank line, caption, blank line, then the hashtags with one "#" each, so the stored
    // "#b" is not doubled; without a title or hashtags only the caption is left.
    EXPECT_EQ(WritingRules::postCopyText(postOf(Platform::youtube, "Title", "Hi", {"a", "#b"})),
              "Title\n\nHi\n\n#a #b");
    EXPECT_EQ(WritingRules::postCopyText(postOf(Platform::tiktok, std::nullopt, "Hi", {})), "Hi");

    EpisodeCopy episode;
    episode.newsletter = "Body";
    EXPECT_EQ(WritingRules::newsletterCopyText(episode), "\n\nBody"); // an empty subject still leads
    episode.thread = {"One"};
    EXPECT_EQ(WritingRules::threadCopyText(episode), "One");
    episode.thread = {"One", "Two"};
    // Thread posts are joined by a blank line, and a single post has no separator.
    EXPECT_EQ(WritingRules::threadCopyText(episode), "One\n\nTwo");
}

TEST(WritingChapters, LinesUseMinutesOrHoursAndTheIssueComesFromTheCheck) {
    const std::vector<Chapter> chapters = {{0, "Intro"}, {65.4, "Rent"}, {3725.5, "Hiring"}};
    // Seconds are rounded: 65.4 shows 1:05, and 3725.5 is 1 h 2 min 5.5 s, shown as 1:02:06 in the
    // hours form.
    EXPECT_EQ(WritingRules::chaptersText(chapters), "0:00 Intro\n1:05 Rent\n1:02:06 Hiring");
    // Starts that are not numbers a clock can show don't stop the page.
    EXPECT_EQ(WritingRules::chaptersText({{std::numeric_limits<double>::infinity(), "Odd"}}), "0:00 Odd");

    struct Case {
        std::vector<double> starts;
        std::optional<double> duration;
        std::optional<QString> issue;
    } cases[] = {
        {{0, 5, 60}, std::nullopt, QStringLiteral("Chapters must be at least 10 s apart and in order")},
        {{30, 90}, std::nullopt, QStringLiteral("The first chapter must start at 0")},
        {{0, 20}, std::nullopt, QStringLiteral("YouTube needs at least 3 chapters")},
        {{0, 20, 40}, 40.0, QStringLiteral("Is past the end of the episode")},
        {{0, 20, 40}, 100.0, std::nullopt},
        {{}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        CopyFile copy;
        for (double start : c.starts) copy.episode.chapters.push_back({start, "t"});
        // A post over its limit is another path's finding and is not shown here.
        copy.clips = {ClipCopy{"c01", {postOf(Platform::x, std::nullopt, std::string(300, 'a'), {})}}};
        // The X post of 300 characters sits in every case, so any case expecting nullopt also
        // proves a post's limit never becomes the chapters issue.
        EXPECT_EQ(WritingRules::chaptersIssue(copy, c.duration), c.issue) << c.starts.size();
    }
}

TEST(WritingCounts, WordsAreRunsBetweenAnyWhiteSpace) {
    // A no-break space and an em space split words like plain blanks, and text of only white space
    // has 0 words.
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"one", 1}, {"one\ntwo  three", 3}, {"  lead and trail  ", 3}, {"a\u00A0b\u2003c", 3}, {"\n\t", 0}};
    for (const auto& [text, words] : cases) EXPECT_EQ(WritingRules::wordCount(QString::fromUtf8(text)), words) << text;
}

TEST(WritingCounts, TonesTurnAmberAboveNinetyPercentAndRedOverTheLimit) {
    using Tone = WritingRules::CountTone;
    // Warning starts above 90 % of the limit: 252 of 280 is exactly 90 % and stays normal, 253
    // warns, the limit itself still warns, and one over turns red.
    const std::tuple<int, int, Tone> cases[] = {
        {252, 280, Tone::normal}, {253, 280, Tone::warning}, {280, 280, Tone::warning},
        {281, 280, Tone::over},   {0, 100, Tone::normal},    {91, 100, Tone::warning}};
    for (const auto& [count, limit, tone] : cases) EXPECT_EQ(WritingRules::countTone(count, limit), tone) << count;
    // Over the limit the text says "over", at or under it "of".
    EXPECT_EQ(WritingRules::countAccessibleText(281, 280), "281 characters, over the 280 limit");
    EXPECT_EQ(WritingRules::countAccessibleText(280, 280), "280 of 280 characters");
    // The locale is passed in, so the grouping here does not follow the machine's default.
    EXPECT_EQ(WritingRules::countLabel(1234, 2200, QLocale(QLocale::English)), "1,234 / 2,200");
}

TEST(WritingHashtags, CommitsTrimHashesAndBlanksLowerCaseAndNeverRepeat) {
    using Tags = std::vector<std::string>;
    struct Case {
        Tags before;
        const char* typed;
        Tags after;
    } cases[] = {
        {{}, "  ##AI ", {"ai"}},
        {{"x"}, "###", {"x"}},
        {{"x"}, "   ", {"x"}},
        {{"ai"}, "AI", {"ai"}},
        {{"AI"}, "ai", {"AI", "ai"}},      // compared as stored
        {{"#ai"}, "ai", {"#ai", "ai"}},
        {{}, "rent prices", {"rent prices"}}, // an inner blank stays
        {{}, "\tTab#", {"\ttab"}},         // only "#" and plain blanks are trimmed
    };
    // Each commit strips leading and trailing "#" and spaces, lower-cases, and appends only when
    // no stored entry is equal as stored. A typed text that strips to nothing leaves the list as
    // it was.
    for (const Case& c : cases)
        EXPECT_EQ(WritingRules::committedHashtags(c.before, QString::fromUtf8(c.typed)), c.after) << c.typed;
    // Every equal entry is removed, not just the first.
    EXPECT_EQ(WritingRules::withoutHashtag({"a", "b", "a", "c"}, "a"), (Tags{"b", "c"}));
}

TEST(WritingHashtags, TheLimitLineNamesThePlatformAndHowManyToRemove) {
    // The line names the platform's allowance and the excess: X allows 3, so 4 tags means remove
    // 1; LinkedIn allows 5, so 9 means remove 4. At the allowance there is no line.
    EXPECT_EQ(WritingRules::hashtagLimitLine(Platform::x, 4), "X allows 3 hashtags. Remove 1.");
    EXPECT_EQ(WritingRules::hashtagLimitLine(Platform::linkedin, 9), "LinkedIn allows 5 hashtags. Remove 4.");
    EXPECT_EQ(WritingRules::hashtagLimitLine(Platform::x, 3), std::nullopt);
}

TEST(WritingThumbnail, SuggestionsKeepShortTitlesOnceInTheirFirstCase) {
    // Thumbnail titles come first, then episode titles, then clip titles. A title equal to an
    // earlier one ignoring case keeps the earlier spelling, so "rent is up" and "BIG" drop out;
    // the seven-word title and the untitled clip add nothing.
    EpisodeCopy episode;
    episode.thumbnailTitles = {"Rent Is Up", "Big"};
    episode.titles = {"rent is up", "one two three four five six", "one two three four five six seven",
                      "a  b"};
    std::vector<Clip> clips(4);
    clips[0].title = "five words in this title";
    clips[1].title = "six words in this clip title";
    clips[3].title = "BIG";
    EXPECT_EQ(WritingRules::thumbnailSuggestions(episode, clips),
              (QStringList{"Rent Is Up", "Big", "one two three four five six", "a  b", "five words in this title"}));
}

} // namespace
} // namespace vantrel
