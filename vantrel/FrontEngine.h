#pragma once
// The part of the engine that starts fast: commands that read only the
// episode's documents, linked without the picture, sound and vision libraries.
// Each media command runs in a program of its own beside it.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::engine {

// The program beside the front program that runs the command given first in
// the arguments ("vantrel-render"); none when the front program runs it.
std::optional<std::string> mediaProgramName(const std::vector<std::string>& arguments);
int runInFront(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace vantrel::engine
