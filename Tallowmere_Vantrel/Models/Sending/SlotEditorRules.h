#pragma once
// The slot editor's changes to one clip's posts in the schedule, and what it
// shows of them. Each change returns whether it changed anything; the editor
// saves the schedule when it did.
//
// Posts at the service stay as the service has them: day, time and accounts
// change only while every post of the clip is draft or failed, and a title or
// caption edit reaches only the draft and failed posts. An edited failed post
// becomes a draft again and loses its error.

#include "Model/ScheduleFile.h"
#include "Publishing/PublishingModel.h"

#include <QString>

#include <optional>
#include <vector>

namespace vantrel::SlotEditorRules {

// The clip's posts in file order.
std::vector<ScheduledPost> postsOf(const ScheduleFile& schedule, const std::string& clipId);
// Every post draft or failed (also when there are none).
bool isEditable(const std::vector<ScheduledPost>& posts);
// The distinct platforms of the posts, in raw-value order.
std::vector<Platform> platformsOf(const std::vector<ScheduledPost>& posts);
// The tab's platform when the clip has a post there, else the first platform.
std::optional<Platform> currentPlatform(const std::vector<ScheduledPost>& posts, Platform platformTab);
// Whether some post on the platform still takes text edits.
bool takesText(const std::vector<ScheduledPost>& posts, Platform platform);
// The text shown for the platform: that of the first post that takes edits,
// else that of the first post there.
std::optional<QString> shownTitle(const std::vector<ScheduledPost>& posts, Platform platform);
QString shownCaption(const std::vector<ScheduledPost>& posts, Platform platform);
// The error of the first post that has one.
std::optional<QString> firstError(const std::vector<ScheduledPost>& posts);
bool hasAccount(const std::vector<ScheduledPost>& posts, const QString& accountId);

bool setTime(ScheduleFile& schedule, const std::string& clipId, Date at);
// A new draft for the account at the first post's time with the given texts.
bool addAccount(ScheduleFile& schedule, const std::string& clipId, const PublisherAccount& account,
                const QString& provider, const PostText& texts, const QString& postId);
// Removes the account's posts of the clip that aren't at the service.
bool removeAccount(ScheduleFile& schedule, const std::string& clipId, const QString& accountId);
// The title of the clip's YouTube posts; an emptied field stores "".
bool setTitle(ScheduleFile& schedule, const std::string& clipId, const QString& text);
bool setCaption(ScheduleFile& schedule, const std::string& clipId, Platform platform, const QString& text);
// Removes the clip's draft and failed posts.
bool removeFromSchedule(ScheduleFile& schedule, const std::string& clipId);

} // namespace vantrel::SlotEditorRules
