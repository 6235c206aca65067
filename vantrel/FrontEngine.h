#pragma once
// The part of the engine that starts fast: commands that read only the
// episode's documents, linked without the picture, sound and vision libraries.
// Every other command runs in the media program beside it.

#include <iosfwd>
#include <string>
#include <vector>

namespace vantrel::engine {

// The name of the program that runs every command, beside the front program.
inline constexpr const char* mediaProgramName = "vantrel-media";

bool runsInFront(const std::vector<std::string>& arguments);
int runInFront(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace vantrel::engine
