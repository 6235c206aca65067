// The engine's front program: document commands run here; each media command
// replaces this process with its own program beside it, so that agent tool
// calls such as `vantrel locate` don't pay for loading every media library.

#include "FrontEngine.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto program = vantrel::engine::mediaProgramName(arguments);
    if (!program) return vantrel::engine::runInFront(arguments, std::cout, std::cerr);

    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path media = self.parent_path() / *program;
    if (!error) {
        argv[0] = const_cast<char*>(program->c_str());
        execv(media.c_str(), argv);
    }
    const int failure = error ? error.value() : errno;
    std::cerr << "Error: The engine's media program can't start (" << media.string() << ": "
              << std::strerror(failure) << ")." << std::endl;
    return 1;
}
