/*
 * Computes the intersection over union of two rectangles and codes a rectangle as a JSON object
 * with x, y, w and h.
 */
#include "Model/NormRect.h"

#include <algorithm>

namespace vantrel {

double NormRect::iou(const NormRect& o) const {
    // The overlap is clamped at zero, so rectangles that do not touch give 0; {0,0,0.5,0.5} and
    // {0.25,0.25,0.5,0.5} overlap by 0.0625 over a union of 0.4375, about 0.143.
    const double iw = std::max(std::min(x + w, o.x + o.w) - std::max(x, o.x), 0.0);
    const double ih = std::max(std::min(y + h, o.y + o.h) - std::max(y, o.y), 0.0);
    const double inter = iw * ih;
    const double uni = w * h + o.w * o.h - inter;
    return uni > 0 ? inter / uni : 0;
}

void NormRect::encode(JsonWriter& out) const {
    out.field("x", x);
    out.field("y", y);
    out.field("w", w);
    out.field("h", h);
}

NormRect NormRect::decode(const JsonReader& in) {
    return {in.field<double>("x"), in.field<double>("y"), in.field<double>("w"), in.field<double>("h")};
}

} // namespace vantrel
