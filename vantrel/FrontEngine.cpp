#include "FrontEngine.h"

#include "CommandRunner.h"
#include "Commands/Commands.h"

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

} // namespace

bool runsInFront(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return true;
    const std::string& command = arguments.front();
    return frontCommands().contains(command) || command == "--version" || command == "version" ||
           command == "--help" || command == "-h" || command == "help";
}

int runInFront(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return runCommand(frontCommands(), arguments, out, err);
}

} // namespace vantrel::engine
