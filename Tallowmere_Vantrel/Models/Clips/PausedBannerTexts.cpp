/*
 * Builds the paused banner's title, message and action label as plain strings from the paused
 * agent, the sign-in states, the optional reset time and the clip count. message picks one of
 * three sentences: a known future reset time, a known reset time already past, or no reset time at
 * all. It then appends clipsPart's count of ready clips. durationWords turns the seconds left into
 * rounded minutes and hours for the first case. action offers the other agent only when
 * isAvailable finds it signed in; otherwise it offers to try the same agent again.
 */
#include "Clips/PausedBannerTexts.h"

#include <algorithm>

namespace vantrel::PausedBanner {
namespace {

// Any value other than 1 gets a plural "s", so 0 would read "0 minutes"; durationWords never
// passes 0.
QString counted(qint64 value, const char* unit) {
    return QString::number(value) + QLatin1Char(' ') + QLatin1String(unit) + (value == 1 ? QString() : QStringLiteral("s"));
}

// Empty for zero or negative counts; otherwise it starts with a space so it can follow a sentence
// directly, e.g. 3 gives " The 3 clips found so far are ready to edit."
QString clipsPart(int clips) {
    if (clips <= 0) return {};
    return QStringLiteral(" The ") + QString::number(clips) + (clips == 1 ? QStringLiteral(" clip") : QStringLiteral(" clips")) +
           QStringLiteral(" found so far ") + (clips == 1 ? QStringLiteral("is") : QStringLiteral("are")) +
           QStringLiteral(" ready to edit.");
}

} // namespace

// Anything other than claude maps to claude.
AgentKind otherAgent(AgentKind agent) { return agent == AgentKind::claude ? AgentKind::codex : AgentKind::claude; }

// An agent missing from the map counts as unavailable, the same as one in any state other than
// signedIn.
bool isAvailable(AgentKind agent, const std::map<AgentKind, AgentSignIn>& states) {
    const auto found = states.find(agent);
    return found != states.end() && found->second.state == AgentSignIn::State::signedIn;
}

QString title(AgentKind episodeAgent) {
    return QStringLiteral("You've reached your ") +
           accountName(episodeAgent) +
           QStringLiteral(" plan's limit");
}

QString durationWords(qint64 seconds) {
    // Anything under a minute is raised to 60 s, then rounded to the nearest minute by adding 30
    // before dividing: 7490 s gives 7520 / 60 = 125 minutes, which reads "2 hours, 5 minutes"; 10
    // s gives "1 minute".
    const qint64 minutes = std::max<qint64>((std::max<qint64>(seconds, 60) + 30) / 60, 1);
    const qint64 hours = minutes / 60, rest = minutes % 60;
    if (hours == 0) return counted(rest, "minute");
    // Whole hours drop the minutes: 3600 s gives 3630 / 60 = 60 minutes, which reads "1 hour".
    if (rest == 0) return counted(hours, "hour");
    return counted(hours, "hour") + QStringLiteral(", ") + counted(rest, "minute");
}

QString message(const std::optional<std::optional<QDateTime>>& pausedUntil, int clips, const QDateTime& now,
                const QLocale& locale) {
    // Only an outer value holding an inner time reaches here; both "not paused" and "paused
    // without a reset time" fall through to the plan-reset sentence.
    if (pausedUntil && *pausedUntil) {
        const QDateTime& until = **pausedUntil;
        // Past its time the resume is due, or waits for a run still going.
        if (until <= now) return QStringLiteral("Finding clips continues by itself shortly.") + clipsPart(clips);
        return QStringLiteral("Finding clips continues by itself at ") +
               locale.toString(until.toLocalTime().time(), QLocale::ShortFormat) + QStringLiteral(", about ") +
               durationWords(now.secsTo(until)) + QStringLiteral(" from now.") + clipsPart(clips);
    }
    return QStringLiteral("Finding clips continues by itself when your plan resets.") + clipsPart(clips);
}

// The label names the other agent only when it can be switched to right away; switchTo stays empty
// for a plain retry.
Action action(AgentKind episodeAgent, const std::map<AgentKind, AgentSignIn>& states) {
    const AgentKind other = otherAgent(episodeAgent);
    if (isAvailable(other, states)) return {QStringLiteral("Continue with ") + displayName(other), other};
    return {QStringLiteral("Try now"), std::nullopt};
}

} // namespace vantrel::PausedBanner
