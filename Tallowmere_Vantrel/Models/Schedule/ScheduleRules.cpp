/*
 * Applies the schedule tab's rules to the posts of the schedule file. Posts are grouped per clip
 * into slots, and slots are put into the hour rows and day cells of a week from ScheduleCalendar.
 * Placing a clip builds a new file with fresh draft posts whose texts come from the copy file or
 * the clip plan. The status helpers run the other way: statusQueries collects the provider ids of
 * scheduled posts per service, and applyStatus writes each answer back. applyStatus is the only
 * function that edits its input; all the others return new values.
 */
#include "Schedule/ScheduleRules.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <set>

namespace vantrel {

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }

} // namespace

QDateTime toDateTime(Date date, const QTimeZone& zone) {
    // Goes through milliseconds, so any part of the Date finer than a millisecond is cut off.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, zone);
}

Date toDate(const QDateTime& moment) {
    // The milliseconds are cast to Date's own duration, which truncates them if that duration is
    // coarser.
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::milliseconds(moment.toMSecsSinceEpoch())));
}

bool platformRawValueOrder(Platform a, Platform b) { return enumText(a) < enumText(b); }

std::vector<Platform> sortedPlatforms(std::vector<Platform> platforms) {
    std::sort(platforms.begin(), platforms.end(), platformRawValueOrder);
    // unique only removes neighbours; the sort has put all duplicates next to each other.
    platforms.erase(std::unique(platforms.begin(), platforms.end()), platforms.end());
    return platforms;
}

ScheduleSlot slotOf(const std::string& clipId, const std::vector<ScheduledPost>& posts, const QTimeZone& zone) {
    using State = ScheduledPost::State;
    ScheduleSlot slot;
    slot.clipId = clipId;
    // An empty list gives a slot holding just the clip id, with the default time, no platforms and
    // the draft state.
    if (posts.empty()) return slot;
    // The slot takes the first post's time, even when other posts of the clip are at other times.
    slot.at = toDateTime(posts.front().at, zone);
    for (const ScheduledPost& post : posts)
        if (std::find(slot.platforms.begin(), slot.platforms.end(), post.platform) == slot.platforms.end())
            slot.platforms.push_back(post.platform);
    std::sort(slot.platforms.begin(), slot.platforms.end(), platformRawValueOrder);
    const auto any = [&](auto test) { return std::any_of(posts.begin(), posts.end(), test); };
    const auto all = [&](auto test) { return std::all_of(posts.begin(), posts.end(), test); };
    // Precedence: any failed post makes the slot failed, then all posted, then all scheduled or
    // posted, then any uploading; anything else is draft. One scheduled and one draft post give
    // draft; one scheduled and one uploading post give uploading.
    if (any([](const ScheduledPost& p) { return p.state == State::failed; }))
        slot.state = State::failed;
    else if (all([](const ScheduledPost& p) { return p.state == State::posted; }))
        slot.state = State::posted;
    else if (all([](const ScheduledPost& p) { return p.state == State::scheduled || p.state == State::posted; }))
        slot.state = State::scheduled;
    else if (any([](const ScheduledPost& p) { return p.state == State::uploading; }))
        slot.state = State::uploading;
    else
        slot.state = State::draft;
    // A post being sent has its error cleared; one left unknown carries the notice.
    slot.unknown = slot.state == State::uploading &&
                   any([](const ScheduledPost& p) { return p.state == State::uploading && p.error; });
    return slot;
}

std::vector<ScheduleSlot> slotsOf(const ScheduleFile& schedule, const QTimeZone& zone) {
    // The std::map keys the groups by clip id, which gives the sorted slot order. Posts keep file
    // order inside each group, so the first one sets the slot's time.
    std::map<std::string, std::vector<ScheduledPost>> byClip;
    for (const ScheduledPost& post : schedule.posts) byClip[post.clipId].push_back(post);
    std::vector<ScheduleSlot> slotList;
    for (const auto& [clipId, posts] : byClip) slotList.push_back(slotOf(clipId, posts, zone));
    return slotList;
}

