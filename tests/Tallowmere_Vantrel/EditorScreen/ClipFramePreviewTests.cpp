// The small clip frame beside the screen framing: each pane's crop of the
// still, cut to cover its place or fitted whole over a dimmed blurred fill,
// and the screen pane showing the box being dragged.
#include "EditorScreen/ClipFramePreview.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace vantrel;
using FramePreview::Layer;

namespace {

Pane pane(NormRect dest, std::optional<NormRect> crop, bool fit) {
    Pane p;
    p.dest = dest;
    if (crop) p.keys = {CropKey{0, *crop, false}};
    p.fit = fit;
    return p;
}

// Where a point of the still lands for a layer.
QPointF landing(const Layer& layer, const QSizeF& still, QPointF pixel) {
    return {layer.image.x() + pixel.x() * layer.image.width() / still.width(),
            layer.image.y() + pixel.y() * layer.image.height() / still.height()};
}

bool near(QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6; }

} // namespace

TEST(ClipFramePreview, PanesCoverOrFitTheirPlaceWithTheCropsMiddleInTheMiddle) {
    const QSizeF canvas(90, 160), still(1600, 900);
    const struct {
        const char* name;
        Pane pane;
    } rows[] = {
        {"whole frame filling", pane({0, 0, 1, 1}, std::nullopt, false)},
        {"a corner filling the top half", pane({0, 0, 1, 0.5}, NormRect{0.5, 0.5, 0.5, 0.5}, false)},
        {"a screen fitted in the bottom half", pane({0, 0.5, 1, 0.5}, NormRect{0.1, 0.2, 0.6, 0.6}, true)},
        {"a screen fitted whole", pane({0, 0, 1, 1}, std::nullopt, true)},
    };
    for (const auto& row : rows) {
        const auto layers = FramePreview::layers(canvas, still, {row.pane}, 0);
        const QRectF d(row.pane.dest.x * 90, row.pane.dest.y * 160, row.pane.dest.w * 90, row.pane.dest.h * 160);
        const NormRect crop = row.pane.crop(0);
        const QPointF cropMiddle(crop.midX() * 1600, crop.midY() * 900);
        const QPointF cropCorner(crop.x * 1600, crop.y * 900), cropEnd((crop.x + crop.w) * 1600, (crop.y + crop.h) * 900);
        ASSERT_EQ(layers.size(), row.pane.fit ? 2u : 1u) << row.name;

        // First layer: the crop covers the place (cut where it overflows), dimmed and blurred when fitted.
        const Layer& cover = layers[0];
        EXPECT_EQ(cover.clip, d) << row.name;
        EXPECT_EQ(cover.blurred, row.pane.fit) << row.name;
        EXPECT_TRUE(near(landing(cover, still, cropMiddle), d.center())) << row.name;
        const QRectF covered(landing(cover, still, cropCorner), landing(cover, still, cropEnd));
        EXPECT_TRUE(covered.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(d)) << row.name;
        if (!row.pane.fit) continue;

        // Second: the whole crop inside the place, centred, touching two of its sides.
        const Layer& fitted = layers[1];
        EXPECT_FALSE(fitted.blurred);
        const QRectF whole(landing(fitted, still, cropCorner), landing(fitted, still, cropEnd));
        EXPECT_TRUE(near(whole.topLeft(), fitted.clip.topLeft()) && near(whole.bottomRight(), fitted.clip.bottomRight()))
            << row.name;
        EXPECT_TRUE(d.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(whole)) << row.name;
        EXPECT_TRUE(std::abs(whole.width() - d.width()) < 1e-6 || std::abs(whole.height() - d.height()) < 1e-6)
            << row.name;
    }
}

TEST(ClipFramePreview, DegenerateInputsDrawNothingOrStayFinite) {
    // A crop of no width is read as one pixel wide, so the scales stay finite.
    const auto thin = FramePreview::layers({90, 160}, {1600, 900}, {pane({0, 0, 1, 1}, NormRect{0.5, 0, 0, 1}, false)}, 0);
    ASSERT_EQ(thin.size(), 1u);
    EXPECT_TRUE(std::isfinite(thin[0].image.width()) && thin[0].image.width() > 0);
    EXPECT_TRUE(FramePreview::layers({90, 160}, {}, {pane({0, 0, 1, 1}, std::nullopt, false)}, 0).empty());
    EXPECT_TRUE(FramePreview::layers({90, 160}, {1600, 900}, {pane({0, 0, 0, 1}, std::nullopt, false)}, 0).empty());
}

TEST(ClipFramePreview, OnlyFittedPanesShowTheBox) {
    const NormRect box{0.2, 0.1, 0.5, 0.4};
    const std::vector<Pane> panes{pane({0, 0, 1, 0.5}, NormRect{0, 0, 0.3, 1}, false),
                                  pane({0, 0.5, 1, 0.5}, NormRect{0, 0, 1, 1}, true)};
    const auto shown = FramePreview::withBox(panes, box);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], panes[0]);
    EXPECT_EQ(shown[1].dest, panes[1].dest);
    ASSERT_EQ(shown[1].keys.size(), 1u);
    EXPECT_EQ(shown[1].crop(0), box);
    EXPECT_EQ(shown[1].crop(99), box);
}

TEST(ClipFramePreview, PaintsTheCropOverItsPlace) {
    // A still whose left half is red and right half blue.
    QImage still(160, 90, QImage::Format_RGB32);
    still.fill(Qt::blue);
    QPainter(&still).fillRect(0, 0, 80, 90, Qt::red);

    const auto paint = [&](const std::vector<Pane>& panes) {
        ClipFramePreview item;
        item.setSize({90, 160});
        item.setAspect(9.0 / 16.0);
        item.setStill(still);
        item.setPanes(QVariant::fromValue(panes));
        QImage canvas(90, 160, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        item.paint(&painter);
        return canvas;
    };
    const auto isRed = [](QColor c) { return c.red() > 200 && c.blue() < 60; };
    const auto isBlue = [](QColor c) { return c.blue() > 200 && c.red() < 60; };

    // The left half's crop fills the whole frame: red everywhere inside the border.
    const QImage left = paint({pane({0, 0, 1, 1}, NormRect{0, 0, 0.5, 1}, false)});
    for (QPoint p : {QPoint(10, 20), QPoint(45, 80), QPoint(80, 140)}) EXPECT_TRUE(isRed(left.pixelColor(p)));

    // The whole frame fitted: both halves in a band across the middle, a dimmed fill above it.
    const QImage fitted = paint({pane({0, 0, 1, 1}, std::nullopt, true)});
    EXPECT_TRUE(isRed(fitted.pixelColor(20, 80)));
    EXPECT_TRUE(isBlue(fitted.pixelColor(70, 80)));
    const QColor above = fitted.pixelColor(20, 20);
    EXPECT_GT(above.red(), 40) << "the blurred fill shows";
    EXPECT_LT(above.red(), 160) << "at under half strength";
}
