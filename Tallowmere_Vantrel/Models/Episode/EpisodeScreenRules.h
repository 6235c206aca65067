#pragma once
// The episode screen's answers: which of its four layouts shows, the span the
// hand clip maker starts from, the tab bar's entries and counts, the details
// line under the title, and what a title edit stores. Pure.

#include "Model/ClipPlan.h"
#include "Model/CopyFile.h"
#include "Model/ScheduleFile.h"
#include "Model/TimeSpan.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace vantrel::EpisodeScreen {

enum class Tab { clips, style, writing, schedule };
enum class Layout { setup, making, editor, episode };

// The tab's name for QML and back ("clips", ...); an unknown name is clips.
QString tabName(Tab tab);
Tab tabFromName(const QString& name);
QString layoutName(Layout layout);

// Set-up first, then the hand clip maker, then the editor for an open clip
// that the plan holds while the clips tab is chosen; else the episode.
Layout chooseLayout(bool awaitingSetup, bool making, const std::optional<QString>& openClip, Tab tab,
                    bool openClipInPlan);

// Where the hand clip maker starts: the first 30 s (or the whole video when
// shorter) without a span, else the span clamped to the video. Without a
// known duration the video counts as 60 s long.
TimeSpan makingSpan(const std::optional<TimeSpan>& span, const std::optional<double>& sourceDuration);

struct TabEntry {
    Tab tab;
    QString title;
    std::optional<int> count; // none shows no badge

    bool operator==(const TabEntry&) const = default;
};
// Clips: the plan's clips; Writing: every post of every clip in the copy;
// Schedule: the posts on the calendar. A zero shows no count.
std::vector<TabEntry> tabs(const ClipPlan& plan, const std::optional<CopyFile>& copy, const ScheduleFile& schedule);

// The controller's header details, then "Imported <when>" once project.json is read.
QString detailsLine(const QString& headerDetails, const std::optional<QDateTime>& createdAt, const QDateTime& now);

// What a finished title edit stores: the text without surrounding spaces and
// tabs, when that is not empty and differs from the current title.
std::optional<QString> titleToStore(const QString& typed, const QString& current);

// The window bar's buttons: Export with any clip; Schedule clips too, except on the schedule tab.
bool showsExport(int clipCount);
bool showsScheduleClips(int clipCount, Tab tab);

} // namespace vantrel::EpisodeScreen