std::vector<int> shownHours(const std::vector<ScheduleSlot>& slotList, const std::vector<QDateTime>& days,
                            const ScheduleCalendar& calendar) {
    // The four default rows are always present, so an empty week still shows 9, 12, 15 and 18. A
    // slot's hour is added only when its local day is one of the shown days.
    std::set<int> hours{9, 12, 15, 18};
    for (const ScheduleSlot& slot : slotList) {
        const QDate day = calendar.dayOf(slot.at);
        if (std::any_of(days.begin(), days.end(), [&](const QDateTime& d) { return calendar.dayOf(d) == day; }))
            hours.insert(calendar.hourOf(slot.at));
    }
    return {hours.begin(), hours.end()};
}

int rowHour(const QDateTime& at, const std::vector<int>& hours, const ScheduleCalendar& calendar) {
    // With no rows, the slot's own hour is its row.
    if (hours.empty()) return calendar.hourOf(at);
    const int hour = calendar.hourOf(at);
    // Searches the ascending rows from the top for the last one at or below the hour. With rows 9,
    // 12, 15, 18 a 14:xx slot goes in row 12, and a 07:xx slot, below every row, goes in row 9.
    for (auto it = hours.rbegin(); it != hours.rend(); ++it)
        if (*it <= hour) return *it;
    return hours.front();
}

std::vector<ScheduleSlot> cellSlots(const std::vector<ScheduleSlot>& slotList, const QDateTime& day, int hour,
                                    const std::vector<int>& hours, const ScheduleCalendar& calendar) {
    std::vector<ScheduleSlot> cell;
    const QDate date = calendar.dayOf(day);
    for (const ScheduleSlot& slot : slotList)
        if (calendar.dayOf(slot.at) == date && rowHour(slot.at, hours, calendar) == hour) cell.push_back(slot);
    std::stable_sort(cell.begin(), cell.end(),
                     [](const ScheduleSlot& a, const ScheduleSlot& b) { return a.at < b.at; });
    return cell;
}

QString cellKey(const QDateTime& day, int hour) {
    // The cell's epoch seconds as a double in to_chars' shortest round-trip form, then the hour:
    // 1000 seconds at hour 9 give "1000.0-9", and 1000.5 seconds give "1000.5-9".
    const double seconds = double(day.toMSecsSinceEpoch()) / 1000.0;
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, seconds).ptr;
    QString text = QString::fromLatin1(buffer, end - buffer);
    // ".0" is added only to a plain integer; a scientific form such as "1e+20" stays as it is.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text + QLatin1Char('-') + QString::number(hour);
}

std::optional<QString> dropCellAfter(const std::optional<QString>& current, bool entered, const QString& key) {
    if (entered) return key;
    // Leaving a cell that isn't the highlighted one keeps the highlight, so a leave that arrives
    // after the next cell's enter doesn't clear it.
    return current == key ? std::nullopt : current;
}

