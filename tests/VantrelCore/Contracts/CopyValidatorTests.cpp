/*
 * Tests CopyValidator::validate, which takes copy.json text or a decoded CopyFile, an optional
 * ClipPlan and an optional episode duration. It reports issues that print as "severity: path:
 * message". Text that fails to decode gives one error at "$" and no copy. A decoded copy is
 * checked for post captions, titles and hashtags, for clip ids against the plan when one is given,
 * and for thumbnail title word counts, chapter spacing and thread post lengths. A copy with errors
 * is still returned next to its issues.
 */
#include "Model/ClipPlan.h"
#include "Model/CopyValidator.h"
#include "Model/VantrelJSON.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {
ClipPlan planWith(std::vector<std::string> ids) {
    ClipPlan plan;
    for (auto& id : ids) {
        Clip clip;
        clip.id = id;
        plan.clips.push_back(clip);
    }
    return plan;
}

// Each issue prints as severity, path and message, so whole findings can be compared as strings.
std::vector<std::string> descriptions(const std::vector<ValidationIssue>& issues) {
    std::vector<std::string> lines;
    for (const auto& issue : issues) lines.push_back(issue.description());
    return lines;
}

// One clip holds one post, so every finding lands under $.clips[0].posts[0].
CopyFile copyWithPost(PlatformPost post, std::string id = "c01") {
    CopyFile copy;
    copy.clips = {{std::move(id), {std::move(post)}}};
    return copy;
}
} // namespace

TEST(CopyValidator, DecodingFailuresBecomeOneFindingAtTheRoot) {
    struct Case {
        const char* document;
        const char* messageStart;
    } cases[] = {
        {R"({"version": 1, "clips": []})", "copy.json doesn't match the contract: missing $.episode"},
        {R"({"version": 1, "episode": {}, "clips": [{"id": "c01"}]})",
         "copy.json doesn't match the contract: missing $.clips[0].posts"},
        {R"({"version": "1", "episode": {}, "clips": []})",
         "copy.json doesn't match the contract: $.version should be Int"},
        {R"({"version": 1, "episode": {}, "clips": [{"id": "c01", "posts": [{"platform": "YouTube Shorts", "caption": "x", "hashtags": []}]}]})",
         "copy.json doesn't match the contract: "},
        {"not json", "copy.json doesn't match the contract: "},
    };
    for (const auto& c : cases) {
        // The message keeps the decoder's own wording after a fixed prefix, and the last two cases
        // check only the prefix.
        auto result = CopyValidator::validate(c.document, nullptr, std::nullopt);
        EXPECT_FALSE(result.copy.has_value()) << c.document;
        ASSERT_EQ(result.issues.size(), 1u) << c.document;
        EXPECT_EQ(result.issues[0].severity, ValidationIssue::Severity::error);
        EXPECT_EQ(result.issues[0].path, "$");
        EXPECT_TRUE(result.issues[0].message.starts_with(c.messageStart)) << result.issues[0].message;
    }
}

TEST(CopyValidator, PostChecks) {
    const std::string caption270(270, 'a');
    struct Case {
        PlatformPost post;
        std::vector<std::string> expected;
    } cases[] = {
        {{Platform::x, {}, caption270, {"ai", "podcast"}},
         {"error: $.clips[0].posts[0].caption: 284 characters with hashtags; X allows 280"}},
        {{Platform::youtube, {}, "hi", {}}, {"error: $.clips[0].posts[0].title: YouTube Shorts needs a title"}},
        {{Platform::youtube, "", "hi", {}}, {"error: $.clips[0].posts[0].title: YouTube Shorts needs a title"}},
        {{Platform::youtube, "   ", "hi", {}}, {}},
        {{Platform::youtube, std::string(101, 't'), "hi", {}},
         {"error: $.clips[0].posts[0].title: 101 characters; YouTube Shorts allows 100"}},
        {{Platform::tiktok, {}, "hi", {}}, {}},
        {{Platform::linkedin, {}, "hi", {"a", "b", "c", "d", "e", "f"}},
         {"error: $.clips[0].posts[0].hashtags: 6 hashtags; keep 5 or fewer"}},
        {{Platform::linkedin, {}, "hi", {"two words", "and more"}},
         {"error: $.clips[0].posts[0].hashtags: hashtags can't contain spaces"}},
        {{Platform::tiktok, {}, " \n\t", {}}, {"error: $.clips[0].posts[0].caption: is empty"}},
    };
    // On X, 270 + 2 for the blank line + 12 for "#ai #podcast" = 284. A YouTube post with no title
    // or an empty one is flagged, but a title of three spaces passes, while a caption of only
    // whitespace counts as empty. TikTok needs no title, and LinkedIn flags six hashtags and any
    // hashtag with a space.
    for (const auto& c : cases)
        EXPECT_EQ(descriptions(CopyValidator::validate(copyWithPost(c.post), nullptr, std::nullopt)), c.expected)
            << c.post.caption;
}

