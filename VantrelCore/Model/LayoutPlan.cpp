/*
 * Codes crop keys, panes, segments and plans as JSON objects, and answers two lookups by time: the
 * crop a pane shows and the segment in force. Both lookups depend on keys and segments already
 * being in ascending time, since neither sorts.
 */
#include "Model/LayoutPlan.h"

#include <algorithm>

namespace vantrel {

void CropKey::encode(JsonWriter& out) const {
    out.field("t", t);
    out.field("crop", crop);
    out.field("hold", hold);
}

CropKey CropKey::decode(const JsonReader& in) {
    return {in.field<double>("t"), in.field<NormRect>("crop"), in.field<bool>("hold")};
}

NormRect Pane::crop(double t) const {
    if (keys.empty()) return {0, 0, 1, 1};
    if (t <= keys.front().t) return keys.front().crop;
    for (size_t i = 1; i < keys.size(); ++i) {
        const CropKey& k = keys[i];
        // Keys at or before t are skipped, so the first key strictly after t closes the interval
        // that holds t, and the key before it opens it.
        if (!(t < k.t)) continue;
        const CropKey& p = keys[i - 1];
        if (k.hold) return p.crop;
        // The divisor is floored at 0.0001 so two keys at the same time give a finite u; keys at 2
        // s and 4 s with t = 3 s give u = 0.5, the crop halfway between.
        const double u = (t - p.t) / std::max(k.t - p.t, 0.0001);
        return {p.crop.x + (k.crop.x - p.crop.x) * u, p.crop.y + (k.crop.y - p.crop.y) * u,
                p.crop.w + (k.crop.w - p.crop.w) * u, p.crop.h + (k.crop.h - p.crop.h) * u};
    }
    // Reached when t is at or past the last key, so the final crop stays in force.
    return keys.back().crop;
}

void Pane::encode(JsonWriter& out) const {
    out.field("dest", dest);
    out.field("keys", keys);
    out.field("fit", fit);
}

Pane Pane::decode(const JsonReader& in) {
    return {in.field<NormRect>("dest"), in.field<std::vector<CropKey>>("keys"), in.field<bool>("fit")};
}

void LayoutSegment::encode(JsonWriter& out) const {
    out.field("layout", layout);
    out.field("span", span);
    out.field("panes", panes);
    out.field("speaker", speaker);
}

LayoutSegment LayoutSegment::decode(const JsonReader& in) {
    return {in.field<LayoutMode>("layout"), in.field<TimeSpan>("span"), in.field<std::vector<Pane>>("panes"),
            in.optionalField<std::string>("speaker")};
}

const LayoutSegment* LayoutPlan::segment(double t) const {
    if (segments.empty()) return nullptr;
    // Scanning from the back returns the latest segment starting by t; with segments starting at
    // 0, 5 and 10 s, t = 4.99995 already picks the one at 5.
    for (auto it = segments.rbegin(); it != segments.rend(); ++it)
        if (it->span.start <= t + 0.0001) return &*it;
    return &segments.front();
}

void LayoutPlan::encode(JsonWriter& out) const {
    out.field("aspect", aspect);
    out.field("segments", segments);
}

LayoutPlan LayoutPlan::decode(const JsonReader& in) {
    return {in.field<Aspect>("aspect"), in.field<std::vector<LayoutSegment>>("segments")};
}

} // namespace vantrel
