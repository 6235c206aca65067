#pragma once
// The rules of the scripted episode run: its log lines, which episode it
// picks up again, the clips the editor checks open, and what one pass of the
// planning wait writes and whether the wait ends there.

#include "Agents/AgentSignIn.h"
#include "Model/Clip.h"
#include "Project/PlanRequest.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vantrel::EpisodeRunRules {

// The title an earlier run's episode of this video has: the file name
// without its last extension, the whole name when it has none.
QString episodeTitleFor(const QString& videoPath);

// "signedIn(max)", "signedIn(nil)", "notInstalled", "signedOut".
QString signInText(const AgentSignIn& state);
// "Claude Code at <path|not found>, sign-in <state>".
QString claudeLine(const std::optional<QString>& executable, const AgentSignIn& state);
bool isSignedIn(const AgentSignIn& state);

// "Windows: <class> visible <bool>, …".
QString windowsLine(const std::vector<std::pair<QString, bool>>& windows);

// The request used when the episode has no project info.
PlanRequest defaultPlanRequest();

// What one pass of the planning wait sees.
struct PlanningView {
    QString statusLine;       // "<label> · r/n rendered · copy <bool>"
    QString statusName;       // the status screenshot's name
    QString activity;         // the agent's last activity line, empty when none
    std::optional<QString> problem;
    int clips = 0;
    bool agentRunning = false;
    bool copyLoaded = false;
};
struct PlanningState {
    QString lastStatus;
    double lastChange = 0;    // seconds since the start
};
struct PlanningPass {
    QStringList lines;
    QStringList shots;
    bool done = false;
};
inline constexpr double planningLimitSeconds = 2700;
inline constexpr double stillAfterSeconds = 45;
// One pass at `elapsed` seconds since the start; updates `state`.
PlanningPass planningPass(const PlanningView& view, double elapsed, PlanningState& state,
                          double limitSeconds = planningLimitSeconds);

// "Rendered c01, c02 on demand in 12 s: ok".
QString renderedLine(const QStringList& ids, double seconds, bool ok);
// "<id> <status> <span> s span, <size>: <title or hook>".
QString clipCheckLine(const Clip& clip, int64_t renderBytes);
// The file size in the usual wording ("0 bytes", "1.2 MB").
QString byteCount(int64_t bytes);

// The clips the editor checks open: the first, the shortest (the first of
// the smallest duration) and the third, repeats kept. Empty with fewer than 3.
std::vector<Clip> editorTestClips(const std::vector<Clip>& ordered);
// How long a test clip plays: to its end and 3 s more for the shortest, else 3 s.
double playbackLimit(const QString& id, const QString& shortestID, double outputDuration);

// "%.1f" with a point whatever the locale.
QString fixed1(double value);

} // namespace vantrel::EpisodeRunRules
