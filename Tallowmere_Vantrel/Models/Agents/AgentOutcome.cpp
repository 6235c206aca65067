/*
 * Turns the facts known when a run ends into one outcome, and that outcome into the feed line that
 * closes the run. decideOutcome checks its facts in a fixed order: user stop, then usage limit,
 * then a lost exit, then the exit status. An earlier fact hides every later one. closingLine and
 * kindName only map the chosen kind to text.
 */
#include "Agents/AgentOutcome.h"

namespace vantrel {

QString kindName(AgentOutcome::Kind kind) {
    switch (kind) {
    case AgentOutcome::Kind::success: return QStringLiteral("success");
    case AgentOutcome::Kind::limit: return QStringLiteral("limit");
    case AgentOutcome::Kind::failed: return QStringLiteral("failed");
    case AgentOutcome::Kind::stopped: return QStringLiteral("stopped");
    }
    // Reached only for a value outside the four named kinds, which then reads as a failure.
    return QStringLiteral("failed");
}

AgentOutcome decideOutcome(const OutcomeFacts& facts) {
    if (facts.stoppedByUser) return AgentOutcome::stopped();
    // A limit seen in the log wins over the exit status, so a tool that hits a limit and then
    // exits with 0 still ends as a limit.
    if (facts.limitHint) return AgentOutcome::limit(*facts.limitHint);
    if (!facts.exit) {
        if (facts.completed) return AgentOutcome::success(facts.resultText.value_or(QStringLiteral("Done.")));
        return AgentOutcome::failed(displayName(facts.agent) + QStringLiteral(" stopped while Vantrel was closed."));
    }
    const ExitStatus exit = *facts.exit;
    // Only {status 0, not signalled} succeeds; a signalled end such as {15, true} falls through to
    // a failure.
    if (exit.status == 0 && !exit.signalled)
        return AgentOutcome::success(facts.resultText.value_or(QStringLiteral("Done.")));
    if (facts.resultText) return AgentOutcome::failed(*facts.resultText);
    return AgentOutcome::failed(QStringLiteral("%1 stopped unexpectedly (code %2).")
                                    .arg(displayName(facts.agent))
                                    .arg(exit.status));
}

ActivityLine closingLine(const AgentOutcome& outcome) {
    using Kind = ActivityLine::Kind;
    switch (outcome.kind) {
    case AgentOutcome::Kind::success: return ActivityLine::make(Kind::done, QStringLiteral("Finished"), outcome.text);
    case AgentOutcome::Kind::limit:
        return ActivityLine::make(Kind::problem, QStringLiteral("Reached your plan's usage limit"));
    case AgentOutcome::Kind::failed:
        return ActivityLine::make(Kind::problem, QStringLiteral("Stopped with a problem"), outcome.text);
    case AgentOutcome::Kind::stopped: return ActivityLine::make(Kind::note, QStringLiteral("You stopped it"));
    }
    return ActivityLine::make(Kind::note, QStringLiteral("You stopped it"));
}

} // namespace vantrel
