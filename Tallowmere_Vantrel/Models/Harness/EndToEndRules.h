#pragma once
// The texts of the scripted end-to-end runs: screenshot file names, log
// lines, the planning wait's status line, what the input monitor writes and
// the link run's status of the importer.

#include "LinkMedia/LinkMedia.h"

#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel::EndToEndRules {

// "<counter, two digits>-<name>.png" for the first window, with "-<index>"
// before ".png" for each window after it.
QString screenshotFileName(int counter, const QString& name, int windowIndex);

// A status label as a screenshot name: lower case, each blank a "-".
QString statusScreenshotName(const QString& label);

// "<label> · <rendered>/<total> rendered · copy <true|false>".
QString planningStatusLine(const QString& label, int rendered, int total, bool copyLoaded);

// One log line: the time of day, a blank, the text and a line feed.
QString logLine(const QTime& time, const QString& text);

// What the input monitor logs. Key presses are logged by their key code
// only, never by the characters typed: a key or password typed into the
// application during a run must not end up in the log.
QString keyDescription(int keyCode);
QString inputLine(const QString& description, const std::optional<QString>& windowTitle);

// The link importer's phase as the link run logs it.
struct LinkPhase {
    QString phase; // the importer's phase name ("idle", "lookingUp", …)
    std::optional<LinkVideo> video;
    int64_t done = 0;
    int64_t total = 0;
    QString failureMessage;
    std::optional<QString> failureDetail;
};
QString linkStatusText(const LinkPhase& phase);
// A size choice as the ready text lists it: label, codec, format ids, megabytes.
QString choiceText(const LinkChoice& choice);
// The size to pick: the first whose label equals `extra`, else the first; -1 with none.
int pickChoice(const std::vector<LinkChoice>& choices, const std::optional<QString>& extra);

// "%.2f" with a point whatever the locale.
QString fixed2(double value);
// The shortest decimal that reads back as the same number, at least one digit after the point.
QString shortestDecimal(double value);

} // namespace vantrel::EndToEndRules
