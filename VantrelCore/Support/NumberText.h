#pragma once
// Numbers as text, independent of the process locale: the application runs in
// the user's locale, and "1,50" must never reach a document, a message or a file.

#include <string>

namespace vantrel {

// Fixed notation with exactly `decimals` digits after the point ("1.50");
// magnitudes of 1e15 and more, and not-a-number, in the shortest form ("1e+300").
std::string formatFixed(double value, int decimals);

// The shortest text that reads back as the same double ("0.1", "12", "1e-07").
std::string formatShortest(double value);

} // namespace vantrel
