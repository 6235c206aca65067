#pragma once
// Who a process is, beyond its id: process ids come back after they are freed
// (and after every reboot), so a recorded id alone may name a stranger.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel::ProcessIdentity {

struct Identity {
    std::string bootId;
    std::uint64_t startTicks = 0; // clock ticks after boot, from /proc/<pid>/stat
    std::string executable;       // the program that was started
};

// This boot of the kernel; empty when it cannot be read.
std::string bootId();
// The start time of a process that exists and has not exited (a zombie counts
// as gone); none otherwise.
std::optional<std::uint64_t> startTicks(pid_t pid);
// The identity of a process just started from `executable`.
std::optional<Identity> of(pid_t pid, const std::string& executable);
// The process is running and is still the one described: same boot, same start
// time, and its program (or the script its interpreter runs) is the executable.
bool matches(pid_t pid, const Identity& identity);

} // namespace vantrel::ProcessIdentity
