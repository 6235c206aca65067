// The engine's front program: document commands run here; the others replace
// this process with the media program, so that agent tool calls such as
// `vantrel locate` don't pay for loading every media library.

#include "FrontEngine.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (vantrel::engine::runsInFront(arguments))
        return vantrel::engine::runInFront(arguments, std::cout, std::cerr);

    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path media = self.parent_path() / vantrel::engine::mediaProgramName;
    if (!error) {
        argv[0] = const_cast<char*>(vantrel::engine::mediaProgramName);
        execv(media.c_str(), argv);
    }
    const int failure = error ? error.value() : errno;
    std::cerr << "Error: The engine's media program can't start (" << media.string() << ": "
              << std::strerror(failure) << ")." << std::endl;
    return 1;
}
