#pragma once
// Sample and word times are kept to the millisecond but held as doubles, so a
// difference of "exactly" 2 s can come out as 2.0000000000000004. Threshold
// comparisons on time differences allow this much rounding.

namespace vantrel {

inline constexpr double timeSlack = 1e-9;

} // namespace vantrel
