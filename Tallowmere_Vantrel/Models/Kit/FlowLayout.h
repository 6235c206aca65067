#pragma once
// A wrapping row: children in their ideal sizes, left to right, a new line
// whenever the next child would pass the width.

#include <QPointF>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace vantrel {

namespace FlowPlacement {

// The size the children need for a proposed width (none: one line).
// A proposed width is reported back unchanged, also when it is infinite.
QSizeF measure(const std::vector<QSizeF>& sizes, std::optional<double> proposedWidth, double spacing,
               double lineSpacing);

// The top-left corner of each child inside the granted bounds.
std::vector<QPointF> place(const std::vector<QSizeF>& sizes, const QRectF& bounds, double spacing,
                           double lineSpacing);

} // namespace FlowPlacement

class FlowLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(qreal lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)

public:
    explicit FlowLayout(QQuickItem* parent = nullptr);
    ~FlowLayout() override;

    qreal spacing() const { return spacing_; }
    void setSpacing(qreal value);
    qreal lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(qreal value);

signals:
    void spacingChanged();
    void lineSpacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    std::vector<QQuickItem*> laidOutChildren() const;
    void watch(QQuickItem* child);
    void relayout();

    qreal spacing_ = 8;
    qreal lineSpacing_ = 8;
};

} // namespace vantrel
