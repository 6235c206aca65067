/*
 * Works out and paints a small picture of the output frame, each pane showing its crop of one
 * source still. layers turns the panes into pairs of clip and image rectangles in canvas points,
 * and paint draws them inside a rounded picture rectangle sized by the aspect. Blurred fills use a
 * small copy of the still that is made once per still. withBox swaps the dragged box in as the
 * crop of fitting panes. Every setter ignores an equal value and otherwise emits changed and
 * repaints.
 */
#include "ClipFramePreview.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vantrel {

namespace FramePreview {

std::vector<Pane> withBox(const std::vector<Pane>& panes, const NormRect& box) {
    std::vector<Pane> shown = panes;
    for (Pane& pane : shown)
        if (pane.fit) pane.keys = {CropKey{0, box, false}};
    return shown;
}

std::vector<Layer> layers(const QSizeF& canvas, const QSizeF& still, const std::vector<Pane>& panes, double at) {
    std::vector<Layer> out;
    // An empty still gives no layers, which keeps W and H from ever being zero below.
    if (still.isEmpty()) return out;
    const double W = still.width(), H = still.height();
    for (const Pane& pane : panes) {
        // Destinations are fractions of the canvas: x 0.5, w 0.5 on a canvas 360 wide gives x 180,
        // width 180.
        const QRectF d(pane.dest.x * canvas.width(), pane.dest.y * canvas.height(), pane.dest.w * canvas.width(),
                       pane.dest.h * canvas.height());
        if (d.isEmpty()) continue;
        const NormRect crop = pane.crop(at);
        // The crop in pixels, held at least 1 pixel wide and high so the ratios below never divide
        // by zero.
        const QRectF s(crop.x * W, crop.y * H, std::max(crop.w * W, 1.0), std::max(crop.h * H, 1.0));
        // Cover fills the destination and overflows it; fit keeps the whole crop inside.
        // Destination 180×320 and crop 640×360 give cover = max(0.28, 0.89) = 0.89 and fit = 0.28.
        const double cover = std::max(d.width() / s.width(), d.height() / s.height());
        const double fit = std::min(d.width() / s.width(), d.height() / s.height());
        // The still at a scale, the crop's middle on the target's middle.
        const auto placed = [&](double k) {
            // The whole still is drawn at scale k; only the clip rectangle cuts it down to the
            // crop.
            return QRectF(d.center().x() - k * s.center().x(), d.center().y() - k * s.center().y(), W * k, H * k);
        };
        if (!pane.fit) {
            out.push_back({d, placed(cover), false});
            continue;
        }
        // A fitting pane draws twice: first a blurred fill covering its destination, then the
        // sharp crop in `inner`. That order puts the sharp crop on top.
        out.push_back({d, placed(cover), true});
        // The crop's fitted size, 640×360 × 0.28 = 180×101 in the example, centred in the
        // destination.
        QRectF inner(0, 0, s.width() * fit, s.height() * fit);
        inner.moveCenter(d.center());
        out.push_back({inner, placed(fit), false});
    }
    return out;
}

} // namespace FramePreview

ClipFramePreview::ClipFramePreview(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void ClipFramePreview::setStill(const QImage& still) {
    // An equal cacheKey means the same image data, so the downscale is not redone.
    if (still.cacheKey() == still_.cacheKey()) return;
    still_ = still;
    // A picture a twelfth of the size, drawn large, stands for the blur.
    blurredStill_ = still_.isNull() ? QImage()
                                    : still_.scaled(std::max(1, still_.width() / 12), std::max(1, still_.height() / 12),
                                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    emit changed();
    update();
}

void ClipFramePreview::setPanes(const QVariant& panes) {
    // A QVariant that does not hold a pane vector yields an empty vector, which clears the panes.
    std::vector<Pane> value = panes.value<std::vector<Pane>>();
    if (value == panes_) return;
    panes_ = std::move(value);
    emit changed();
    update();
}

void ClipFramePreview::setAt(double at) {
    if (at == at_) return;
    at_ = at;
    emit changed();
    update();
}

void ClipFramePreview::setAspect(double aspect) {
    // `!(aspect > 0)` also turns away NaN, so the division in pictureRect stays finite.
    if (aspect == aspect_ || !(aspect > 0)) return;
    aspect_ = aspect;
    emit changed();
    update();
}

QRectF ClipFramePreview::pictureRect() const {
    const double w = width(), h = height();
    if (w <= 0 || h <= 0) return {};
    // Item 400×300 at 9:16: 300 × 0.5625 = 168.75 ≤ 400, so the picture is 168.75×300, centred at
    // x 115.6.
    QRectF rect = h * aspect_ <= w ? QRectF(0, 0, h * aspect_, h) : QRectF(0, 0, w, w / aspect_);
    rect.moveCenter(QPointF(w / 2, h / 2));
    return rect;
}

void ClipFramePreview::paint(QPainter* painter) {
    const QRectF picture = pictureRect();
    if (picture.isEmpty()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath rounded;
    rounded.addRoundedRect(picture, 8, 8);
    painter->save();
    painter->setClipPath(rounded);
    painter->fillRect(picture, Qt::black);
    if (!still_.isNull()) {
        // Layer rectangles start at the canvas origin, so the painter is moved to the picture's
        // corner.
        painter->translate(picture.topLeft());
        for (const FramePreview::Layer& layer :
             FramePreview::layers(picture.size(), QSizeF(still_.size()), panes_, at_)) {
            painter->save();
            // IntersectClip keeps the rounded outline, so layers never spill past the corners.
            painter->setClipRect(layer.clip, Qt::IntersectClip);
            if (layer.blurred) {
                // The 45 % opacity ends with the restore below, before the next layer.
                painter->setOpacity(0.45);
                painter->drawImage(layer.image, blurredStill_);
            } else {
                painter->drawImage(layer.image, still_);
            }
            painter->restore();
        }
    }
    painter->restore();
    // The border inside the edge.
    painter->setPen(QPen(QColor(0x34, 0x34, 0x3D), 1));
    painter->setBrush(Qt::NoBrush);
    // The half-point inset keeps the 1-point pen inside the picture, and 7.5 follows the 8-point
    // clip radius.
    painter->drawRoundedRect(picture.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
}

} // namespace vantrel
