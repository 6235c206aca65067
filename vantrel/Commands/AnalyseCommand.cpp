/*
 * Runs the analysis pipeline over an episode folder, for either a given time span or the whole
 * source video. It parses one positional folder and an optional --start/--end pair. Progress from
 * the pipeline is forwarded to `err` through a ProgressReporter.
 */
#include "Commands/Commands.h"

#include "Analysis/AnalysisPipeline.h"
#include "CommandLine.h"
#include "Project/ProjectInfo.h"
#include "Progress.h"
#include "Project/ProjectFolder.h"

#include <optional>
#include <stdexcept>

namespace vantrel::engine {

namespace {

const CommandSpec& spec() {
    static const CommandSpec spec{
        "analyse",
        "<folder> [--start <s> --end <e>]",
        "Finds faces, speakers on camera and screen content: analysis.json. Without a span, the whole video.",
        {{"start", "s", "analyse from this time (seconds)"}, {"end", "e", "analyse up to this time (seconds)"}},
        1,
        1};
    return spec;
}

} // namespace

int analyseCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto line = CommandLine::parse(spec(), arguments);
    if (line.helpRequested()) {
        out << spec().helpText();
        return 0;
    }
    const ProjectFolder folder(line.folder(0));
    const std::optional<double> start = line.time("start"), end = line.time("end");
    // Exactly one of the two is a usage mistake; both or neither are accepted.
    if (start.has_value() != end.has_value())
        throw UsageError("--start and --end go together.");
    // The end must be strictly later, so "--start 10 --end 10" is refused.
    if (start && !(*end > *start))
        throw UsageError("--end must come after --start.");

    // Without a span the whole source is analysed, as long as project.json says it is.
    const TimeSpan span = start ? TimeSpan{*start, *end} : TimeSpan{0, folder.loadInfo().source.duration};
    ProgressReporter progress(err);
    AnalysisPipeline().ensure(folder.url(), span,
                              [&](double fraction, const std::string& phase) { progress.report(fraction, phase); });
    return 0;
}

} // namespace vantrel::engine
