#pragma once
// Names read from documents the agent can change: only a plain name stands
// for a file directly inside the episode folder.

#include <string_view>

namespace vantrel {

// Not empty, not "." or "..", no separator and no NUL.
inline bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

} // namespace vantrel
