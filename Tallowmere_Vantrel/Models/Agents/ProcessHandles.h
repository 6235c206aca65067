#pragma once
// Small helpers for starting child processes by hand: a process file
// descriptor for a child, and the NULL-ended pointer arrays exec wants.

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace vantrel {

// A descriptor that becomes readable when the process ends; -1 where the kernel has none.
inline int openPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Pointers into the texts, ended by a null pointer; valid while the texts live.
inline std::vector<char*> cStringPointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    result.reserve(texts.size() + 1);
    for (auto& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

} // namespace vantrel
