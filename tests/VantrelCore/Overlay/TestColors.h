#pragma once
// Colours the overlay tests share.

#include "Overlay/Color.h"

namespace vantrel::test {

inline const Color white{1, 1, 1, 1};
inline const Color black{0, 0, 0, 1};

} // namespace vantrel::test
