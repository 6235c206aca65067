#pragma once
// The request bar's rules: the idea chips, the placeholder, the Story line,
// what a send asks of the episode and the running-agent panel's texts. Pure.

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace vantrel::AskRules {

enum class Mode { moments, story };

QString modeName(Mode mode); // "moments", "story"
QString modeLabel(Mode mode); // "Moments", "Story"
std::optional<Mode> modeFromName(const QString& name);

QStringList builtInIdeas(Mode mode);
// The plan's ideas, trimmed and without blanks, at most six, for Moments;
// else (Story, or no idea left) the built-in ones.
QStringList ideas(Mode mode, const std::vector<std::string>& planIdeas);
QString placeholder(Mode mode, bool planHasIdeas);
QString storyExplanation(const QString& agentName);

// What a send asks the episode to do.
struct Request {
    Mode mode = Mode::moments;
    QString text; // the trimmed request; Moments asks for "Add clips: " + text
    bool operator==(const Request&) const = default;
};
// None for a blank request.
std::optional<Request> request(Mode mode, const QString& ask);
// The change request for Moments.
QString momentsChange(const QString& text);

// The snapshot harness's switch: only "story" exactly chooses Story.
std::optional<Mode> modeFromEnvironment(bool isSnapshot, const std::optional<QString>& askVariable);

// The running-agent panel: "<agent> is working" and the latest activity.
QString workingTitle(const QString& agentName);
QString workingLine(const std::optional<QString>& lastActivity);

} // namespace vantrel::AskRules
