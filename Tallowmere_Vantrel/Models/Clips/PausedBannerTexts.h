#pragma once
// The paused banner's words: whose plan ran out, when finding clips goes on,
// how many clips are ready, and the one action offered. Pure: the clock and
// the locale are passed in.

#include "App/AgentKind.h"
#include "Agents/AgentSignIn.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <map>
#include <optional>

namespace vantrel::PausedBanner {

AgentKind otherAgent(AgentKind agent);
// Signed in, with or without a plan name.
bool isAvailable(AgentKind agent, const std::map<AgentKind, AgentSignIn>& states);

QString title(AgentKind episodeAgent);
// `pausedUntil`: none when not paused, a present none without a reset time. A
// reset time already past reads "shortly", never "from now".
QString message(const std::optional<std::optional<QDateTime>>& pausedUntil, int clips, const QDateTime& now,
                const QLocale& locale);
// "2 hours, 5 minutes", "1 minute": whole minutes, at least one.
QString durationWords(qint64 seconds);

struct Action {
    QString label;
    std::optional<AgentKind> switchTo; // none: try the same agent again now
    bool operator==(const Action&) const = default;
};
Action action(AgentKind episodeAgent, const std::map<AgentKind, AgentSignIn>& states);

} // namespace vantrel::PausedBanner
