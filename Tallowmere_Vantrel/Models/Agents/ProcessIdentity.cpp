/*
 * Tells whether a recorded process id still names the same process by reading /proc. `startTicks`
 * parses the start time out of /proc/<pid>/stat, and `bootId` reads the kernel's boot id. Right
 * after a launch, `of` bundles both with the executable into an Identity. Later, `matches` rereads
 * both, compares them, and then requires that the running binary, or one of its first four
 * arguments, resolves to the same canonical path as the recorded executable. Unreadable files come
 * back as empty text, which ends in none or false rather than an exception.
 */
#include "Agents/ProcessIdentity.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace vantrel::ProcessIdentity {

namespace fs = std::filesystem;

namespace {

std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A missing or unreadable file, such as the stat file of a process that has gone, gives empty
    // text.
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path resolvedPath(const fs::path& path) {
    std::error_code ec;
    fs::path resolved = fs::canonical(path, ec);
    // canonical needs the file to exist; any error gives an empty path, which no comparison in
    // `matches` can accept.
    return ec ? fs::path{} : resolved;
}

fs::path procFolder(pid_t pid) { return fs::path("/proc") / std::to_string(pid); }

} // namespace

std::string bootId() {
    std::string text = readWhole("/proc/sys/kernel/random/boot_id");
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

std::optional<std::uint64_t> startTicks(pid_t pid) {
    // Ids of zero or below are rejected before /proc is touched.
    if (pid <= 0) return std::nullopt;
    const std::string stat = readWhole(procFolder(pid) / "stat");
    // "pid (name) S ppid …": the name may hold blanks and parentheses, so the
    // fields are counted after the last ')'. State is field 3, start time 22.
    const auto close = stat.rfind(')');
    // No ')' means the file was empty or unreadable.
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string state;
    fields >> state;
    // Zombie (Z) and dead (X) processes count as gone, so an exited but unreaped child no longer
    // has a start time.
    if (state.empty() || state == "Z" || state == "X") return std::nullopt;
    std::string field;
    // Reads and discards fields 4 through 21, eighteen words, so the next read is field 22.
    for (int index = 4; index < 22; ++index) fields >> field;
    std::uint64_t ticks = 0;
    // A short or garbled line makes the read fail and gives none.
    if (!(fields >> ticks)) return std::nullopt;
    return ticks;
}

std::optional<Identity> of(pid_t pid, const std::string& executable) {
    const auto ticks = startTicks(pid);
    if (!ticks) return std::nullopt;
    // The boot id may be empty here; `matches` refuses such an identity.
    return Identity{bootId(), *ticks, executable};
}

bool matches(pid_t pid, const Identity& identity) {
    const auto ticks = startTicks(pid);
    // An identity with no boot id never matches, even when the current boot id is also empty.
    if (!ticks || *ticks != identity.startTicks || identity.bootId.empty() || bootId() != identity.bootId)
        return false;
    const fs::path expected = resolvedPath(identity.executable);
    if (expected.empty()) return false;
    // /proc/<pid>/exe is a link to the running binary; canonical follows it to the real file.
    if (resolvedPath(procFolder(pid) / "exe") == expected) return true;
    // A script runs under its interpreter: the script is among the first arguments.
    const std::string cmdline = readWhole(procFolder(pid) / "cmdline");
    std::vector<std::string> arguments;
    std::string::size_type start = 0;
    // Splits the NUL-separated command line into at most four arguments; for example
    // "python3\0/opt/run.py\0-v\0" gives python3, /opt/run.py and -v, and the trailing NUL adds
    // nothing.
    while (start < cmdline.size() && arguments.size() < 4) {
        const auto end = cmdline.find('\0', start);
        arguments.push_back(cmdline.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (const auto& argument : arguments)
        if (!argument.empty() && resolvedPath(argument) == expected) return true;
    return false;
}

} // namespace vantrel::ProcessIdentity
