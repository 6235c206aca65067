#pragma once
// What a send of scheduled posts takes and what it writes back: which clips
// wait to be sent, the one request of a clip, how the service's answer lands
// in each post, and the words the send bar and its progress line show.
//
// A send takes only draft and failed posts and sends only to their accounts:
// scheduled and posted posts are settled and are never sent twice.

#include "App/PublisherKind.h"
#include "Model/ScheduleFile.h"
#include "Publishing/PublishingModel.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::SendRules {

inline const QString notRenderedError = QStringLiteral("This clip didn't render. Open it to see why.");
inline const QString tooSoonError = QStringLiteral("Pick a time at least a few minutes from now.");
inline const QString nothingPending = QStringLiteral("Drag a clip onto the calendar first, or use Fill week.");
// How far ahead a post must be when it is handed to the service.
inline constexpr std::chrono::seconds minimumLead{120};

// Draft and failed posts are what the next send takes.
bool isSendable(const ScheduledPost& post);
// Clip ids with a draft or failed post, once each, in plain text order ("c10" before "c9").
QStringList pendingClipIds(const ScheduleFile& schedule);
// Distinct account ids among all posts of those clips, whatever their state.
int accountCount(const ScheduleFile& schedule, const QStringList& clipIds);
// An uploading post without the service's post id was cut off by a quit or a
// crash. The service may well have it, so it stays uploading (never pending,
// never sent again unasked) and says so: "Upload state unknown: check
// <service> before sending again.". True when any post changed.
bool markUnknownUploads(ScheduleFile& schedule);
QString unknownUploadError(const std::string& provider);
// "Upload state unknown: check <service> before sending again."
QString unknownUploadText(const QString& service);
// Uploading without the service's post id: once no send is running, its
// outcome at the service is unknown.
bool isUnknownUpload(const ScheduledPost& post);

// Ids of the clip's draft and failed posts, in file order.
std::vector<std::string> sendablePostIds(const ScheduleFile& schedule, const std::string& clipId);
// The posts with these ids that are still in the file, in file order.
std::vector<ScheduledPost> postsWithIds(const ScheduleFile& schedule, const std::vector<std::string>& ids);
// Sets the state and error of the posts with these ids; nothing else changes.
void markPosts(ScheduleFile& schedule, const std::vector<std::string>& ids, ScheduledPost::State state,
               const std::optional<QString>& error);

// The accounts new posts can go to: those the service can post to now.
std::vector<PublisherAccount> healthy(std::vector<PublisherAccount> accounts);
// For each post in order, the first listed account with its account id; an
// account goes into the request once, however many posts name it (twice would
// post twice). Posts whose account isn't listed add nothing.
std::vector<PublisherAccount> requestAccounts(const std::vector<ScheduledPost>& posts,
                                              const std::vector<PublisherAccount>& accounts);
// Platform to title and caption; a later post of a platform replaces an earlier one.
std::map<Platform, PostText> requestTexts(const std::vector<ScheduledPost>& posts);
// The request's retry key: the same for the same posts with the same
// accounts, times and texts, so sending them again after a lost answer isn't
// taken as a new post where the service can tell; any edit makes a new one.
QString retryKey(const std::vector<ScheduledPost>& posts);
// Only a time later than now plus two minutes may go to the service.
bool isFarEnoughAhead(Date at, Date now);

// The service's answer in the posts with these ids: a post whose account has a
// receipt is scheduled with the receipt's ids; any other fails, with the
// answer's error when the service stopped part-way or couldn't be reached,
// else "<service> didn't schedule this account.". When the answer to a
// request that makes something was lost, the others stay uploading with the
// unknown-upload error instead: the service may hold them.
void recordResult(ScheduleFile& schedule, const std::vector<std::string>& ids, const PublishResult& result,
                  const QString& service);
// The display name of the service, "The publisher" without one.
QString serviceName(std::optional<PublisherKind> kind);

// What the send bar says went wrong: the error of the first failed post, or
// of the first whose upload's outcome is unknown, in file order; none when
// every post is fine.
std::optional<QString> firstProblem(const ScheduleFile& schedule);
// The number on the send button: the clips pending, and while a send runs
// at least the clips of that send (its clips stop being pending as they go out).
int buttonCount(bool sending, int sendClips, int pending);

// "3 clips on 1 account · times in Europe/Berlin".
QString statusLine(int clips, int accounts, const QString& zone);
// "Schedule 1 clip", "Schedule 0 clips".
QString buttonText(int count);
// "Rendering clip <done + 1, at most total> of <total>…".
QString renderingProgress(int done, int total);
// "Uploading clip <number> of <count>…".
QString uploadingProgress(int number, int count);

} // namespace vantrel::SendRules
