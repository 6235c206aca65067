#pragma once
// Posts of a schedule written in one line each, for the sending and slot
// editor tests.

#include "Model/ScheduleFile.h"

#include <chrono>
#include <string>

namespace vantrel::test {

using State = ScheduledPost::State;

// 2030-01-01 00:00 UTC plus some minutes: far ahead of any clock the tests don't set.
inline Date minutesAhead(int minutes) {
    return Date(std::chrono::seconds(1893456000) + std::chrono::minutes(minutes));
}

inline ScheduledPost post(const std::string& id, const std::string& clip, const std::string& account, Platform platform,
                          State state = State::draft) {
    ScheduledPost made;
    made.id = id;
    made.clipId = clip;
    made.provider = "uploadpost";
    made.accountId = account;
    made.accountName = "@" + account;
    made.platform = platform;
    made.at = minutesAhead(60);
    made.caption = "caption of " + id;
    made.state = state;
    if (state == State::scheduled || state == State::posted) made.providerPostId = "job-" + id;
    if (state == State::failed) made.error = "earlier failure of " + id;
    return made;
}

inline const ScheduledPost* findPost(const ScheduleFile& schedule, const std::string& id) {
    for (const auto& each : schedule.posts)
        if (each.id == id) return &each;
    return nullptr;
}

} // namespace vantrel::test
