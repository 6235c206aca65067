/*
 * Tests CopyFile, the text for the episode and for each clip's posts. PlatformPost joins caption
 * and hashtags and checks them against each platform's limits in user-perceived characters.
 * VantrelJSON reads and writes the file. Decoding rejects missing required keys, wrong types and
 * platform names not spelled as stored, while null or empty episode fields take defaults. Writing
 * keeps every episode key and leaves out absent titles.
 */
#include "Model/CopyFile.h"
#include "Model/VantrelJSON.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {
// The helper puts the title last so it can default, but the struct takes it between platform and
// caption.
PlatformPost post(Platform platform, std::string caption, std::vector<std::string> hashtags,
                  std::optional<std::string> title = std::nullopt) {
    return {platform, std::move(title), std::move(caption), std::move(hashtags)};
}
} // namespace

TEST(PlatformPost, FullTextJoinsHashtagsAfterABlankLine) {
    struct Case {
        std::vector<std::string> hashtags;
        const char* expected;
    } cases[] = {
        {{"ai", "#podcast"}, "Hello\n\n#ai #podcast"},
        {{}, "Hello"},
        {{""}, "Hello\n\n#"},
    };
    // Hashtags follow a blank line, joined by spaces, with "#" added unless a tag already has it.
    // No hashtags means no blank line, and an empty tag still becomes "#".
    for (const auto& c : cases) EXPECT_EQ(post(Platform::x, "Hello", c.hashtags).fullText(), c.expected);
}

TEST(PlatformPost, LimitsCountUserPerceivedCharacters) {
    const std::string caption275(275, 'a');
    EXPECT_FALSE(post(Platform::x, caption275, {"ab", "cd"}).isWithinLimits());  // 275 + 2 + 7 = 284
    EXPECT_TRUE(post(Platform::x, caption275, {}).isWithinLimits());

    // 280 emoji, each several bytes, are 280 characters.
    std::string emoji;
    for (int i = 0; i < 280; ++i) emoji += "\xF0\x9F\x98\x80";
    // Each emoji is four bytes in UTF-8 but one character, so 280 of them fit X's 280.
    EXPECT_TRUE(post(Platform::x, emoji, {}).isWithinLimits());

    const std::string title101(101, 't');
    // A YouTube title of 101 characters is over its cap, TikTok does not limit the title, and
    // LinkedIn refuses six hashtags.
    EXPECT_FALSE(post(Platform::youtube, "hi", {}, title101).isWithinLimits());
    EXPECT_TRUE(post(Platform::tiktok, "hi", {}, title101).isWithinLimits());
    EXPECT_FALSE(post(Platform::linkedin, "hi", {"a", "b", "c", "d", "e", "f"}).isWithinLimits());
}

TEST(CopyFile, EmptyEpisodeReadsAsEmptyAndWritesEveryKey) {
    auto copy = VantrelJSON::decode<CopyFile>(R"({"version": 1, "episode": {}, "clips": []})");
    // An empty episode object reads as a default EpisodeCopy, and writing it back emits every key
    // even when the value is empty.
    EXPECT_EQ(copy.episode, EpisodeCopy{});
    const Json written = VantrelJSON::toJson(copy);
    for (const char* key : {"titles", "description", "show_notes", "chapters", "newsletter_subject", "newsletter",
                            "thread", "thumbnail_titles"})
        EXPECT_TRUE(written["episode"].contains(key)) << key;
}

TEST(CopyFile, NullEpisodeFieldsTakeDefaultsButWrongTypesFail) {
    // Version 3 is accepted. A null titles reads as empty, but a string where a list belongs
    // throws.
    auto copy = VantrelJSON::decode<CopyFile>(R"({"version": 3, "episode": {"titles": null}, "clips": []})");
    EXPECT_TRUE(copy.episode.titles.empty());
    EXPECT_THROW(VantrelJSON::decode<CopyFile>(R"({"version": 1, "episode": {"titles": "one"}, "clips": []})"),
                 DocumentError);
}

TEST(CopyFile, UnreadableDocuments) {
    // A missing clips key, the display name "YouTube Shorts" and the upper-case "YOUTUBE" each
    // make the decode fail.
    const char* documents[] = {
        R"({"version": 1, "episode": {}})",
        R"({"version": 1, "episode": {}, "clips": [{"id": "c01", "posts": [{"platform": "YouTube Shorts", "caption": "x", "hashtags": []}]}]})",
        R"({"version": 1, "episode": {}, "clips": [{"id": "c01", "posts": [{"platform": "YOUTUBE", "caption": "x", "hashtags": []}]}]})",
    };
    for (const char* document : documents) EXPECT_THROW(VantrelJSON::decode<CopyFile>(document), DocumentError);
}

TEST(CopyFile, RoundTripKeepsEveryFieldAndOmitsAbsentTitles) {
    CopyFile copy;
    copy.version = 2;
    copy.episode.titles = {"One", "Two"};
    copy.episode.showNotes = "notes / links";
    copy.episode.chapters = {{0, "Intro"}, {61.5, "Main"}};
    copy.episode.thread = {"first", "second"};
    copy.clips = {{"c01", {post(Platform::youtube, "cap", {"a"}, "Title"), post(Platform::x, "cap", {})}}};
    const std::string text = VantrelJSON::encode(copy);
    EXPECT_EQ(VantrelJSON::decode<CopyFile>(text), copy);
    const Json json = Json::parse(text);
    // The X post has no title, so its key is left out, and the slash in the show notes is written
    // unescaped.
    EXPECT_FALSE(json["clips"][0]["posts"][1].contains("title"));
    EXPECT_NE(text.find("notes / links"), std::string::npos);
}

TEST(CopyFile, PostsForAClipUseTheFirstMatchingEntry) {
    CopyFile copy;
    // Two entries share the id c01, and both posts and post read only the first one.
    copy.clips = {{"c01", {post(Platform::x, "first", {})}}, {"c01", {post(Platform::x, "second", {})}}};
    ASSERT_EQ(copy.posts("c01").size(), 1u);
    EXPECT_EQ(copy.posts("c01")[0].caption, "first");
    EXPECT_TRUE(copy.posts("c02").empty());
    EXPECT_EQ(copy.post("c01", Platform::x)->caption, "first");
    EXPECT_FALSE(copy.post("c01", Platform::tiktok).has_value());
}
