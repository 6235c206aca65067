#include "Commands/Commands.h"

#include "Analysis/AnalysisPipeline.h"
#include "Model/VantrelJSON.h"
#include "Progress.h"
#include "Project/ProjectFolder.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace vantrel::engine {

namespace {

const char* const usage = "Usage: vantrel analyse <folder> [--start <seconds> --end <seconds>]";

double seconds(const std::string& option, const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw std::runtime_error(option + " needs a number of seconds, not \"" + text + "\".");
    return value;
}

// Without a span the whole source is analysed, as long as project.json says it is.
double sourceDuration(const ProjectFolder& folder) {
    const Json project = VantrelJSON::parse(VantrelJSON::readBytes(folder.projectFile()));
    const JsonReader root(project);
    const Json source = root.field<Json>("source");
    return root.memberReader(source, "source", true).field<double>("duration");
}

} // namespace

int analyseCommand(const Arguments& arguments, std::ostream&, std::ostream& err) {
    if (arguments.empty() || arguments.front().starts_with("--"))
        throw std::runtime_error(usage);
    const ProjectFolder folder(arguments.front());
    std::optional<double> start, end;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if ((option != "--start" && option != "--end") || i + 1 >= arguments.size())
            throw std::runtime_error(usage);
        std::optional<double>& slot = option == "--start" ? start : end;
        if (slot)
            throw std::runtime_error(option + " is given twice.");
        slot = seconds(option, arguments[++i]);
    }
    if (start.has_value() != end.has_value())
        throw std::runtime_error("--start and --end go together.");
    if (start && !(*end > *start))
        throw std::runtime_error("--end must come after --start.");

    const TimeSpan span = start ? TimeSpan{*start, *end} : TimeSpan{0, sourceDuration(folder)};
    ProgressReporter progress(err);
    AnalysisPipeline().ensure(folder.url(), span,
                              [&](double fraction, const std::string& phase) { progress.report(fraction, phase); });
    return 0;
}

} // namespace vantrel::engine
