/*
 * Pure functions behind the episode screen: names for tabs and layouts, the layout choice, the
 * hand clip maker's starting span, the tab bar entries, the details line and title trimming. None
 * keep state; EpisodeScreenModel calls them with values read from its controller.
 */
#include "Episode/EpisodeScreenRules.h"

#include "Library/RelativeDate.h"

#include <QStringList>

#include <algorithm>

namespace vantrel::EpisodeScreen {
namespace {

// A zero or negative count gives no badge.
std::optional<int> shownCount(int count) { return count > 0 ? std::optional<int>(count) : std::nullopt; }

} // namespace

// A value outside the four enumerators falls past the switch to "clips".
QString tabName(Tab tab) {
    switch (tab) {
    case Tab::clips: return QStringLiteral("clips");
    case Tab::style: return QStringLiteral("style");
    case Tab::writing: return QStringLiteral("writing");
    case Tab::schedule: return QStringLiteral("schedule");
    }
    return QStringLiteral("clips");
}

// Matching is exact and case-sensitive. Example: "Schedule" is not "schedule", so it maps to
// clips, and so does an empty name.
Tab tabFromName(const QString& name) {
    for (Tab tab : {Tab::clips, Tab::style, Tab::writing, Tab::schedule})
        if (tabName(tab) == name) return tab;
    return Tab::clips;
}

QString layoutName(Layout layout) {
    switch (layout) {
    case Layout::setup: return QStringLiteral("setup");
    case Layout::making: return QStringLiteral("making");
    case Layout::editor: return QStringLiteral("editor");
    case Layout::episode: return QStringLiteral("episode");
    }
    return QStringLiteral("episode");
}

// The checks run in order, so a pending setup hides the maker, and making hides an open clip. The
// editor needs all three: an open clip, the clips tab and the plan still holding the clip.
Layout chooseLayout(bool awaitingSetup, bool making, const std::optional<QString>& openClip, Tab tab,
                    bool openClipInPlan) {
    if (awaitingSetup) return Layout::setup;
    if (making) return Layout::making;
    if (openClip && tab == Tab::clips && openClipInPlan) return Layout::editor;
    return Layout::episode;
}

// Example: no span with a 20 s source gives {0, 20}; no span and no duration gives {0, 30}. The
// span {10, 90} with no duration is clamped to {10, 60}.
TimeSpan makingSpan(const std::optional<TimeSpan>& span, const std::optional<double>& sourceDuration) {
    const double length = sourceDuration.value_or(60.0);
    if (!span) return {0, length > 30 ? 30.0 : length};
    return {span->start >= 0 ? span->start : 0, span->end < length ? span->end : length};
}

// Writing counts every post of every clip in the copy, and a missing copy counts 0. Schedule
// counts only posts whose state is scheduled.
std::vector<TabEntry> tabs(const ClipPlan& plan, const std::optional<CopyFile>& copy, const ScheduleFile& schedule) {
    int posts = 0;
    if (copy)
        for (const ClipCopy& clip : copy->clips) posts += int(clip.posts.size());
    const int scheduled = int(std::count_if(schedule.posts.begin(), schedule.posts.end(), [](const ScheduledPost& post) {
        return post.state == ScheduledPost::State::scheduled;
    }));
    return {
        {Tab::clips, QStringLiteral("Clips"), shownCount(int(plan.clips.size()))},
        {Tab::style, QStringLiteral("Style"), std::nullopt},
        {Tab::writing, QStringLiteral("Writing"), shownCount(posts)},
        {Tab::schedule, QStringLiteral("Schedule"), shownCount(scheduled)},
    };
}

// Empty parts are skipped, so a line without header details starts with "Imported", and an empty
// relative date adds nothing.
QString detailsLine(const QString& headerDetails, const std::optional<QDateTime>& createdAt, const QDateTime& now) {
    QStringList parts;
    if (!headerDetails.isEmpty()) parts << headerDetails;
    if (createdAt) {
        const QString when = relativeDateText(*createdAt, now);
        if (!when.isEmpty()) parts << QStringLiteral("Imported ") + when;
    }
    return parts.join(QStringLiteral(" · "));
}

// Only spaces and tabs are trimmed; newlines and other whitespace stay in the stored title.
std::optional<QString> titleToStore(const QString& typed, const QString& current) {
    qsizetype first = 0, last = typed.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (first < last && blank(typed[first])) ++first;
    while (last > first && blank(typed[last - 1])) --last;
    const QString trimmed = typed.mid(first, last - first);
    if (trimmed.isEmpty() || trimmed == current) return std::nullopt;
    return trimmed;
}

bool showsExport(int clipCount) { return clipCount > 0; }

bool showsScheduleClips(int clipCount, Tab tab) { return clipCount > 0 && tab != Tab::schedule; }

} // namespace vantrel::EpisodeScreen
