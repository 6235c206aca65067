#pragma once
// Scales one 8-bit plane into an area of another in two separable passes:
// any real scale and offset (sub-pixel crops, gliding crops), edge pixels
// repeated beyond the source's borders. Scratch memory is per thread, so
// threads resample at once without sharing anything.

#include "Render/ComposePlanes.h"

namespace vantrel {

// A target coordinate is scale x source coordinate + offset (both measured at
// pixel edges, so pixel i covers [i, i + 1)).
struct AxisMapping {
    double scale = 1;
    double offset = 0;
};

enum class ResampleKernel {
    cubic,  // Catmull-Rom, widened when shrinking: sharp up, smooth down
    linear, // bilinear up, triangle down: for smooth pictures such as blurs
};

void resample(const PlaneView& source, const PlaneTarget& target, PixelArea area, AxisMapping x, AxisMapping y,
              ResampleKernel kernel = ResampleKernel::cubic);

} // namespace vantrel
