#pragma once
// The editor's short time texts and the timeline's own labels and help texts.
// Plain functions; ASCII digits whatever the locale.

#include "Model/ClipRecords.h"
#include "Model/LayoutMode.h"
#include "Render/CutList.h"

#include <QMap>
#include <QString>

#include <optional>
#include <string>

namespace vantrel {

enum class TimelineEdge { start, end };

// "2.5 s" under ten seconds with a fraction, else "m:ss" of the whole seconds
// (minutes are not carried into hours). Negative values count as 0.
QString timeLabel(double seconds);

// The toolbar's readout, "mm:ss.s".
QString playheadLabel(double seconds);

// "Start -2.5 s" / "End +1.0 s" while a clip edge is dragged.
QString trimReadout(TimelineEdge edge, double seconds);

QString partOutlineHelp(int index, double length);
QString cutTickHelp(CutList::Removal::Reason reason, double length);
QString restoreHelp(double length);

// The chip over a story part: its own title, or "Part n · from m:ss".
QString storyLabel(int index, const StoryPart& part);

// "Intro · 3.0 s" on the block, and its help.
QString bumperBadge(const QString& title, double length);
QString bumperHelp(const QString& title, double length);

// "clip.mp4 · Corner", "Finding footage · Full".
QString brollLabel(const BRoll& item);

struct LayoutLabel {
    QString text;
    QString icon;
    bool operator==(const LayoutLabel&) const = default;
};
// Named by the layout, or for a filled piece by who fills it.
LayoutLabel layoutLabel(LayoutMode mode, const std::optional<std::string>& speaker,
                        const QMap<QString, QString>& speakerNames);
QString layoutHelp(const QString& label, double length);

} // namespace vantrel
