#pragma once
// A rectangle in shares of a frame, origin at the top-left corner; not clamped.

#include "Model/JsonCoding.h"

#include <functional>

namespace vantrel {

struct NormRect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    bool operator==(const NormRect&) const = default;

    double area() const { return w * h; }
    double midX() const { return x + w / 2; }
    double midY() const { return y + h / 2; }
    // Intersection over union, 0 when the union is empty.
    double iou(const NormRect& other) const;
    // The rectangle in the units of a frame of width × height.
    NormRect scaled(double width, double height) const { return {x * width, y * height, w * width, h * height}; }

    void encode(JsonWriter& out) const;
    static NormRect decode(const JsonReader& in);
};

} // namespace vantrel

template <>
struct std::hash<vantrel::NormRect> {
    size_t operator()(const vantrel::NormRect& r) const noexcept {
        size_t seed = 0;
        for (double v : {r.x, r.y, r.w, r.h})
            seed ^= std::hash<double>{}(v + 0.0) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
