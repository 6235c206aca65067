/*
 * Holds the request bar's fixed texts and small decisions as free functions over Mode. modeName
 * and modeFromName are inverses for the two exact lower-case names. ideas falls back to
 * builtInIdeas, and request trims the input before it goes on as Moments or Story.
 */
#include "Clips/AskRules.h"

namespace vantrel::AskRules {

QString modeName(Mode mode) { return mode == Mode::story ? QStringLiteral("story") : QStringLiteral("moments"); }

QString modeLabel(Mode mode) { return mode == Mode::story ? QStringLiteral("Story") : QStringLiteral("Moments"); }

std::optional<Mode> modeFromName(const QString& name) {
    // Matching is exact and case-sensitive, so "Story" or " story" gives none.
    if (name == QLatin1String("moments")) return Mode::moments;
    if (name == QLatin1String("story")) return Mode::story;
    return std::nullopt;
}

QStringList builtInIdeas(Mode mode) {
    if (mode == Mode::story)
        return {QStringLiteral("One topic from start to finish, under 60 s"),
                QStringLiteral("The best story in the episode, with a hook, a middle and an end"),
                QStringLiteral("Open on the strongest line, then explain it"),
                QStringLiteral("The problem and the solution as one clip")};
    return {QStringLiteral("The funniest moments"), QStringLiteral("Strong opinions people will argue with"),
            QStringLiteral("Practical tips people can use today"), QStringLiteral("Numbers and results")};
}

QStringList ideas(Mode mode, const std::vector<std::string>& planIdeas) {
    if (mode == Mode::moments) {
        QStringList kept;
        for (const std::string& idea : planIdeas) {
            // Blank ideas are skipped and don't count toward the six: ["  rent ", "", "hiring"]
            // gives ["rent", "hiring"].
            const QString trimmed = QString::fromStdString(idea).trimmed();
            if (!trimmed.isEmpty()) kept.push_back(trimmed);
            // Checked after the push, so at most six are kept and later ideas are never read.
            if (kept.size() == 6) break;
        }
        if (!kept.isEmpty()) return kept;
    }
    // Story always gets the built-in list; Moments gets it only when there were no plan ideas or
    // every one was blank.
    return builtInIdeas(mode);
}

QString placeholder(Mode mode, bool planHasIdeas) {
    if (mode == Mode::story) return QStringLiteral("Tell one topic start to finish, like \u201Chow skills work\u201D");
    return planHasIdeas ? QStringLiteral("Find more moments, or pick an idea below")
                        : QStringLiteral("Find more moments, like \u201Crent\u201D or \u201Cfirst hire\u201D");
}

QString storyExplanation(const QString& agentName) {
    return agentName + QStringLiteral(" picks parts from anywhere in the video and joins them into one clip with a "
                                      "start, a middle and an end. Under 60 s unless you ask for longer.");
}

std::optional<Request> request(Mode mode, const QString& ask) {
    const QString trimmed = ask.trimmed();
    // A request made only of spaces is no request.
    if (trimmed.isEmpty()) return std::nullopt;
    return Request{mode, trimmed};
}

QString momentsChange(const QString& text) { return QStringLiteral("Add clips: ") + text; }

std::optional<Mode> modeFromEnvironment(bool isSnapshot, const std::optional<QString>& askVariable) {
    // Comparing the optional to the string is false when no variable is set, so Story needs both
    // the snapshot flag and the exact value.
    if (isSnapshot && askVariable == QStringLiteral("story")) return Mode::story;
    return std::nullopt;
}

QString workingTitle(const QString& agentName) { return agentName + QStringLiteral(" is working"); }

QString workingLine(const std::optional<QString>& lastActivity) {
    // Falls back to a fixed line until the agent reports an activity.
    return lastActivity ? *lastActivity : QStringLiteral("Reading the clip plan");
}

} // namespace vantrel::AskRules
