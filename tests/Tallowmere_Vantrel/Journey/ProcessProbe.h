#pragma once
// Whether a process the test knows by id still runs, and the id a stand-in
// program wrote into a file.

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vantrel::test {

// True while the process exists and has not ended (a zombie has).
inline bool processAlive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// The number at the start of the file; 0 when there is none.
inline pid_t readPid(const std::filesystem::path& file) {
    std::ifstream in(file);
    long pid = 0;
    in >> pid;
    return pid_t(pid);
}

} // namespace vantrel::test
