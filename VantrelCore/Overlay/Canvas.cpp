/*
 * Wraps a Cairo ARGB32 image surface and its context behind shared pointers; make() creates them
 * together and turns down a bad size or a failed Cairo status. Drawing goes through cr().
 * withShadow draws a pass onto a separate layer of the same size, turns the layer's alpha into a
 * blurred mask, paints black through that mask at the shadow offset, then lays the layer on top.
 * finish() copies the rows into an Image, leaving out Cairo's row padding.
 */
#include "Overlay/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vantrel {

namespace {
// The largest width or height make() accepts.
constexpr int largestSide = 16384;

std::shared_ptr<cairo_surface_t> makeSurface(int width, int height) {
    // The deleter runs when the last shared pointer is released, so copies of a Canvas share one
    // surface.
    return {cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy};
}
std::shared_ptr<cairo_t> makeContext(cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    // Every context made here, shadow layers included, uses gray antialiasing.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    return {cr, cairo_destroy};
}
} // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), surface_(makeSurface(width, height)), cr_(makeContext(surface_.get())) {}

std::optional<Canvas> Canvas::make(int width, int height) {
    if (width < 1 || height < 1 || width > largestSide || height > largestSide) return std::nullopt;
    Canvas canvas(width, height);
    // Cairo reports a failed allocation through status rather than a null pointer, so both objects
    // are checked.
    if (cairo_surface_status(canvas.surface_.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_status(canvas.cr_.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    return canvas;
}

void Canvas::setColor(const Color& color) const {
    cairo_set_source_rgba(cr(), color.red, color.green, color.blue, color.alpha);
}

void Canvas::pathRoundedRectangle(cairo_t* c, double x, double y, double w, double h, double radius) {
    // Clamps the radius to half the shorter side and to at least zero: with w=40, h=10 and radius
    // 8, r becomes 5 and the ends are semicircles.
    const double r = std::max(0.0, std::min({radius, w / 2, h / 2}));
    cairo_new_sub_path(c);
    // A new sub-path keeps the shape from joining the current point. The corners run clockwise
    // from top-right in Cairo's downward y.
    cairo_arc(c, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(c, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(c, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(c, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(c);
}

void Canvas::withShadow(const Shadow& shadow, const std::function<void(cairo_t*)>& draw) {
    // Without a shadow the pass draws straight onto the canvas; save and restore keep its state
    // changes from leaking out.
    if (shadow.alpha <= 0) {
        cairo_save(cr());
        draw(cr());
        cairo_restore(cr());
        return;
    }
    auto layer = makeSurface(width_, height_);
    {
        // The layer's context is scoped so that it is destroyed before the layer is flushed and
        // read.
        auto layerContext = makeContext(layer.get());
        // The pass draws in the same coordinates as the canvas.
        cairo_matrix_t matrix;
        cairo_get_matrix(cr(), &matrix);
        cairo_set_matrix(layerContext.get(), &matrix);
        draw(layerContext.get());
    }
    cairo_surface_flush(layer.get());

    // The blurred alpha of the pass, shifted by the offset, is the shadow's mask.
    const int stride = cairo_image_surface_get_stride(layer.get());
    const unsigned char* data = cairo_image_surface_get_data(layer.get());
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        // The top byte of a native-endian ARGB32 pixel is its alpha.
        for (int x = 0; x < width_; ++x) mask[static_cast<std::size_t>(y) * width_ + x] = row[x] >> 24;
    }
    blurMask(mask, width_, height_, shadow.blur / 2);
    const int maskStride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width_);
    auto maskSurface = std::shared_ptr<cairo_surface_t>(
        cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_), cairo_surface_destroy);
    unsigned char* maskData = cairo_image_surface_get_data(maskSurface.get());
    // If the mask surface has no data, neither the shadow nor the pass is drawn.
    if (!maskData) return;
    for (int y = 0; y < height_; ++y)
        std::memcpy(maskData + static_cast<std::size_t>(y) * maskStride, &mask[static_cast<std::size_t>(y) * width_],
                    static_cast<std::size_t>(width_));
    cairo_surface_mark_dirty(maskSurface.get());

    cairo_t* c = cr();
    cairo_save(c);
    // The identity matrix makes dx and dy device pixels; the layer was already drawn with the
    // canvas's transform.
    cairo_identity_matrix(c);
    cairo_set_source_rgba(c, 0, 0, 0, shadow.alpha);
    cairo_mask_surface(c, maskSurface.get(), shadow.dx, shadow.dy);
    // The layer is painted after the shadow, so the shape lies over its own shadow.
    cairo_set_source_surface(c, layer.get(), 0, 0);
    cairo_paint(c);
    cairo_restore(c);
}

Image Canvas::finish() {
    cairo_surface_flush(surface_.get());
    Image image(width_, height_);
    // Copies width × 4 bytes per row, leaving out each row's stride padding, so the pixels stay in
    // Cairo's premultiplied ARGB32 form.
    const int stride = cairo_image_surface_get_stride(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    for (int y = 0; y < height_; ++y)
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * width_], data + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(width_) * 4);
    return image;
}

} // namespace vantrel
