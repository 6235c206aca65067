/*
 * Checks how a platform post builds its full text and measures it against per-platform limits, and
 * how the copy, schedule and posting-plan documents decode through VantrelJSON. The episode part
 * of a copy file reads leniently, while posts, schedules and plans read strictly. Any malformed
 * shape throws DocumentError. Encoding and then decoding is expected to give back the decoded
 * value, with schedule times kept to whole seconds.
 */
#include "Model/CopyFile.h"
#include "Model/PostingPlan.h"
#include "Model/ScheduleFile.h"
#include "Model/TextRules.h"
#include "Model/VantrelJSON.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace std::chrono;

// The full text puts a blank line between caption and hashtags and adds # to each tag that lacks
// one, so "#podcast" stays as it is and an empty tag becomes a lone #.
TEST(CopyFile, FullTextAndLimits) {
    PlatformPost post{Platform::tiktok, std::nullopt, "Watch this", {"ai", "#podcast"}};
    EXPECT_EQ(post.fullText(), "Watch this\n\n#ai #podcast");
    post.hashtags = {};
    EXPECT_EQ(post.fullText(), "Watch this");
    post.hashtags = {""};
    EXPECT_EQ(post.fullText(), "Watch this\n\n#");

    // 275 caption characters, plus 2 for the blank line, plus 7 for "#ai #go", make 284, which is
    // too long for X. Clearing the tags leaves 275.
    PlatformPost x{Platform::x, std::nullopt, std::string(275, 'a'), {"ai", "go"}};
    EXPECT_EQ(characterCount(x.fullText()), 284u);
    EXPECT_FALSE(x.isWithinLimits());
    x.hashtags.clear();
    EXPECT_TRUE(x.isWithinLimits());
    // Each repeat is a base emoji plus a modifier, two code points and several bytes. If the count
    // used bytes or code points, 280 repeats could not fit.
    std::string emoji;
    for (int i = 0; i < 280; ++i) emoji += "👍🏽";
    x.caption = emoji;
    EXPECT_TRUE(x.isWithinLimits()) << "an emoji with a skin tone is one character";

    // The title limit depends on the platform: 101 characters fails on YouTube but is accepted
    // once the platform is TikTok.
    PlatformPost titled{Platform::youtube, std::string(101, 't'), "c", {}};
    EXPECT_FALSE(titled.isWithinLimits());
    titled.platform = Platform::tiktok;
    EXPECT_TRUE(titled.isWithinLimits());
    // Six tags break LinkedIn's hashtag count even though the caption is short.
    PlatformPost linkedin{Platform::linkedin, std::nullopt, "short", {"a", "b", "c", "d", "e", "f"}};
    EXPECT_FALSE(linkedin.isWithinLimits());
    EXPECT_EQ(displayName(Platform::facebook), "Facebook Reels");
    EXPECT_EQ(captionLimit(Platform::threads), 500);
    // X has no title limit, so titleLimit gives a value that tests false.
    EXPECT_FALSE(titleLimit(Platform::x));
}

TEST(CopyFile, TolerantEpisodeStrictPosts) {
    // A null description decodes to the default, so the whole episode equals a default-constructed
    // EpisodeCopy. The two clips with id c01 both decode without complaint.
    const auto copy = VantrelJSON::decode<CopyFile>(R"({"version": 1, "episode": {"description": null}, "clips": [
        {"id": "c01", "posts": [{"platform": "x", "caption": "a", "hashtags": []}]},
        {"id": "c01", "posts": []}]})");
    EXPECT_EQ(copy.episode, EpisodeCopy{});
    const Json written = VantrelJSON::toJson(copy);
    // Writing emits eight episode keys even though the input set only description. A post without
    // a title leaves the title key out.
    EXPECT_EQ(written["episode"].size(), 8u);
    EXPECT_FALSE(written["clips"][0]["posts"][0].contains("title"));
    // With c01 declared twice, the lookup still yields one post, and an unknown id yields an empty
    // list rather than throwing.
    EXPECT_EQ(copy.posts("c01").size(), 1u);
    EXPECT_TRUE(copy.posts("c09").empty());
    // post() matches on both clip id and platform. It tests false when the clip has no post for
    // that platform.
    EXPECT_TRUE(copy.post("c01", Platform::x));
    EXPECT_FALSE(copy.post("c01", Platform::tiktok));

    // Rejected: no clips key, a platform given by its display name or in upper case, a string
    // where titles must be an array, and a chapter with only a start.
    for (const char* bad : {
             R"({"version": 1, "episode": {}})",
             R"({"version": 1, "episode": {}, "clips": [{"id": "c", "posts": [{"platform": "YouTube Shorts", "caption": "", "hashtags": []}]}]})",
             R"({"version": 1, "episode": {}, "clips": [{"id": "c", "posts": [{"platform": "YOUTUBE", "caption": "", "hashtags": []}]}]})",
             R"({"version": 1, "episode": {"titles": "one"}, "clips": []})",
             R"({"version": 1, "episode": {"chapters": [{"start": 0}]}, "clips": []})",
         })
        EXPECT_THROW(VantrelJSON::decode<CopyFile>(bad), DocumentError) << bad;
}

