#pragma once
// Times as the engine prints them: seconds with at most three decimals and no
// trailing zeros ("65.2", "3725"), whatever the locale.

#include <string>

namespace vantrel::engine {

std::string secondsText(double seconds);

} // namespace vantrel::engine
