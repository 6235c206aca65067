/*
 * Draws a preset's sample picture. A backdrop of head and shoulders comes first, then the overlay
 * layers that OverlayRenderer produces for a four-word caption page and the fixed hook line, taken
 * at one moment. The image provider parses a "<preset id>/<corner share>" id, looks up the starter
 * preset and passes its style to lookSample. Loading is forced to run asynchronously, so drawing
 * happens away from the QML thread.
 */
#include "FirstRun/LookSample.h"

#include "Overlay/OverlayRenderer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cctype>

namespace vantrel {

namespace {

void drawBackdrop(QPainter& painter, double w, double h) {
    painter.fillRect(QRectF(0, 0, w, h), QColor(0x24, 0x24, 0x2B));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2F, 0x2F, 0x37));
    // Shoulders resting on the bottom edge, the head above overlapping them by 4 % of the width.
    const double bodyWidth = 0.72 * w, bodyHeight = 0.36 * h, radius = 0.3 * w;
    const QRectF body((w - bodyWidth) / 2, h - bodyHeight, bodyWidth, bodyHeight);
    QPainterPath shoulders;
    shoulders.moveTo(body.bottomLeft());
    shoulders.lineTo(body.left(), body.top() + radius);
    shoulders.quadTo(body.topLeft(), QPointF(body.left() + radius, body.top()));
    shoulders.lineTo(body.right() - radius, body.top());
    shoulders.quadTo(body.topRight(), QPointF(body.right(), body.top() + radius));
    shoulders.lineTo(body.bottomRight());
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
    const double head = 0.34 * w;
    painter.drawEllipse(QRectF((w - head) / 2, body.top() + 0.04 * w - head, head, head));
}

// Four words of 0.5 s each make one page from 0 to 2 s. At moment 0.75 the second word, spanning
// 0.5 to 1.0, is the one spoken.
std::vector<CaptionPage> samplePage(const CaptionStyle& captions) {
    const std::vector<std::string> words{"this", "is", "the", "part"};
    CaptionPage page;
    double t = 0;
    for (const std::string& word : words) {
        std::string shown = word;
        if (captions.uppercase)
            std::transform(shown.begin(), shown.end(), shown.begin(), [](unsigned char c) { return std::toupper(c); });
        page.words.push_back(CaptionWord{shown, t, t + 0.5, std::nullopt, false, std::nullopt});
        t += 0.5;
    }
    page.start = 0;
    page.end = t;
    return {page};
}

} // namespace

QImage lookSample(const Preset& preset, int width, double cornerShare) {
    width = std::clamp(width, 36, 1080);
    // Integer math gives 9:16: a width of 270 gives 480, and the clamp bounds give 36×64 up to
    // 1080×1920.
    const int height = width * 16 / 9;
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (cornerShare > 0) {
        // The share is capped at 0.5, so the radius never exceeds half the width. A share of zero
        // or below skips the clip entirely.
        const double radius = std::clamp(cornerShare, 0.0, 0.5) * width;
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(0, 0, width, height), radius, radius);
        painter.setClipPath(rounded);
    }
    drawBackdrop(painter, width, height);

    Style style = preset.style;
    // The logo is switched off, so a sample shows only the hook and captions over the backdrop.
    style.logo.enabled = false;
    // The sample holds the moment the hook is fully in and the second word is spoken.
    const double moment = 0.75;
    style.hook.duration = std::max(style.hook.duration, 2.0);
    OverlayRenderer overlays({double(width), double(height)}, style, samplePage(style.captions), sampleHookLine, {}, {},
                             [](double) { return false; });
    for (const OverlayLayer& layer : overlays.layers(moment)) {
        const Image& image = *layer.image;
        // This QImage wraps the layer's pixel buffer without copying it, with a stride of 4 bytes
        // per pixel, so it is drawn within the same iteration while the layer is still alive.
        const QImage bitmap(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                            image.width * 4, QImage::Format_ARGB32_Premultiplied);
        painter.setOpacity(layer.alpha);
        painter.drawImage(QPointF(layer.x, layer.top(height)), bitmap);
    }
    // Painting is ended before the image is returned, so every draw has landed in it.
    painter.end();
    return picture;
}

LookSampleProvider::LookSampleProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQuickImageProvider::ForceAsynchronousImageLoading) {}

QImage LookSampleProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // Falls back to a width of 270 when QML asks for no positive width.
    const int width = requestedSize.width() > 0 ? requestedSize.width() : 270;
    const QString presetID = id.section(QLatin1Char('/'), 0, 0);
    // An id without a "/part" gives an empty section, which converts to 0, so the corners stay
    // square.
    const double corner = id.section(QLatin1Char('/'), 1, 1).toDouble();
    Preset preset;
    bool found = false;
    // The loop does not stop at a match, so if ids repeat, the last matching starter wins.
    for (const Preset& starter : Preset::starters())
        if (QString::fromStdString(starter.id) == presetID) {
            preset = starter;
            found = true;
        }
    // For an unknown id, a default preset with captions and hook turned off leaves only the
    // backdrop.
    if (!found) {
        preset.style.captions.enabled = false;
        preset.style.hook.enabled = false;
    }
    QImage image = lookSample(preset, width, corner);
    if (size) *size = image.size();
    return image;
}

} // namespace vantrel