TEST(CopyValidator, ClipIdsAreCheckedOnlyAgainstAGivenPlan) {
    CopyFile copy = copyWithPost({Platform::tiktok, {}, "hi", {}}, "c09");
    const ClipPlan plan = planWith({"c01", "c02"});
    // With a plan, c09 is not among c01 and c02. Without a plan, no id check runs.
    EXPECT_EQ(descriptions(CopyValidator::validate(copy, &plan, std::nullopt)),
              std::vector<std::string>{"error: $.clips[0].id: no clip c09 in clips.json"});
    EXPECT_TRUE(CopyValidator::validate(copy, nullptr, std::nullopt).empty());
}

TEST(CopyValidator, ThumbnailTitleWords) {
    CopyFile copy;
    // Six words pass and seven warn, and the double space in the second title does not count as an
    // extra word.
    copy.episode.thumbnailTitles = {"one two three four five six", "one two  three four five six seven"};
    EXPECT_EQ(descriptions(CopyValidator::validate(copy, nullptr, std::nullopt)),
              std::vector<std::string>{
                  "warning: $.episode.thumbnail_titles[1]: is 7 words; 2 to 5 read best on a thumbnail"});
}

TEST(CopyValidator, Chapters) {
    struct Case {
        std::vector<double> starts;
        std::optional<double> duration;
        std::vector<std::string> expected;
    } cases[] = {
        {{0, 5, 20}, {}, {"error: $.episode.chapters[1].start: chapters must be at least 10 s apart and in order"}},
        {{0, 30, 20}, {}, {"error: $.episode.chapters[2].start: chapters must be at least 10 s apart and in order"}},
        {{12},
         {},
         {"error: $.episode.chapters[0].start: the first chapter must start at 0",
          "error: $.episode.chapters: YouTube needs at least 3 chapters"}},
        {{12},
         12.0,
         {"error: $.episode.chapters[0].start: the first chapter must start at 0",
          "error: $.episode.chapters: YouTube needs at least 3 chapters",
          "error: $.episode.chapters[0].start: is past the end of the episode"}},
        {{}, 10.0, {}},
        {{0, 60, 120}, 600.0, {}},
    };
    // Chapters must start at 0, be at least 10 s apart and in order, number at least 3 when any
    // exist, and start before the duration. A start of 12 in a 12 s episode is already past the
    // end. A bad pair is flagged at its later chapter, as with 5 after 0 and 20 after 30. No
    // chapters at all give no finding, even with a duration.
    for (const auto& c : cases) {
        CopyFile copy;
        for (double start : c.starts) copy.episode.chapters.push_back({start, "Chapter"});
        EXPECT_EQ(descriptions(CopyValidator::validate(copy, nullptr, c.duration)), c.expected);
    }
}

TEST(CopyValidator, ThreadPostsAtMost280Characters) {
    CopyFile copy;
    // The limit is inclusive: 280 characters pass and 281 fail.
    copy.episode.thread = {std::string(280, 'a'), std::string(281, 'b')};
    EXPECT_EQ(descriptions(CopyValidator::validate(copy, nullptr, std::nullopt)),
              std::vector<std::string>{"error: $.episode.thread[1]: 281 characters; X allows 280"});
}

TEST(CopyValidator, ACopyWithErrorsIsStillReturned) {
    // The missing fields are accepted, and the 300-character thread post gives one error, yet the
    // copy comes back anyway.
    auto result = CopyValidator::validate(
        R"({"version": 1, "episode": {"thread": [")" + std::string(300, 'x') + R"("]}, "clips": []})", nullptr,
        std::nullopt);
    ASSERT_TRUE(result.copy.has_value());
    EXPECT_EQ(result.issues.size(), 1u);
}
