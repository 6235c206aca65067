#pragma once
// What the settings and integrations screens show and accept, as plain
// functions: masked keys, the agent rows' lines, tool versions, the model
// table, the link tools' line, shortened paths, a publishing service's status
// and the stock-video key's check.

#include "Agents/AgentSignIn.h"
#include "App/AgentKind.h"
#include "App/PublisherKind.h"
#include "Kit/Tone.h"
#include "Publishing/PublishingModel.h"

#include <QString>

#include <optional>
#include <vector>

namespace vantrel::SettingsRules {

// A stored key as it may be shown: all bullets below 20 characters, else
// eight bullets and its last 4 characters. Never the key in full.
QString maskedKey(const QString& key);

// The detail line of an agent row; none for the state means no check has ended yet.
QString agentStatusLine(AgentKind agent, const std::optional<AgentSignIn>& state, const std::optional<QString>& version);

// The version a tool's "--version" printed: the first piece between spaces,
// trimmed; none when there is no piece.
std::optional<QString> versionFromOutput(const QString& standardOutput);

struct ModelChoice {
    QString value;
    QString name;
    QString description;
};
std::vector<ModelChoice> models(AgentKind agent);
// The model row's detail for the stored model text.
QString modelDetail(AgentKind agent, const QString& stored);
// The picker's label: the table's name for the stored text, else the text itself.
QString modelLabel(AgentKind agent, const QString& stored);
QString modelPlaceholder(AgentKind agent);
// A typed model name as it is stored: spaces and tabs trimmed; none when it
// could be read as an option by the tool (starts with "-") or holds a control character.
std::optional<QString> typedModel(const QString& typed);

// "yt-dlp <version|installed> · Deno <version|installed> · <size> on this computer. yt-dlp updates itself once a day."
QString toolsLine(const std::optional<QString>& ytdlp, const std::optional<QString>& deno, qint64 bytes);
// Every occurrence of the home folder's path replaced by "~".
QString shortenedPath(const QString& path, const QString& home);

struct ServiceStatus {
    QString text;
    Tone tone = Tone::Neutral;
    bool operator==(const ServiceStatus&) const = default;
};
ServiceStatus publisherStatus(PublisherKind kind, bool hasKey, bool hasError,
                              const std::optional<std::vector<PublisherAccount>>& accounts);
// "Create a Publora account", "Create an Upload-Post account".
QString signUpText(PublisherKind kind);

// The stock-video key's domain and its refusal.
QString stockKeyPage();
// The key to store (spaces and tabs trimmed), or the sentence that refuses it.
struct StockKeyCheck {
    std::optional<QString> key;
    QString problem;
};
StockKeyCheck checkStockKey(const QString& typed);

} // namespace vantrel::SettingsRules
