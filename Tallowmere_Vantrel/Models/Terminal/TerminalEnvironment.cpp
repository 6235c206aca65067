/*
 * Builds the environment list and the shown command line for programs run in the terminal pane.
 */
#include "Terminal/TerminalEnvironment.h"

#include <QRegularExpression>

namespace vantrel {

QStringList terminalEnvironment(const QProcessEnvironment& child) {
    QProcessEnvironment environment = child;
    // insert replaces any TERM or COLORTERM already present in the child environment.
    environment.insert(QStringLiteral("TERM"), QStringLiteral("xterm-256color"));
    environment.insert(QStringLiteral("COLORTERM"), QStringLiteral("truecolor"));
    return environment.toStringList();
}

namespace {
QString quoted(const QString& word) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9@%+=:,./_-]+$"));
    // Words made only of letters, digits and @%+=:,./_- stay bare; any other word is wrapped in
    // single quotes, with each inner quote turned into '\'' so that it's is shown as 'it'\''s'.
    if (plain.match(word).hasMatch()) return word;
    QString escaped = word;
    escaped.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}
} // namespace

QString displayedCommand(const QString& program, const QStringList& arguments) {
    QStringList words{quoted(program)};
    for (const QString& argument : arguments) words << quoted(argument);
    QString line = words.join(QLatin1Char(' '));
    // Shown inside a terminal: no control character may act on it.
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control) c = QLatin1Char('?');
    return line;
}

} // namespace vantrel
