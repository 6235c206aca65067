/*
 * Turns what the episode run sees into log text and decisions. The only state is the PlanningState
 * the caller passes in. planningPass holds the one real decision: each pass compares the view with
 * the last status, writes a line when the status changed or has stood still too long, and says
 * whether the wait ends. The other functions format the sign-in, windows, render and clip lines,
 * pick the editor's test clips and set how long each one plays.
 */
#include "Harness/EpisodeRunRules.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace vantrel::EpisodeRunRules {

namespace {
QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
// The fraction is floored away, so 59.9 s prints as "59s ". The trailing space keeps the text that
// follows apart from the number.
QString seconds(double elapsed) { return QString::number(static_cast<qint64>(std::floor(elapsed))) + QStringLiteral("s "); }
} // namespace

QString episodeTitleFor(const QString& videoPath) {
    const QString name = QFileInfo(videoPath).fileName();
    // Only the last dot counts, so "talk.final.mp4" gives "talk.final". A name with no dot gets -1
    // and is kept whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0, as in ".hidden", is not treated as an extension, so such a name is also
    // kept whole.
    return dot > 0 ? name.left(dot) : name;
}

QString signInText(const AgentSignIn& state) {
    switch (state.state) {
    case AgentSignIn::State::signedIn:
        return QStringLiteral("signedIn(") + state.plan.value_or(QStringLiteral("nil")) + QLatin1Char(')');
    case AgentSignIn::State::notInstalled: return QStringLiteral("notInstalled");
    case AgentSignIn::State::signedOut: return QStringLiteral("signedOut");
    }
    // Reached only for a state outside the three handled cases, and then the text is empty.
    return {};
}

QString claudeLine(const std::optional<QString>& executable, const AgentSignIn& state) {
    return QStringLiteral("Claude Code at ") + executable.value_or(QStringLiteral("not found")) +
           QStringLiteral(", sign-in ") + signInText(state);
}

bool isSignedIn(const AgentSignIn& state) { return state.state == AgentSignIn::State::signedIn; }

QString windowsLine(const std::vector<std::pair<QString, bool>>& windows) {
    QStringList entries;
    for (const auto& [name, visible] : windows) entries << name + QStringLiteral(" visible ") + boolText(visible);
    return QStringLiteral("Windows: ") + entries.join(QStringLiteral(", "));
}

PlanRequest defaultPlanRequest() {
    PlanRequest request;
    request.minLength = 30;
    request.maxLength = 90;
    request.targetCount = 15;
    request.aspect = Aspect::vertical;
    return request;
}

PlanningPass planningPass(const PlanningView& view, double elapsed, PlanningState& state, double limitSeconds) {
    PlanningPass pass;
    const QString agent = view.activity.isEmpty() ? QString() : QStringLiteral(" \u00B7 agent: ") + view.activity;
    // A changed status writes a line, names a screenshot and restarts the stillness clock.
    if (view.statusLine != state.lastStatus) {
        pass.lines << seconds(elapsed) + view.statusLine + agent;
        pass.shots << view.statusName;
        state.lastChange = elapsed;
    } else if (elapsed - state.lastChange > stillAfterSeconds) {
        pass.lines << seconds(elapsed) + QStringLiteral("still ") + view.statusLine + agent;
        pass.shots << view.statusName;
        state.lastChange = elapsed;
    }
    // The order decides the outcome. A shown problem ends the wait even if the clips are finished.
    // Finishing needs clips, a stopped agent and loaded copy all at once. Reaching the limit ends
    // the wait without a line of its own.
    if (view.problem) {
        pass.lines << seconds(elapsed) + QStringLiteral("Problem shown: ") + *view.problem;
        pass.shots << QStringLiteral("problem");
        pass.done = true;
    } else if (view.clips > 0 && !view.agentRunning && view.copyLoaded) {
        pass.lines << seconds(elapsed) + QStringLiteral("Done: ") + QString::number(view.clips) +
                          QStringLiteral(" clips planned, copy written");
        pass.done = true;
    } else if (elapsed >= limitSeconds) {
        pass.done = true;
    }
    // Stored on every pass, the "still" case included, so the next pass compares against this one.
    state.lastStatus = view.statusLine;
    return pass;
}

QString fixed1(double value) { return QString::number(value, 'f', 1); }

QString renderedLine(const QStringList& ids, double seconds, bool ok) {
    return QStringLiteral("Rendered ") + ids.join(QStringLiteral(", ")) + QStringLiteral(" on demand in ") +
           QString::number(seconds, 'f', 0) + QStringLiteral(" s: ") + (ok ? QStringLiteral("ok") : QStringLiteral("failed"));
}

QString byteCount(int64_t bytes) {
    if (bytes < 1000) return QString::number(bytes) + (bytes == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
    // Counts under 1000 are written as plain bytes. From 1000 up, SI units with one decimal are
    // used, in the C locale so the decimal mark is always a point: 1500 gives "1.5 kB".
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

QString clipCheckLine(const Clip& clip, int64_t renderBytes) {
    // The title is used when the clip has one, otherwise the hook.
    const QString name = clip.title ? QString::fromStdString(*clip.title) : QString::fromStdString(clip.hook);
    return QString::fromStdString(clip.id) + QLatin1Char(' ') + QString::fromStdString(std::string(enumText(clip.status))) +
           QLatin1Char(' ') + fixed1(clip.end - clip.start) + QStringLiteral(" s span, ") + byteCount(renderBytes) +
           QStringLiteral(": ") + name;
}

std::vector<Clip> editorTestClips(const std::vector<Clip>& ordered) {
    if (ordered.size() < 3) return {};
    std::size_t shortest = 0;
    for (std::size_t i = 1; i < ordered.size(); ++i)
        if (ordered[i].duration() < ordered[shortest].duration()) shortest = i;
    return {ordered[0], ordered[shortest], ordered[2]};
}

double playbackLimit(const QString& id, const QString& shortestID, double outputDuration) {
    // The shortest clip plays to its end plus 3 s, so an output of 12.5 s gives 15.5. Every other
    // clip plays 3 s.
    return id == shortestID ? outputDuration + 3 : 3;
}

} // namespace vantrel::EpisodeRunRules
