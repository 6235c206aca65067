/*
 * Declares the records of schedule.json. Each ScheduledPost ties one clip to a platform, a
 * provider account and a date, and carries a state and the optional values that come with it.
 * ScheduleFile holds the version and the list of posts in order. Defaulted equality compares every
 * member, so two schedule files are equal only when all posts match, in the same order.
 */
#pragma once
// schedule.json: the posts of the episode's clips put on the calendar.

#include "Model/JsonCoding.h"
#include "Model/Platform.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// A default post is a draft for YouTube, with empty identifiers and every optional unset.
struct ScheduledPost {
    enum class State { draft, uploading, scheduled, posted, failed };

    std::string id{};
    std::string clipId{};
    std::string provider{};
    std::string accountId{};
    std::string accountName{};
    // The platform is a single value, so posting one clip to several platforms takes one post per
    // platform.
    Platform platform = Platform::youtube;
    Date at{};
    std::optional<std::string> title{};
    std::string caption{};
    State state = State::draft;
    std::optional<std::string> providerPostId{};
    std::optional<std::string> mediaId{};
    std::optional<std::string> error{};
    std::optional<std::string> postUrl{};

    bool operator==(const ScheduledPost&) const = default;
    void encode(JsonWriter& out) const;
    static ScheduledPost decode(const JsonReader& in);
};

struct ScheduleFile {
    int version = 1;
    std::vector<ScheduledPost> posts{};

    bool operator==(const ScheduleFile&) const = default;
    void encode(JsonWriter& out) const;
    static ScheduleFile decode(const JsonReader& in);
};

// The typeName joins owner and enum with a dot. The strings beside each state are its text in
// EnumText, and JSON coding of State goes through that text.
template <>
struct EnumText<ScheduledPost::State> {
    static constexpr std::string_view typeName = "ScheduledPost.State";
    static constexpr std::pair<ScheduledPost::State, std::string_view> cases[] = {
        {ScheduledPost::State::draft, "draft"},         {ScheduledPost::State::uploading, "uploading"},
        {ScheduledPost::State::scheduled, "scheduled"}, {ScheduledPost::State::posted, "posted"},
        {ScheduledPost::State::failed, "failed"}};
};

} // namespace vantrel
