#pragma once
// Overlay tests draw with the shipped fonts only, so every machine draws the same pixels.

#include "Overlay/Fonts.h"

namespace vantrel::test {

inline void useShippedFonts() {
    Fonts::useOnlyFontsIn(VANTREL_TEST_SOURCE_DIR "/../VantrelCore/Resources/Vantrel_VantrelCore.bundle/Resources/Fonts");
}

} // namespace vantrel::test
