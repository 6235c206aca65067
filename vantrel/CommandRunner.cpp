/*
 * Runs the one engine command named by the first argument and turns every outcome into an exit
 * status. The version and usage texts are answered directly; any other name is looked up in the
 * caller's table, and that entry gets the remaining arguments. Every exception from the lookup or
 * the command is caught here and printed as a single `Error:` line on `err`. UsageError gives
 * status 2, any other exception 1.
 */
#include "CommandRunner.h"

#include "CommandLine.h"
#include "VantrelCore.h"

#include <exception>
#include <ostream>
#include <stdexcept>

namespace vantrel::engine {

namespace {

// Printed to `err` with status 2 when no command is given, and to `out` with status 0 when help is
// asked for.
const char* const usageText =
    "Usage: vantrel <command> [arguments]\n"
    "\n"
    "Commands:\n"
    "  transcribe <folder>                   Transcribe the episode's video\n"
    "  analyse <folder> [--start s --end e]  Find who is on camera\n"
    "  render <folder> --clip <id>           Render one clip\n"
    "\n"
    "Commands for the agent, run in the episode folder (the folder defaults to the current one):\n"
    "  locate \"<phrase>\"                    Where a phrase is said, on word edges\n"
    "  transcript --start <s> --end <e>      The words between two times\n"
    "  frames <t> [<t> ...]                  Stills at the given times, under frames/\n"
    "  frames --start <s> --end <e>          A contact sheet of a range, under frames/\n"
    "  validate .                            Check clips.json and copy.json\n"
    "  style                                 The episode style in short form\n"
    "\n"
    "Times are seconds of the source video (75.5). \"vantrel <command> --help\" describes a command.\n"
    "  --version                             Print the version\n"
    "  --help                                Print this text\n";

// One line per failure; newlines inside a message would break the protocol.
std::string oneLine(std::string message) {
    // Each CR or LF becomes a space, so "a\r\nb" becomes "a  b" and the message stays on one
    // `Error:` line.
    for (char& c : message)
        if (c == '\n' || c == '\r') c = ' ';
    return message;
}

} // namespace

int runCommand(const CommandTable& commands, const std::vector<std::string>& arguments, std::ostream& out,
               std::ostream& err) {
    try {
        // A bare "vantrel" counts as a usage mistake, so it gets status 2 and not 0.
        if (arguments.empty()) {
            err << usageText;
            return 2;
        }
        const std::string& command = arguments.front();
        if (command == "--version" || command == "version") {
            out << VantrelCore::version() << '\n';
            return 0;
        }
        // Only a first-argument "--help" is answered here; after a command name it goes to that
        // command's own parser.
        if (command == "--help" || command == "-h" || command == "help") {
            out << usageText;
            return 0;
        }
        // The command's own name is dropped, so each command sees only what follows it.
        if (auto found = commands.find(command); found != commands.end())
            return found->second(Arguments(arguments.begin() + 1, arguments.end()), out, err);
        // A plain runtime_error rather than a UsageError, so an unknown command ends with status
        // 1.
        throw std::runtime_error("Unknown command \"" + command + "\". Run \"vantrel --help\" for the list.");
    } catch (const UsageError& e) {
        err << "Error: " << oneLine(e.what()) << std::endl;
        return 2;
    } catch (const std::exception& e) {
        err << "Error: " << oneLine(e.what()) << std::endl;
        return 1;
    } catch (...) {
        err << "Error: The engine stopped on an unknown failure." << std::endl;
        return 1;
    }
}

} // namespace vantrel::engine
