/*
 * Builds the instruction texts handed to the agent and the small rules that interpret a skill's
 * run. Each prompt names a skill file under .skills to read and follow. Some prompts also append
 * the creator's topic, a chosen layout, the validator's problems or the posting start date and
 * platforms. stepOf and writesPlan map a skill name to its pipeline step and to whether its run
 * writes clips.json. summaryLine takes the first non-empty line of a final message. Nothing here
 * keeps state.
 */
#include "Pipeline/AgentPrompts.h"

#include <QStringList>

namespace vantrel::AgentPrompts {

namespace {

// Decodes by explicit data and size, so the view needs no terminating null. This is how enumText's
// names become QStrings.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

} // namespace

QString planClips(const PlanRequest& request) {
    QString prompt = QStringLiteral("Plan the clips for this episode. Use the clip-finder skill: read "
                                    ".skills/clip-finder/SKILL.md and follow it exactly, together with AGENTS.md.");
    // An empty topic adds nothing, and the base text ends after AGENTS.md.
    if (!request.prompt.empty())
        prompt += QStringLiteral(" The creator wants clips about: ") + QString::fromStdString(request.prompt) +
                  QStringLiteral(".");
    // No layout, or autoLayout, leaves the choice to the skill. Only an explicit other layout is
    // named, inserted as enumText gives it.
    if (request.layout && *request.layout != LayoutMode::autoLayout)
        prompt += QStringLiteral(" Use the ") + text(enumText(*request.layout)) +
                  QStringLiteral(" layout for every clip.");
    return prompt;
}

QString planMoreClips() {
    return QStringLiteral("Plan the clips for this episode. Use the clip-finder skill: read "
                          ".skills/clip-finder/SKILL.md and follow it exactly. clips.json already has some clips: "
                          "keep them and add the rest.");
}

QString storyClip(const QString& request) {
    return QStringLiteral("The creator asked for a new story clip: \"") + request +
           QStringLiteral("\". Use the clip-editor skill: read .skills/clip-editor/SKILL.md and follow its Story "
                          "clips section, together with AGENTS.md. Keep it under 60 seconds unless the request asks "
                          "for another length.");
}

QString change(const QString& clipPart, const QString& request) {
    return QStringLiteral("The creator asked for this change to ") + clipPart + QStringLiteral(": \"") + request +
           QStringLiteral("\". Use the clip-editor skill: read .skills/clip-editor/SKILL.md and follow it, together "
                          "with AGENTS.md.");
}

QString writeCopy() {
    return QStringLiteral("Write the copy for this episode. Use the writer skill: read .skills/writer/SKILL.md and "
                          "follow it exactly, together with AGENTS.md.");
}

QString fixPlan(const std::vector<ValidationIssue>& issues) {
    QStringList lines;
    // One description per line, in the order given. An empty list leaves the text ending in ":\n"
    // with nothing after it.
    for (const ValidationIssue& issue : issues) lines << QString::fromStdString(issue.description());
    return QStringLiteral("vantrel validate . found these problems in clips.json. Fix them, then run vantrel "
                          "validate . until it's valid:\n") +
           lines.join(QLatin1Char('\n'));
}

QString continueAfterLimit() {
    return QStringLiteral("Continue the task you were doing when you stopped. Same skill and rules: keep the clips "
                          "you already wrote and add the rest.");
}

QString postingPlan(const QDate& start, const std::vector<Platform>& platforms) {
    QStringList names;
    // Names are joined with ", " in the order passed. An empty list gives "Platforms: ." at the
    // end.
    for (const Platform platform : platforms) names << text(enumText(platform));
    // The user's calendar, as the date is meant for them.
    return QStringLiteral("Plan when to post the clips. Use the posting-planner skill: read "
                          ".skills/posting-planner/SKILL.md and follow it. Start on ") +
           start.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(". Platforms: ") +
           names.join(QStringLiteral(", ")) + QStringLiteral(".");
}

// For example, ("c07", 3) gives "clip c07 (shown as clip 3)", which is used as the clipPart of
// change().
QString clipReference(const QString& clipID, int number) {
    return QStringLiteral("clip ") + clipID + QStringLiteral(" (shown as clip ") + QString::number(number) +
           QStringLiteral(")");
}

// The count is inserted as is, so 1 reads "1 problems".
QString remainingProblems(int count) {
    return QStringLiteral("The clip plan still has ") + QString::number(count) +
           QStringLiteral(" problems. Ask for a fix in the prompt bar, or edit the clips.");
}

QString busy() {
    return QStringLiteral("The agent is busy with another task. Try again once it has finished.");
}

// The comparison is exact and case-sensitive. clip-editor, posting-planner and any other name give
// no step.
std::optional<Step> stepOf(const QString& skill) {
    if (skill == clipFinder) return Step::plan;
    if (skill == writer) return Step::write;
    return std::nullopt;
}

bool writesPlan(const QString& skill) { return skill == clipFinder || skill == clipEditor; }

// Splits only at '\n', so a line of blanks or a lone '\r' counts as text. For example,
// "\n\nDone\nmore" gives "Done". An empty text splits into one empty line and gives none.
std::optional<QString> summaryLine(const QString& text) {
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.isEmpty()) return line;
    return std::nullopt;
}

} // namespace vantrel::AgentPrompts
