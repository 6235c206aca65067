#pragma once
// The schedule tab's rules as plain functions: slots made from the posts of
// schedule.json, the hour rows of a week and the row of a time, the texts of
// a new post, reading a time text, placing a clip as draft posts, the days
// "Fill week" uses, the clips with unsent posts, the calendar cells of drag
// and drop, and what a status answer does to the posts it names.

#include "App/PublisherKind.h"
#include "Model/ClipPlan.h"
#include "Model/CopyFile.h"
#include "Model/PostingPlan.h"
#include "Model/ScheduleFile.h"
#include "Publishing/PlatformSymbol.h"
#include "Publishing/PublishingModel.h"
#include "Schedule/ScheduleCalendar.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

QDateTime toDateTime(Date date, const QTimeZone& zone);
Date toDate(const QDateTime& moment);

// Platforms ordered by their raw values as text: facebook, instagram,
// linkedin, threads, tiktok, x, youtube.
bool platformRawValueOrder(Platform a, Platform b);
// The distinct platforms, in that order.
std::vector<Platform> sortedPlatforms(std::vector<Platform> platforms);

// One clip's place on the calendar, derived from all its posts.
struct ScheduleSlot {
    std::string clipId;
    QDateTime at;                    // the first post's, in file order
    std::vector<Platform> platforms; // distinct, raw-value order
    ScheduledPost::State state = ScheduledPost::State::draft;
    // Uploading, and a post says its upload's outcome is unknown: no send
    // carries it any more, and the service should be checked.
    bool unknown = false;
    bool operator==(const ScheduleSlot&) const = default;
};

// The slot of one clip's posts (schedule.json order; at least one).
ScheduleSlot slotOf(const std::string& clipId, const std::vector<ScheduledPost>& posts, const QTimeZone& zone);
// One slot per clip that has posts, ordered by clip id.
std::vector<ScheduleSlot> slotsOf(const ScheduleFile& schedule, const QTimeZone& zone);

// The hour rows: 9, 12, 15, 18 and the hour of every slot on a shown day, ascending.
std::vector<int> shownHours(const std::vector<ScheduleSlot>& slotList, const std::vector<QDateTime>& days,
                            const ScheduleCalendar& calendar);
// The last shown hour at or before the time's hour, else the first shown hour.
int rowHour(const QDateTime& at, const std::vector<int>& hours, const ScheduleCalendar& calendar);
// The slots of one cell, earliest first (equal times keep the list's order).
std::vector<ScheduleSlot> cellSlots(const std::vector<ScheduleSlot>& slotList, const QDateTime& day, int hour,
                                    const std::vector<int>& hours, const ScheduleCalendar& calendar);
// A key naming one cell, only ever compared with other keys.
QString cellKey(const QDateTime& day, int hour);
// The highlighted cell after a drag enters or leaves a cell: entering takes
// it; leaving clears it only while it still names that cell.
std::optional<QString> dropCellAfter(const std::optional<QString>& current, bool entered, const QString& key);
// The time text a drop on an hour row places at: "09:00".
QString dropTime(int hour);

// The title and caption of a new post of a clip on a platform.
PostText postTexts(const std::optional<CopyFile>& copy, const ClipPlan& plan, const std::string& clipId,
                   Platform platform);

// A time text read loosely: the numbers between ":"; hour 9 without one,
// minute 30 without a second one ("14" is 14:30, "" is 9:30).
std::pair<int, int> readTime(const QString& text);
// Strictly "H:mm" or "HH:mm" within a day: what the agent's plan must write.
bool isPlanTime(const QString& text);

struct PlaceContext {
    PublisherKind provider = PublisherKind::publora;
    std::vector<PublisherAccount> accounts;
    QSet<QString> targets; // empty: every account
    ScheduleCalendar calendar;
    std::function<QString()> newId;
};

// The accounts new posts go to: on the platforms (any when none are given)
// and among the targets (all when there are none), in account order.
std::vector<PublisherAccount> chosenAccounts(const std::vector<PublisherAccount>& accounts, const QSet<QString>& targets,
                                            const std::optional<std::vector<Platform>>& platforms);
// The moment a clip placed on a day at a time text goes out; the day itself
// when the time is out of range.
QDateTime placeTime(const QDateTime& day, const QString& time, const ScheduleCalendar& calendar);
// The schedule with the clip placed: its draft posts dropped, one new draft
// per chosen account appended. None when the plan has no such clip.
std::optional<ScheduleFile> placed(const ScheduleFile& schedule, const ClipPlan& plan,
                                   const std::optional<CopyFile>& copy, const PlaceContext& context,
                                   const std::string& clipId, const QDateTime& day, const QString& time,
                                   const std::optional<std::vector<Platform>>& platforms);

// The clips with no post at all, in the given display order.
std::vector<Clip> unscheduledClips(const std::vector<Clip>& ordered, const ScheduleFile& schedule);
// The days "Fill week" may use: shown days from today on with no slot.
std::vector<QDateTime> freeDays(const std::vector<QDateTime>& days, const QDate& today,
                                const std::vector<ScheduleSlot>& slotList, const ScheduleCalendar& calendar);
// One clip per free day, in tray order, until either runs out.
std::vector<std::pair<std::string, QDateTime>> fillWeekPlacements(const std::vector<Clip>& tray,
                                                                  const std::vector<QDateTime>& free);

// The plan's start day ("yyyy-MM-dd"), none when it can't be read.
std::optional<QDateTime> planStart(const PostingPlan& plan, const ScheduleCalendar& calendar);
// The number of day columns the plan shows: 7, or more for a later day.
int planColumnCount(const PostingPlan& plan);


// The scheduled posts to ask about, by the service their provider names:
// each service's distinct post ids. Posts without an id or with an unknown
// provider are left out.
std::map<PublisherKind, QStringList> statusQueries(const ScheduleFile& schedule);
// Applies one answer to the scheduled posts of that service with that id;
// true when a post changed.
bool applyStatus(ScheduleFile& schedule, PublisherKind provider, const QString& postId, const PublishStatus& status);

} // namespace vantrel
