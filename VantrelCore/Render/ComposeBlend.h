#pragma once
// Lays a premultiplied BGRA overlay image over a composed YUV 4:2:0 frame,
// touching only the rows and columns the image covers.

#include "Overlay/Image.h"
#include "Render/ComposedFrame.h"

namespace vantrel {

// The image's top-left corner goes to pixel (left, top) of the frame; alpha
// (0…1) multiplies the whole image; what lies outside the frame is cut off.
void blendOver(ComposedFrame& frame, const Image& image, int left, int top, double alpha);

} // namespace vantrel
