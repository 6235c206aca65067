#pragma once
// The fixed instruction texts the episode gives the agent, one per kind of
// request, and the small rules around them: which pipeline step a skill's run
// belongs to and how its final message becomes the summary line. Pure.

#include "Model/Platform.h"
#include "Model/ValidationIssue.h"
#include "Project/PlanRequest.h"
#include "Project/StepState.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace vantrel::AgentPrompts {

inline const QString clipFinder = QStringLiteral("clip-finder");
inline const QString clipEditor = QStringLiteral("clip-editor");
inline const QString writer = QStringLiteral("writer");
inline const QString postingPlanner = QStringLiteral("posting-planner");

// The base planning text, then the creator's topic and the set-up layout.
QString planClips(const PlanRequest& request);
// After a usage limit, with the other agent: keeps what clips.json holds.
QString planMoreClips();
QString storyClip(const QString& request);
// `clipPart` is a clip reference, or "the clips" for all of them.
QString change(const QString& clipPart, const QString& request);
QString writeCopy();
// The problems in the validator's order, one per line, none after the last.
QString fixPlan(const std::vector<ValidationIssue>& issues);
QString continueAfterLimit();
QString postingPlan(const QDate& start, const std::vector<Platform>& platforms);

// "clip c07 (shown as clip 3)".
QString clipReference(const QString& clipID, int number);
// "The clip plan still has N problems. Ask for a fix …" (plural for every count).
QString remainingProblems(int count);

// Why a request was refused while another run goes.
QString busy();

// The step a skill's run is shown on: plan for the clip finder, write for the
// writer, none for the others.
std::optional<Step> stepOf(const QString& skill);
// The skills whose runs write clips.json and are validated.
bool writesPlan(const QString& skill);
// The first line that is not empty (blanks count as text); none when all are.
std::optional<QString> summaryLine(const QString& text);

} // namespace vantrel::AgentPrompts
