#include "FrontEngine.h"

#include "CommandRunner.h"
#include "Commands/Commands.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vantrel::engine {

namespace {

// The commands the agent calls most, which read only the episode's documents.
const CommandTable& frontCommands() {
    static const CommandTable table{
        {"locate", locateCommand},
        {"transcript", transcriptCommand},
        {"validate", validateCommand},
        {"style", styleCommand},
    };
    return table;
}

// Each has a program `vantrel-<command>` (built from vantrel/CMakeLists.txt).
constexpr std::array<std::string_view, 4> mediaCommands{"transcribe", "analyse", "render", "frames"};

} // namespace

std::optional<std::string> mediaProgramName(const std::vector<std::string>& arguments) {
    if (arguments.empty() ||
        std::find(mediaCommands.begin(), mediaCommands.end(), arguments.front()) == mediaCommands.end())
        return std::nullopt;
    return "vantrel-" + arguments.front();
}

int runInFront(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return runCommand(frontCommands(), arguments, out, err);
}

} // namespace vantrel::engine