// The minutes are always 00; 9 gives "09:00", which readTime reads back as hour 9, minute 0.
QString dropTime(int hour) { return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')); }

PostText postTexts(const std::optional<CopyFile>& copy, const ClipPlan& plan, const std::string& clipId,
                   Platform platform) {
    const std::optional<PlatformPost> post = copy ? copy->post(clipId, platform) : std::nullopt;
    const std::optional<Clip> clip = plan.clip(clipId);
    PostText text;
    // Title: the copy post's title; else, for YouTube only, the clip's title or its hook; else no
    // title. Caption: the copy post's full text, else the clip's hook, else empty.
    if (post && post->title)
        text.title = qstr(*post->title);
    else if (platform == Platform::youtube && clip)
        text.title = qstr(clip->title ? *clip->title : clip->hook);
    if (post)
        text.caption = qstr(post->fullText());
    else if (clip)
        text.caption = qstr(clip->hook);
    return text;
}

std::pair<int, int> readTime(const QString& text) {
    // Chunks that aren't plain signed decimals are skipped rather than ending the read, so
    // "ab:14:05" reads as 14:05. Values aren't range-checked here; at rejects out-of-range ones
    // later.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    std::vector<int> numbers;
    for (const QString& chunk : text.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (!decimal.match(chunk).hasMatch()) continue;
        bool ok = false;
        const int value = chunk.toInt(&ok);
        if (ok) numbers.push_back(value);
    }
    const int hour = numbers.empty() ? 9 : numbers[0];
    const int minute = numbers.size() >= 2 ? numbers[1] : 30;
    return {hour, minute};
}

bool isPlanTime(const QString& text) {
    // Accepts "9:05", "09:05" and "23:59", but not "24:00" or "9:5".
    static const QRegularExpression form(QStringLiteral("^([01]?[0-9]|2[0-3]):[0-5][0-9]$"));
    return form.match(text).hasMatch();
}

std::vector<PublisherAccount> chosenAccounts(const std::vector<PublisherAccount>& accounts, const QSet<QString>& targets,
                                            const std::optional<std::vector<Platform>>& platforms) {
    std::vector<PublisherAccount> chosen;
    for (const PublisherAccount& account : accounts) {
        // A platform list that is given but empty matches no account, unlike a missing list.
        if (platforms && std::find(platforms->begin(), platforms->end(), account.platform) == platforms->end())
            continue;
        if (!targets.isEmpty() && !targets.contains(account.id)) continue;
        chosen.push_back(account);
    }
    return chosen;
}

QDateTime placeTime(const QDateTime& day, const QString& time, const ScheduleCalendar& calendar) {
    const auto [hour, minute] = readTime(time);
    // An out-of-range reading such as "25:00" makes at return none, and the day's own moment is
    // used instead.
    return calendar.at(calendar.dayOf(day), hour, minute).value_or(day);
}

std::optional<ScheduleFile> placed(const ScheduleFile& schedule, const ClipPlan& plan,
                                   const std::optional<CopyFile>& copy, const PlaceContext& context,
                                   const std::string& clipId, const QDateTime& day, const QString& time,
                                   const std::optional<std::vector<Platform>>& platforms) {
    // Checked first, so an unknown clip gives none instead of a schedule that has lost the clip's
    // drafts.
    if (!plan.clip(clipId)) return std::nullopt;
    ScheduleFile next;
    next.version = schedule.version;
    for (const ScheduledPost& post : schedule.posts)
        if (!(post.clipId == clipId && post.state == ScheduledPost::State::draft)) next.posts.push_back(post);
    // One moment for the whole placement, so all its new drafts share the same time.
    const Date at = toDate(placeTime(day, time, context.calendar));
    for (const PublisherAccount& account : chosenAccounts(context.accounts, context.targets, platforms)) {
        const PostText text = postTexts(copy, plan, clipId, account.platform);
        ScheduledPost post;
        // newId is called once per new post; calling it while empty throws std::bad_function_call.
        post.id = context.newId().toStdString();
        post.clipId = clipId;
        post.provider = rawValue(context.provider).toStdString();
        post.accountId = account.id.toStdString();
        post.accountName = account.name.toStdString();
        post.platform = account.platform;
        post.at = at;
        if (text.title) post.title = text.title->toStdString();
        post.caption = text.caption.toStdString();
        post.state = ScheduledPost::State::draft;
        next.posts.push_back(std::move(post));
    }
    return next;
}

std::vector<Clip> unscheduledClips(const std::vector<Clip>& ordered, const ScheduleFile& schedule) {
    std::set<std::string> placedIds;
    // A post in any state takes its clip out of the tray.
    for (const ScheduledPost& post : schedule.posts) placedIds.insert(post.clipId);
    std::vector<Clip> tray;
    for (const Clip& clip : ordered)
        if (!placedIds.contains(clip.id)) tray.push_back(clip);
    return tray;
}

std::vector<QDateTime> freeDays(const std::vector<QDateTime>& days, const QDate& today,
                                const std::vector<ScheduleSlot>& slotList, const ScheduleCalendar& calendar) {
    std::vector<QDateTime> free;
    for (const QDateTime& day : days) {
        const QDate date = calendar.dayOf(day);
        // Days before today are never offered, so a week already under way fills only its
        // remaining days.
        if (date < today) continue;
        const bool taken = std::any_of(slotList.begin(), slotList.end(),
                                       [&](const ScheduleSlot& slot) { return calendar.dayOf(slot.at) == date; });
        if (!taken) free.push_back(day);
    }
    return free;
}

std::vector<std::pair<std::string, QDateTime>> fillWeekPlacements(const std::vector<Clip>& tray,
                                                                  const std::vector<QDateTime>& free) {
    std::vector<std::pair<std::string, QDateTime>> placements;
    // Pairs by index: three clips and two free days place only the first two clips.
    for (std::size_t i = 0; i < tray.size() && i < free.size(); ++i) placements.emplace_back(tray[i].id, free[i]);
    return placements;
}

std::optional<QDateTime> planStart(const PostingPlan& plan, const ScheduleCalendar& calendar) {
    // Text that isn't in yyyy-MM-dd form, or names no real day, gives none.
    const QDate day = QDate::fromString(qstr(plan.startDate), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid()) return std::nullopt;
    return calendar.startOfDay(day);
}

int planColumnCount(const PostingPlan& plan) {
    int columns = 7;
    // Post days count from 0, so a post on day 9 widens the grid to 10 columns; lower or negative
    // days keep 7.
    for (const PostingPlan::Post& post : plan.posts) columns = std::max(columns, post.day + 1);
    return columns;
}

std::map<PublisherKind, QStringList> statusQueries(const ScheduleFile& schedule) {
    std::map<PublisherKind, QStringList> queries;
    for (const ScheduledPost& post : schedule.posts) {
        // Only scheduled posts that have a provider id are asked about; posts in every other state
        // are skipped.
        if (post.state != ScheduledPost::State::scheduled || !post.providerPostId) continue;
        const auto kind = publisherKindFromRaw(qstr(post.provider));
        if (!kind) continue;
        QStringList& ids = queries[*kind];
        const QString id = qstr(*post.providerPostId);
        // Posts that share an id are asked about once, and applyStatus then updates all of them.
        if (!ids.contains(id)) ids << id;
    }
    return queries;
}

bool applyStatus(ScheduleFile& schedule, PublisherKind provider, const QString& postId, const PublishStatus& status) {
    bool changed = false;
    const std::string id = postId.toStdString();
    const std::string providerRaw = rawValue(provider).toStdString();
    for (ScheduledPost& post : schedule.posts) {
        // Matches each post with this id and provider whatever its state, so one answer can change
        // several posts.
        if (post.providerPostId != id || post.provider != providerRaw) continue;
        const ScheduledPost before = post;
        // Only posted and failed answers change a post. Posted sets postUrl, clearing it when the
        // answer has no link; failed sets the error message.
        if (const auto* posted = std::get_if<PublishStatus::Posted>(&status.state)) {
            post.state = ScheduledPost::State::posted;
            post.postUrl = posted->link ? std::optional<std::string>(posted->link->toStdString()) : std::nullopt;
        } else if (const auto* failed = std::get_if<PublishStatus::Failed>(&status.state)) {
            post.state = ScheduledPost::State::failed;
            post.error = failed->message.toStdString();
        }
        // Each post is compared with its copy from before, so applying the same answer again
        // reports false.
        changed = changed || !(before == post);
    }
    return changed;
}

} // namespace vantrel
