#pragma once
// The engine's commands. Each takes the arguments after its own name, writes
// results to `out` and protocol lines (progress, errors) to `err`, and returns
// the exit status; a failure may also be thrown and becomes one `Error:` line.

#include <iosfwd>
#include <string>
#include <vector>

namespace vantrel::engine {

using Arguments = std::vector<std::string>;

int transcribeCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int analyseCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int renderCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int locateCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int transcriptCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int framesCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int validateCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);
int styleCommand(const Arguments& arguments, std::ostream& out, std::ostream& err);

} // namespace vantrel::engine
