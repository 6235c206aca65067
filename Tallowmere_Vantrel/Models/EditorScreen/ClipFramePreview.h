#pragma once
// The small picture of the clip frame beside the reframe stage while a
// screen is framed: each pane of the layout drawn from the source still, the
// screen pane with the box being dragged. A pane that fills its place shows
// its crop cut to cover it; a pane that fits shows the whole crop centred,
// over a blurred, dimmed fill of the same picture.

#include "Model/LayoutPlan.h"
#include "Model/NormRect.h"

#include <QImage>
#include <QMetaType>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace vantrel {

namespace FramePreview {

// The panes as the preview shows them: a pane that fits takes `box` as its only crop.
std::vector<Pane> withBox(const std::vector<Pane>& panes, const NormRect& box);

// One drawing of the still: the whole still into `image`, cut to `clip`.
struct Layer {
    QRectF clip;
    QRectF image;
    bool blurred = false; // a fill behind a fitted crop: blurred and at 45 %
    bool operator==(const Layer&) const = default;
};

// The layers for a canvas of `canvas` points and a still of `still` pixels,
// pane by pane, crops taken at source time `at`.
std::vector<Layer> layers(const QSizeF& canvas, const QSizeF& still, const std::vector<Pane>& panes, double at);

} // namespace FramePreview

class ClipFramePreview : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage still READ still WRITE setStill NOTIFY changed)
    // A std::vector<Pane>.
    Q_PROPERTY(QVariant panes READ panes WRITE setPanes NOTIFY changed)
    Q_PROPERTY(double at READ at WRITE setAt NOTIFY changed)
    // Output width ÷ height; the picture keeps it inside the item.
    Q_PROPERTY(double aspect READ aspect WRITE setAspect NOTIFY changed)

public:
    explicit ClipFramePreview(QQuickItem* parent = nullptr);

    QImage still() const { return still_; }
    void setStill(const QImage& still);
    QVariant panes() const { return QVariant::fromValue(panes_); }
    void setPanes(const QVariant& panes);
    double at() const { return at_; }
    void setAt(double at);
    double aspect() const { return aspect_; }
    void setAspect(double aspect);

    // The picture's rectangle in the item: the aspect fitted and centred.
    QRectF pictureRect() const;
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QImage still_;
    QImage blurredStill_; // a small copy for the blurred fills, made once per still
    std::vector<Pane> panes_;
    double at_ = 0;
    double aspect_ = 9.0 / 16.0;
};

} // namespace vantrel

Q_DECLARE_METATYPE(std::vector<vantrel::Pane>)
