#pragma once
// A Cairo drawing surface for one overlay bitmap, with the shadow passes the
// overlays use. Cairo's y grows downwards; callers working from the bottom
// edge convert with top().

#include "Overlay/Color.h"
#include "Overlay/Image.h"

#include <functional>
#include <memory>
#include <optional>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace vantrel {

// A drop shadow: black at an alpha, an offset in pixels (positive dy is
// downwards) and a blur radius in pixels.
struct Shadow {
    double alpha = 0;
    double dx = 0;
    double dy = 0;
    double blur = 0;
};

class Canvas {
public:
    // None when the size is not drawable (zero, negative or absurdly large).
    static std::optional<Canvas> make(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_.get(); }

    // The y of Cairo's space for a height above the bottom edge.
    double top(double fromBottom) const { return height_ - fromBottom; }

    // Runs a drawing pass onto its own layer, lays the layer's blurred shadow
    // under it and then the layer itself onto this canvas.
    void withShadow(const Shadow& shadow, const std::function<void(cairo_t*)>& draw);

    void setColor(const Color& color) const;
    void roundedRectangle(double x, double y, double w, double h, double radius) const {
        pathRoundedRectangle(cr(), x, y, w, h, radius);
    }
    // Adds a rounded rectangle (top-left x, y) to a context's path.
    static void pathRoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius);

    // The finished bitmap.
    Image finish();

private:
    Canvas(int width, int height);
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<cairo_surface_t> surface_;
    std::shared_ptr<cairo_t> cr_;
};

} // namespace vantrel
