#pragma once
// The engine program as the application runs it, sent a signal part-way.

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testing {

struct StoppedRun {
    bool signalled = false; // the trigger was seen and the signal sent
    bool exited = false;    // the program ended by exiting (not killed)
    int exitCode = -1;
    std::string err;
};

// Starts bin/vantrel with `arguments`, sends `signal` once its standard error
// contains `trigger`, and waits for it to end.
StoppedRun runEngineStopped(const std::vector<std::string>& arguments, std::string_view trigger, int signal);

} // namespace vantrel::testing
