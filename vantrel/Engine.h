#pragma once
// The engine's entry: parses the command line, runs one command, and speaks the
// output protocol (results on standard output; `progress <fraction> <phase>` and
// `Error: <message>` lines on standard error).

#include <iosfwd>
#include <string>
#include <vector>

namespace vantrel::engine {

// Runs the engine with its arguments (without the program name). Returns the
// process exit status: 0 only on success.
int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace vantrel::engine
