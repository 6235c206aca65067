/*
 * Gives each aspect its fixed pixel size and derives the width-to-height ratio from it.
 */
#include "Model/Aspect.h"

namespace vantrel {

RenderSize renderSize(Aspect aspect) {
    switch (aspect) {
    case Aspect::vertical: return {1080, 1920};
    case Aspect::square: return {1080, 1080};
    case Aspect::portrait: return {1080, 1350};
    case Aspect::landscape: return {1920, 1080};
    }
    return {1080, 1920};
}

// Vertical gives 1080 ÷ 1920 = 0.5625, portrait 1080 ÷ 1350 = 0.8.
double ratio(Aspect aspect) {
    const RenderSize size = renderSize(aspect);
    return double(size.width) / double(size.height);
}

} // namespace vantrel
