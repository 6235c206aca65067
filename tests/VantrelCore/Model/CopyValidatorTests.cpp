/*
 * Runs CopyValidator over a table of single edits to a copy that starts with no issues, and
 * compares the whole ordered issue list each edit produces. Each row starts from a fresh cleanCopy
 * and applies one change. It is validated against a one-clip plan and a 60-second episode length.
 * Without a plan, clip ids go unchecked. Text that fails to decode yields no copy and a single
 * error at $. That error's message starts with the contract prefix and names the offending path.
 */
#include "Model/CopyValidator.h"
#include "Model/VantrelJSON.h"

#include "Printers.h"
#include "Shorthands.h"

#include <gtest/gtest.h>

#include <functional>


using namespace vantrel;
using Issues = std::vector<ValidationIssue>;

namespace {
// Built to raise nothing. A six-word thumbnail title draws no warning, although the seven-word
// message suggests 2 to 5 words. The three chapters start at 0 and are 10 s apart, and the thread
// post is exactly 280 characters. The YouTube post has a title and the X post is within its limit.
CopyFile cleanCopy() {
    CopyFile copy;
    copy.episode.thumbnailTitles = {"Six words are fine right here"};
    copy.episode.chapters = {{0, "Intro"}, {10, "Middle"}, {20, "End"}};
    copy.episode.thread = {std::string(280, 'x')};
    copy.clips = {{"c01",
                   {{Platform::youtube, "A title", "Watch", {"ai"}},
                    {Platform::x, std::nullopt, "Short", {"ai", "podcast"}}}}};
    return copy;
}

// A plan whose only clip is c01, matching the clip in cleanCopy.
ClipPlan plan() { return ClipPlan{1, "bold", {Clip{"c01", 0, 30}}}; }

// In cleanCopy, index 0 is the YouTube post and index 1 is the X post.
PlatformPost& post(CopyFile& copy, size_t k) { return copy.clips[0].posts[k]; }
} // namespace

