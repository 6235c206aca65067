/*
 * Implements the `validate` command. It checks an episode's clips.json, and its copy.json when
 * present, against whatever context the episode has: the transcript, the project's plan request
 * and the media folders. It prints one summary line per file followed by each finding, and returns
 * 1 when any error remains. Copy is checked against the clip plan that the clips check produced,
 * so the clips check must run first.
 */
#include "Commands/Commands.h"

#include "CommandLine.h"
#include "EpisodeFiles.h"
#include "Model/ClipPlanValidator.h"
#include "Model/CopyValidator.h"
#include "Model/Transcript.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "UserMediaRoots.h"

#include <ostream>

namespace vantrel::engine {

namespace {

const CommandSpec& spec() {
    static const CommandSpec spec{
        "validate",
        "[<folder>]",
        "Checks clips.json, and copy.json when it exists, as the app does. Prints a line per file, then one\n"
        "finding per line (\"error: <path>: <message>\" or \"warning: ...\"); exits non-zero while an error remains.",
        {{"folder", "folder", "the episode folder (default: the current folder)"}},
        0,
        1};
    return spec;
}

// Counts of findings by severity; only the errors decide the exit status.
struct Tally {
    int errors = 0;
    int warnings = 0;
};

std::string counted(int n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

Tally report(const std::string& file, const std::vector<ValidationIssue>& issues, std::ostream& out) {
    Tally tally;
    for (const auto& issue : issues)
        (issue.severity == ValidationIssue::Severity::error ? tally.errors : tally.warnings) += 1;
    out << file << ": ";
    if (issues.empty())
        out << "no problems";
    else
        out << counted(tally.errors, "error") << ", " << counted(tally.warnings, "warning");
    out << '\n';
    for (const auto& issue : issues) out << issue.description() << '\n';
    return tally;
}

} // namespace

int validateCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto line = CommandLine::parse(spec(), arguments);
    if (line.helpRequested()) {
        out << spec().helpText();
        return 0;
    }
    // With no folder argument this is the current folder, per the spec's help text.
    const ProjectFolder folder(line.folder(0));
    // A missing clips.json throws a plain sentence here instead of failing inside the validator.
    requireDocument(folder.clipsFile());

    // What the app checks against: the transcript and the creator's request,
    // each when the episode has it.
    std::optional<Transcript> transcript;
    if (ProjectFolder::exists(folder.transcriptFile())) transcript = folder.loadTranscript();
    std::optional<PlanRequest> request;
    if (ProjectFolder::exists(folder.projectFile())) request = folder.loadInfo().plan;

    // Media may resolve inside the episode folder or the user's B-roll and Brand folders.
    const ClipPlanValidator::MediaFolders media{folder.url(), userMediaRoots()};
    // The transcript and request are passed as null when absent, so the validator skips the checks
    // that need them.
    const auto clips = ClipPlanValidator::validate(VantrelJSON::readBytes(folder.clipsFile()),
                                                   transcript ? &*transcript : nullptr,
                                                   request ? &*request : nullptr, &media);
    Tally tally = report("clips.json", clips.issues, out);

    if (ProjectFolder::exists(folder.copyFile())) {
        std::optional<double> duration;
        // Without a transcript the copy check gets no episode length to compare times with.
        if (transcript) duration = transcript->duration;
        const auto copy = CopyValidator::validate(VantrelJSON::readBytes(folder.copyFile()),
                                                  clips.plan ? &*clips.plan : nullptr, duration);
        const Tally copyTally = report("copy.json", copy.issues, out);
        // Only copy errors are added; its warnings are printed but never affect the exit status.
        tally.errors += copyTally.errors;
    }

    // Warnings alone still succeed with status 0.
    if (tally.errors == 0) return 0;
    err << "Error: " << counted(tally.errors, "error") << " to fix." << std::endl;
    return 1;
}

} // namespace vantrel::engine
