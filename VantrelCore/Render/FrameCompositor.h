#pragma once
// Turns one decoded source frame and one layout segment into an output frame:
// every pane cut from the source and scaled (filled, or fitted over a blurred
// fill of itself), then the overlay images on top. Knows the output and source
// sizes, holds no clip data and no mutable state, so any number of threads may
// compose with one compositor at once.

#include "Media/DecodedFrame.h"
#include "Model/LayoutPlan.h"
#include "Model/NormRect.h"
#include "Overlay/OverlayRenderer.h"
#include "Render/ComposedFrame.h"

#include <optional>
#include <vector>

namespace vantrel {

// A rectangle in pixels of a frame, origin at the top-left corner (the order
// rows are stored in); fractional edges are allowed.
struct FrameRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const FrameRect&) const = default;
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    // A share rectangle of a frame of the given size, in that frame's pixels.
    static FrameRect of(const NormRect& share, FrameSize frame) {
        return {share.x * frame.width, share.y * frame.height, share.w * frame.width, share.h * frame.height};
    }
};

class FrameCompositor {
public:
    // The standard deviation, in output pixels, of the blur behind fitted panes.
    static constexpr double fitBlurSigma = 40;
    // The colour change of that blur: brightness added, saturation mixed.
    static constexpr double fitBrightness = -0.25;
    static constexpr double fitSaturation = 0.8;

    FrameCompositor(int outputWidth, int outputHeight, int sourceWidth, int sourceHeight);

    FrameSize outputSize() const { return {static_cast<double>(outputWidth_), static_cast<double>(outputHeight_)}; }
    FrameSize sourceSize() const { return {static_cast<double>(sourceWidth_), static_cast<double>(sourceHeight_)}; }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }

    // Black, then the segment's panes in order (the whole source filled when
    // there is no segment, black alone when it has no panes), crops taken at
    // source time `at`, then the overlays in order. `out` becomes exactly the
    // output size. A source size given here replaces the stored one.
    void compose(const DecodedFrame& source, const LayoutSegment* segment, double at,
                 const std::vector<OverlayLayer>& overlays, ComposedFrame& out,
                 std::optional<FrameSize> sourceSize = std::nullopt) const;

    // Draws the panes alone onto `out` (which must already be the output
    // size), leaving what lies outside them as it was.
    void drawPanes(const DecodedFrame& source, const std::vector<Pane>& panes, double at, FrameSize sourceSize,
                   ComposedFrame& out) const;

    // A composed frame as opaque BGRA of exactly the output size.
    cv::Mat image(const ComposedFrame& frame) const;

    // The source rectangle scaled to cover the destination rectangle, centred
    // on it and cut to it; a rectangle reaching past the source's edges shows
    // its edge pixels stretched. Draws into `out` inside `destination` only.
    static void fillPane(const DecodedFrame& source, const FrameRect& sourceRect, const FrameRect& destination,
                         ComposedFrame& out);
    // The whole source rectangle shown inside the destination, centred, over
    // a blurred, darkened and less saturated fill of the same picture.
    static void fitPane(const DecodedFrame& source, const FrameRect& sourceRect, const FrameRect& destination,
                        ComposedFrame& out);
    // Lays overlay images over the frame, later ones on top, each cut to the frame.
    static void layOver(ComposedFrame& out, const std::vector<OverlayLayer>& overlays);
    // An opaque rectangle of one colour (8-bit R, G, B), cut to the frame.
    static void fillRect(ComposedFrame& out, const FrameRect& rect, std::uint8_t red, std::uint8_t green,
                         std::uint8_t blue);

private:
    int outputWidth_;
    int outputHeight_;
    int sourceWidth_;
    int sourceHeight_;
};

} // namespace vantrel