TEST(CopyValidator, Checks) {
    struct Row {
        const char* what;
        std::function<void(CopyFile&)> change;
        Issues expected;
    };
    // Expected issues are listed in the order validate reports them. The first thumbnail title has
    // a double space yet counts as six words, and only index 1 is flagged. An X caption of 270,
    // plus the blank line and "#ai #podcast" (12), reaches 284. A blank title passes where a
    // missing one fails. A chapter at 60 in a 60-second episode counts as past its end, and an
    // empty chapter list raises nothing.
    const std::vector<Row> rows{
        {"clean", [](CopyFile&) {}, {}},
        {"thumbnail title of 7 words",
         [](CopyFile& c) { c.episode.thumbnailTitles = {"one  two three four five six", "a b c d e f g"}; },
         {{W, "$.episode.thumbnail_titles[1]", "is 7 words; 2 to 5 read best on a thumbnail"}}},
        {"clip missing from the plan", [](CopyFile& c) { c.clips.push_back({"c09", {}}); },
         {{E, "$.clips[1].id", "no clip c09 in clips.json"}}},
        {"X caption with hashtags", [](CopyFile& c) { post(c, 1).caption = std::string(270, 'a'); },
         {{E, "$.clips[0].posts[1].caption", "284 characters with hashtags; X allows 280"}}},
        {"YouTube title too long", [](CopyFile& c) { post(c, 0).title = std::string(101, 't'); },
         {{E, "$.clips[0].posts[0].title", "101 characters; YouTube Shorts allows 100"}}},
        {"YouTube title missing", [](CopyFile& c) { post(c, 0).title.reset(); },
         {{E, "$.clips[0].posts[0].title", "YouTube Shorts needs a title"}}},
        {"YouTube title blank passes", [](CopyFile& c) { post(c, 0).title = "  "; }, {}},
        {"title not needed on TikTok", [](CopyFile& c) { post(c, 0).platform = Platform::tiktok; post(c, 0).title.reset(); }, {}},
        {"too many hashtags with blanks",
         [](CopyFile& c) {
             // On LinkedIn the six tags break the count, and two of them contain spaces. That
             // gives exactly two issues on the same path, count first, not one per bad tag.
             post(c, 1).platform = Platform::linkedin;
             post(c, 1).hashtags = {"a b", "c", "d e", "f", "g", "h"};
         },
         {{E, "$.clips[0].posts[1].hashtags", "6 hashtags; keep 5 or fewer"},
          {E, "$.clips[0].posts[1].hashtags", "hashtags can't contain spaces"}}},
        {"empty caption", [](CopyFile& c) { post(c, 1).caption = " \n"; },
         {{E, "$.clips[0].posts[1].caption", "is empty"}}},
        {"chapters too close", [](CopyFile& c) { c.episode.chapters = {{0, "a"}, {5, "b"}, {20, "c"}}; },
         {{E, "$.episode.chapters[1].start", "chapters must be at least 10 s apart and in order"}}},
        {"chapters out of order", [](CopyFile& c) { c.episode.chapters = {{0, "a"}, {30, "b"}, {20, "c"}}; },
         {{E, "$.episode.chapters[2].start", "chapters must be at least 10 s apart and in order"}}},
        {"one late chapter", [](CopyFile& c) { c.episode.chapters = {{60, "a"}}; },
         {{E, "$.episode.chapters[0].start", "the first chapter must start at 0"},
          {E, "$.episode.chapters", "YouTube needs at least 3 chapters"},
          {E, "$.episode.chapters[0].start", "is past the end of the episode"}}},
        {"no chapters", [](CopyFile& c) { c.episode.chapters.clear(); }, {}},
        {"thread post of 281", [](CopyFile& c) { c.episode.thread.push_back(std::string(281, 'y')); },
         {{E, "$.episode.thread[1]", "281 characters; X allows 280"}}},
    };
    const ClipPlan clips = plan();
    // A fresh copy for each row keeps one row's change out of the next. 60.0 is the length the
    // chapter starts are checked against.
    for (const Row& row : rows) {
        CopyFile copy = cleanCopy();
        row.change(copy);
        EXPECT_EQ(CopyValidator::validate(copy, &clips, 60.0), row.expected) << row.what;
    }
    // c09 would fail against the plan, but validating the copy alone skips the clip id check.
    CopyFile unknown = cleanCopy();
    unknown.clips[0].id = "c09";
    EXPECT_TRUE(CopyValidator::validate(unknown).empty()) << "without a plan clip ids are not checked";
}

TEST(CopyValidator, DecodingFailuresNameTheContract) {
    struct Case {
        const char* document;
        const char* message;
    } cases[] = {
        {R"({"version": 1, "clips": []})", "copy.json doesn't match the contract: missing $.episode"},
        {R"({"version": 1, "episode": {}, "clips": [{"id": "c01"}]})",
         "copy.json doesn't match the contract: missing $.clips[0].posts"},
        {R"({"version": 1, "episode": {"titles": "x"}, "clips": []})",
         "copy.json doesn't match the contract: $.episode.titles should be Array"},
    };
    // Each document is valid JSON but breaks the contract. The one issue, at $, names the missing
    // or mistyped path.
    for (const auto& c : cases) {
        const auto result = CopyValidator::validate(c.document);
        EXPECT_FALSE(result.copy);
        EXPECT_EQ(result.issues, (Issues{{E, "$", c.message}})) << c.document;
    }
    // A platform display name and text that is not JSON at all still give one issue at $. rfind at
    // position 0 checks only that the message starts with the prefix.
    for (const char* broken : {R"({"version": 1, "episode": {}, "clips": [{"id": "c", "posts": [
                                   {"platform": "YouTube Shorts", "caption": "", "hashtags": []}]}]})",
                               "not json"}) {
        const auto result = CopyValidator::validate(broken);
        ASSERT_EQ(result.issues.size(), 1u);
        EXPECT_EQ(result.issues[0].path, "$");
        EXPECT_EQ(result.issues[0].message.rfind("copy.json doesn't match the contract: ", 0), 0u);
    }
    // The encoded clean copy decodes back and raises no issues.
    const auto good = CopyValidator::validate(VantrelJSON::encode(cleanCopy()));
    EXPECT_TRUE(good.copy);
    EXPECT_TRUE(good.issues.empty());
}
