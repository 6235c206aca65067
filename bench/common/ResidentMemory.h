#pragma once
// How much memory the benchmark's own process holds, for the benches that print it.

#include <fstream>
#include <string>
#include <utility>

namespace vantrel::bench {

// The process's peak and current resident memory in MB (VmHWM, VmRSS).
inline std::pair<double, double> residentMegabytes() {
    std::ifstream status("/proc/self/status");
    double peak = 0, now = 0;
    for (std::string key; status >> key;) {
        double kilobytes = 0;
        if (key == "VmHWM:" && status >> kilobytes) peak = kilobytes / 1024;
        if (key == "VmRSS:" && status >> kilobytes) now = kilobytes / 1024;
        status.ignore(1 << 20, '\n');
    }
    return {peak, now};
}

} // namespace vantrel::bench
