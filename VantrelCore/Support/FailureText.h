#pragma once
// A failure's message as a sentence for people. Library errors of the file
// system read "filesystem error: cannot create directories: ... [path]"; the
// step records and the engine's error line show what happened to which file.

#include <exception>
#include <string>

namespace vantrel {

// "Couldn't use <path>: <reason>." for a file-system error; any other
// failure's own message unchanged.
std::string failureText(const std::exception& failure);

} // namespace vantrel
