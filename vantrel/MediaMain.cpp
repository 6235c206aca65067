// A media program: one engine command, started by the front program. Each
// media command is a program of its own, so it loads only the libraries it
// uses (speech recognition, vision, text drawing). The build names the
// command in VANTREL_MEDIA_COMMAND_NAME and its function in VANTREL_MEDIA_COMMAND.

#include "CommandRunner.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    using namespace vantrel::engine;
    const CommandTable commands{{VANTREL_MEDIA_COMMAND_NAME, VANTREL_MEDIA_COMMAND}};
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return runCommand(commands, arguments, std::cout, std::cerr);
}
