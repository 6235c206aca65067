/*
 * Runs the full engine with every command in one process. The first argument picks an entry from
 * the name table, and runCommand dispatches to it with the output and error streams.
 */
#include "Engine.h"

#include "CommandRunner.h"
#include "Commands/Commands.h"

namespace vantrel::engine {

namespace {

// Media and document commands alike are listed here, eight names in all.
const CommandTable& commands() {
    static const CommandTable table{
        {"transcribe", transcribeCommand}, {"analyse", analyseCommand},       {"render", renderCommand},
        {"locate", locateCommand},         {"transcript", transcriptCommand}, {"frames", framesCommand},
        {"validate", validateCommand},     {"style", styleCommand},
    };
    return table;
}

} // namespace

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return runCommand(commands(), arguments, out, err);
}

} // namespace vantrel::engine
