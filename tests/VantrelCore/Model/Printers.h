#pragma once
// Readable test output for the document records.

#include "Model/TimeSpan.h"
#include "Model/ValidationIssue.h"

#include <ostream>

namespace vantrel {
inline void PrintTo(const ValidationIssue& issue, std::ostream* out) { *out << issue.description(); }
inline void PrintTo(const TimeSpan& span, std::ostream* out) { *out << span.start << "–" << span.end; }
} // namespace vantrel