TEST(ScheduleFile, StrictPostsAndWholeSecondDates) {
    // Only the required fields are set, so title, provider post id, media id, error and URL stay
    // empty.
    const char* post = R"({"id": "p1", "clip_id": "c01", "provider": "publora", "account_id": "a",
        "account_name": "Me", "platform": "x", "at": "2025-03-04T05:06:07Z", "caption": "hi", "state": "draft"})";
    const auto schedule = VantrelJSON::decode<ScheduleFile>(std::string(R"({"version": 1, "posts": [)") + post + "]}");
    const ScheduledPost& p = schedule.posts.at(0);
    EXPECT_EQ(p.platform, Platform::x);
    EXPECT_FALSE(p.title || p.providerPostId || p.mediaId || p.error || p.postUrl);
    const Json written = VantrelJSON::toJson(schedule);
    // Nine keys, one for each field that was set. The empty optionals are left out.
    EXPECT_EQ(written["posts"][0].size(), 9u);
    EXPECT_EQ(written["posts"][0]["at"], "2025-03-04T05:06:07Z");

    // Each bad document differs from the accepted one in a single replaced substring.
    auto changed = [&](const char* from, const char* to) {
        std::string text = std::string(R"({"version": 1, "posts": [)") + post + "]}";
        text.replace(text.find(from), std::string(from).size(), to);
        return text;
    };
    // Rejected: a state in the wrong case, a missing state, fractional seconds, a platform name
    // outside the list, and a document with no posts key.
    for (const auto& bad : {changed(R"("state": "draft")", R"("state": "Posted")"),
                            changed(R"(, "state": "draft")", ""),
                            changed("07Z", "07.250Z"),
                            changed(R"("platform": "x")", R"("platform": "twitter")"),
                            std::string(R"({"version": 1})")})
        EXPECT_THROW(VantrelJSON::decode<ScheduleFile>(bad), DocumentError) << bad;
    EXPECT_TRUE(VantrelJSON::decode<ScheduleFile>(R"({"version": 1, "posts": []})").posts.empty());

    // The extra 250 ms are lost because times are written in whole seconds, so the round trip
    // returns the original time.
    ScheduledPost made = p;
    made.at += milliseconds(250);
    EXPECT_EQ(VantrelJSON::decode<ScheduleFile>(VantrelJSON::encode(ScheduleFile{1, {made}})).posts[0].at, p.at);
}

// Plans accept a negative day offset and keep the platforms in the order given. When note is
// absent it stays unset and is left out when writing.
TEST(PostingPlan, StrictReading) {
    const auto plan = VantrelJSON::decode<PostingPlan>(R"({"version": 1, "startDate": "2025-05-01", "posts": [
        {"clip": "c01", "day": -3, "time": "18:30", "platforms": ["youtube", "x"]}]})");
    EXPECT_EQ(plan.startDate, "2025-05-01");
    EXPECT_EQ(plan.posts[0].day, -3);
    EXPECT_EQ(plan.posts[0].platforms, (std::vector<Platform>{Platform::youtube, Platform::x}));
    EXPECT_FALSE(plan.posts[0].note);
    EXPECT_EQ(VantrelJSON::encode(plan).find("note"), std::string::npos);
    EXPECT_EQ(VantrelJSON::decode<PostingPlan>(VantrelJSON::encode(plan)), plan);
    // Rejected: a hyphenated start-date key, a day given as a string, and a platform given by its
    // display name.
    for (const char* bad : {
             R"({"version": 1, "start-date": "2025-05-01", "posts": []})",
             R"({"version": 1, "start_date": "2025-05-01", "posts": [{"clip": "c", "day": "1", "time": "9:00", "platforms": []}]})",
             R"({"version": 1, "start_date": "2025-05-01", "posts": [{"clip": "c", "day": 1, "time": "9:00", "platforms": ["YouTube Shorts"]}]})",
         })
        EXPECT_THROW(VantrelJSON::decode<PostingPlan>(bad), DocumentError) << bad;
}
