/*
 * Tests reading and writing of ScheduleFile, the list of scheduled posts with their provider,
 * account, platform, time and state. It also tests PostingPlan, which says which clip goes out on
 * which day, at which time and on which platforms. Optional fields read as absent and are left out
 * when written. One malformed entry makes the whole document fail with DocumentError, and schedule
 * times are written in whole seconds.
 */
#include "Model/PostingPlan.h"
#include "Model/ScheduleFile.h"
#include "Model/VantrelJSON.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {
// The post has every required field except state, and extra is spliced in before the closing
// braces so each test can add or spoil a field.
std::string schedulePost(const std::string& extra) {
    return R"({"version": 1, "posts": [{"id": "p1", "clip_id": "c01", "provider": "publora", "account_id": "a1",
        "account_name": "Show", "platform": "x", "at": "2025-03-04T05:06:07Z", "caption": "Hi")" +
           extra + "}]}";
}
} // namespace

TEST(ScheduleFile, OptionalFieldsAreAbsentAndStayAbsent) {
    auto schedule = VantrelJSON::decode<ScheduleFile>(schedulePost(R"(, "state": "draft")"));
    ASSERT_EQ(schedule.posts.size(), 1u);
    const auto& post = schedule.posts[0];
    EXPECT_EQ(post.platform, Platform::x);
    EXPECT_EQ(post.state, ScheduledPost::State::draft);
    // None of the optional fields are in the text, so all read as empty and none are written back.
    EXPECT_FALSE(post.title || post.providerPostId || post.mediaId || post.error || post.postUrl);
    const Json written = VantrelJSON::toJson(schedule);
    for (const char* key : {"title", "provider_post_id", "media_id", "error", "post_url"})
        EXPECT_FALSE(written["posts"][0].contains(key)) << key;
    EXPECT_EQ(VantrelJSON::decode<ScheduleFile>(VantrelJSON::encode(schedule)), schedule);
}

TEST(ScheduleFile, OneBadEntryMakesTheFileUnreadable) {
    // The cases are: no state, a state in the wrong case, an unknown state, no posts key, the
    // platform "twitter", and a time with milliseconds.
    const std::string documents[] = {
        schedulePost(""),
        schedulePost(R"(, "state": "Posted")"),
        schedulePost(R"(, "state": "archived")"),
        R"({"version": 1})",
        std::string(R"({"version": 1, "posts": [{"id": "p1", "clip_id": "c01", "provider": "publora", "account_id": "a1",
        "account_name": "Show", "platform": "twitter", "at": "2025-03-04T05:06:07Z", "caption": "Hi", "state": "draft"}]})"),
        std::string(R"({"version": 1, "posts": [{"id": "p1", "clip_id": "c01", "provider": "publora", "account_id": "a1",
        "account_name": "Show", "platform": "x", "at": "2025-03-04T05:06:07.250Z", "caption": "Hi", "state": "draft"}]})"),
    };
    for (const auto& document : documents) EXPECT_THROW(VantrelJSON::decode<ScheduleFile>(document), DocumentError);
    EXPECT_TRUE(VantrelJSON::decode<ScheduleFile>(R"({"version": 1, "posts": []})").posts.empty());
}

TEST(ScheduleFile, DatesAreWrittenInWholeSeconds) {
    ScheduledPost post;
    post.id = "p1";
    // 1741064767250 ms is 250 ms past a whole second. Written and read back it is 1741064767 s,
    // with the fraction dropped.
    post.at = Date(std::chrono::milliseconds(1741064767250));
    ScheduleFile schedule{1, {post}};
    const auto back = VantrelJSON::decode<ScheduleFile>(VantrelJSON::encode(schedule));
    EXPECT_EQ(back.posts[0].at, Date(std::chrono::seconds(1741064767)));
}

TEST(PostingPlan, ReadsTheAgentsPlan) {
    // The start key is read as startDate here. The day may be negative, the platforms list may be
    // empty, and note is optional.
    auto plan = VantrelJSON::decode<PostingPlan>(R"({"version": 1, "startDate": "2025-03-04", "posts": [
        {"clip": "c01", "day": 0, "time": "18:30", "platforms": ["youtube", "x"]},
        {"clip": "c02", "day": -3, "time": "09:00", "platforms": [], "note": "weekend"}]})");
    EXPECT_EQ(plan.startDate, "2025-03-04");
    ASSERT_EQ(plan.posts.size(), 2u);
    EXPECT_EQ(plan.posts[0].platforms, (std::vector<Platform>{Platform::youtube, Platform::x}));
    EXPECT_FALSE(plan.posts[0].note.has_value());
    EXPECT_EQ(plan.posts[1].day, -3);
    EXPECT_EQ(plan.posts[1].note, "weekend");
    // An absent note is left out when written.
    EXPECT_FALSE(VantrelJSON::toJson(plan)["posts"][0].contains("note"));
    EXPECT_EQ(VantrelJSON::decode<PostingPlan>(VantrelJSON::encode(plan)), plan);
}

TEST(PostingPlan, UnreadablePlans) {
    // A hyphenated start key, a day written as a string and a platform display name each fail,
    // while a plain start_date with no posts reads.
    const char* documents[] = {
        R"({"version": 1, "start-date": "2025-03-04", "posts": []})",
        R"({"version": 1, "start_date": "2025-03-04", "posts": [{"clip": "c01", "day": "1", "time": "18:30", "platforms": []}]})",
        R"({"version": 1, "start_date": "2025-03-04", "posts": [{"clip": "c01", "day": 1, "time": "18:30", "platforms": ["YouTube Shorts"]}]})",
    };
    for (const char* document : documents) EXPECT_THROW(VantrelJSON::decode<PostingPlan>(document), DocumentError);
    EXPECT_TRUE(VantrelJSON::decode<PostingPlan>(R"({"version": 1, "start_date": "2025-03-04", "posts": []})").posts.empty());
}
