/*
 * Turns settings data into the texts and checks used by the settings and integrations screens, and
 * keeps no state. Masking and the key check count Unicode code points. The status and model
 * lookups compare against fixed tables. The two typed inputs share a trimmer that strips only
 * spaces and tabs, so any other whitespace reaches the later checks.
 */
#include "Settings/SettingsRules.h"

#include <QLocale>
#include <QStringList>

namespace vantrel::SettingsRules {

namespace {
const QChar bullet(0x2022);
const QString dot = QStringLiteral(" \u00B7 ");

// Unlike QString::trimmed, this leaves newlines and other whitespace in place, and typedModel then
// refuses them as control characters. Example: "opus\n" keeps its newline and is refused.
QString trimSpacesAndTabs(QString text) {
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == QLatin1Char(' ') || text[start] == QLatin1Char('\t'))) ++start;
    while (end > start && (text[end - 1] == QLatin1Char(' ') || text[end - 1] == QLatin1Char('\t'))) --end;
    return text.mid(start, end - start);
}
} // namespace

QString maskedKey(const QString& key) {
    // These are code points, not UTF-16 units, so a character outside the BMP counts once toward
    // the 20 and the last four. Example: a 24-character key gives eight bullets and characters 21
    // to 24, and a 12-character key gives 12 bullets.
    const QList<uint> characters = key.toUcs4();
    const qsizetype n = characters.size();
    if (n < 20) return QString(n, bullet);
    return QString(8, bullet) + QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData() + n - 4), 4);
}

QString agentStatusLine(AgentKind agent, const std::optional<AgentSignIn>& state, const std::optional<QString>& version) {
    if (!state) return QStringLiteral("Checking");
    const QString plan = QStringLiteral("Uses your ") + accountName(agent) + QStringLiteral(" plan");
    switch (state->state) {
    case AgentSignIn::State::notInstalled: return plan + dot + QStringLiteral("Not installed");
    case AgentSignIn::State::signedOut: return plan + dot + QStringLiteral("Installed, not signed in");
    case AgentSignIn::State::signedIn: {
        QString line = QStringLiteral("Signed in with your ") + accountName(agent) + QStringLiteral(" plan");
        // Only a signed-in row shows the version. Example: version "2.1" gives "Signed in with
        // your <account> plan · v2.1".
        if (version) line += dot + QLatin1Char('v') + *version;
        return line;
    }
    }
    return {};
}

std::optional<QString> versionFromOutput(const QString& standardOutput) {
    // This splits on spaces only, so a trailing newline stays on its piece until trimmed. Example:
    // "1.4.2 (build)\n" gives "1.4.2", while output of just "\n" trims to empty and gives none.
    const QStringList pieces = standardOutput.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return std::nullopt;
    const QString first = pieces.first().trimmed();
    if (first.isEmpty()) return std::nullopt;
    return first;
}

std::vector<ModelChoice> models(AgentKind agent) {
    // The empty value is the Default row for both agents. modelDetail and modelLabel match stored
    // text against these values exactly, so text that is not in the table gets the "as written"
    // line and is shown as itself.
    if (agent == AgentKind::codex) return {{QString(), QStringLiteral("Default"), QStringLiteral("Whatever Codex uses by default")}};
    return {{QString(), QStringLiteral("Default"), QStringLiteral("Whatever Claude Code uses by default")},
            {QStringLiteral("opus"), QStringLiteral("Opus"),
             QStringLiteral("Claude's latest Opus: the most careful picks and writing, and uses your limit fastest")},
            {QStringLiteral("sonnet"), QStringLiteral("Sonnet"),
             QStringLiteral("Claude's latest Sonnet: faster, and lighter on your limit")}};
}

QString modelDetail(AgentKind agent, const QString& stored) {
    for (const ModelChoice& choice : models(agent))
        if (choice.value == stored) return choice.description;
    return QStringLiteral("Passed to ") + displayName(agent) + QStringLiteral(" as written");
}

QString modelLabel(AgentKind agent, const QString& stored) {
    for (const ModelChoice& choice : models(agent))
        if (choice.value == stored) return choice.name;
    return stored;
}

QString modelPlaceholder(AgentKind agent) {
    return agent == AgentKind::codex ? QStringLiteral("A model name") : QStringLiteral("fable, or a full model name");
}

std::optional<QString> typedModel(const QString& typed) {
    const QString text = trimSpacesAndTabs(typed);
    // Example: "  -m " trims to "-m" and is refused. Blank input gives an empty string, which is
    // accepted.
    if (text.startsWith(QLatin1Char('-'))) return std::nullopt;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control) return std::nullopt;
    return text;
}

QString toolsLine(const std::optional<QString>& ytdlp, const std::optional<QString>& deno, qint64 bytes) {
    // The C locale keeps the number format the same whatever the user's language. SI units with
    // one decimal make 2,100,000,000 bytes read "2.1 GB".
    const QString size = QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
    return QStringLiteral("yt-dlp ") + ytdlp.value_or(QStringLiteral("installed")) + QStringLiteral(" \u00B7 Deno ") +
           deno.value_or(QStringLiteral("installed")) + dot + size +
           QStringLiteral(" on this computer. yt-dlp updates itself once a day.");
}

QString shortenedPath(const QString& path, const QString& home) {
    if (home.isEmpty()) return path;
    QString shown = path;
    return shown.replace(home, QStringLiteral("~"));
}

ServiceStatus publisherStatus(PublisherKind kind, bool hasKey, bool hasError,
                              const std::optional<std::vector<PublisherAccount>>& accounts) {
    // The order decides the result: this kind is unavailable whatever its key, a missing key beats
    // an error, and an error beats the account list.
    if (kind == PublisherKind::postbridge) return {QStringLiteral("Not available yet"), Tone::Neutral};
    if (!hasKey) return {QStringLiteral("Not connected"), Tone::Neutral};
    if (hasError) return {QStringLiteral("Needs attention"), Tone::Error};
    // When no account list is loaded yet, the status reads Connected. One unhealthy account is
    // enough for Needs attention.
    if (accounts)
        for (const PublisherAccount& account : *accounts)
            if (!account.healthy) return {QStringLiteral("Needs attention"), Tone::Error};
    return {QStringLiteral("Connected"), Tone::Ready};
}

QString signUpText(PublisherKind kind) {
    // Only uploadpost takes "an".
    return QStringLiteral("Create a") + (kind == PublisherKind::uploadpost ? QStringLiteral("n") : QString()) +
           QLatin1Char(' ') + displayName(kind) + QStringLiteral(" account");
}

QString stockKeyPage() { return QStringLiteral("pexels.com/api"); }

StockKeyCheck checkStockKey(const QString& typed) {
    const QString key = trimSpacesAndTabs(typed);
    // Code points are counted after trimming, so padding can't make a short key pass. An accepted
    // key comes back with an empty problem.
    if (key.toUcs4().size() < 20)
        return {std::nullopt, QStringLiteral("That key looks too short. Copy it again from ") + stockKeyPage() +
                                  QLatin1Char('.')};
    return {key, {}};
}

} // namespace vantrel::SettingsRules
