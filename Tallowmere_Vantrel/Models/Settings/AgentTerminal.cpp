/*
 * Picks the command the settings terminal runs for an agent job, and renders a command as one
 * shell line.
 */
#include "Settings/AgentTerminal.h"

#include <QStringList>

namespace vantrel::SettingsRules {

std::optional<AgentInstaller::Command> terminalCommand(const FirstRun::TerminalJob& job,
                                                       const FirstRun::ToolSetup& setup) {
    // Sign-in goes to the tool's log-in command; every other kind of job goes to the first-run
    // command for it.
    if (job.kind == FirstRun::TerminalJob::Kind::signIn) return AgentInstaller::loginCommand(job.agent, setup.places);
    return FirstRun::command(job, setup);
}

namespace {
QString quoted(const QString& word) {
    if (word.isEmpty()) return QStringLiteral("''");
    bool plain = true;
    for (const QChar c : word)
        if (!(c.isLetterOrNumber() || QStringLiteral("-_./=@:+,%").contains(c))) plain = false;
    if (plain) return word;
    // Each single quote becomes '\'' (close, escaped quote, reopen), so it's is shown as
    // 'it'\''s'. An empty word is shown as ''.
    QString inner = word;
    inner.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}
} // namespace

QString commandLine(const AgentInstaller::Command& command) {
    QStringList words{quoted(command.program)};
    for (const QString& argument : command.arguments) words << quoted(argument);
    return words.join(QLatin1Char(' '));
}

} // namespace vantrel::SettingsRules
