/*
 * Lays out a QQuickItem's visible children in wrapping rows. Two pure functions work only on a
 * list of sizes: measure finds the size needed, place finds the corners. The item feeds them its
 * children's implicit sizes during polish. Added or removed children, changes to a child's
 * implicit size or visibility, width changes and spacing changes all go through relayout. Relayout
 * only asks for a polish once the component is complete. updatePolish then sets the item's own
 * implicit size and each child's position and size in one pass.
 */
#include "FlowLayout.h"

#include <algorithm>
#include <limits>

namespace vantrel {

namespace FlowPlacement {

QSizeF measure(const std::vector<QSizeF>& sizes, std::optional<double> proposedWidth, double spacing,
               double lineSpacing) {
    // With no proposed width the limit is infinite, so nothing ever wraps and the result is a
    // single line.
    const double limit = proposedWidth.value_or(std::numeric_limits<double>::infinity());
    double x = 0, y = 0, lineHeight = 0, widest = 0;
    for (const QSizeF& size : sizes) {
        const double w = size.width(), h = size.height();
        // The x > 0 test keeps at least one item on every line, even one wider than the limit.
        // Example: widths 50 and 50, spacing 8, limit 100. After the first item x is 58, and 58 +
        // 50 > 100, so the second item starts a new line.
        if (x > 0 && x + w > limit) {
            y += lineHeight + lineSpacing;
            x = 0;
            lineHeight = 0;
        }
        x += w + spacing;
        lineHeight = std::max(lineHeight, h);
        // Subtracting spacing drops the trailing gap added just above, so widest is the true width
        // of the longest line.
        widest = std::max(widest, x - spacing);
    }
    // The height is the top of the last line plus its tallest item; an empty list gives width 0
    // (or the proposed width) and height 0.
    return {proposedWidth.value_or(widest), y + lineHeight};
}

std::vector<QPointF> place(const std::vector<QSizeF>& sizes, const QRectF& bounds, double spacing,
                           double lineSpacing) {
    std::vector<QPointF> points;
    points.reserve(sizes.size());
    double x = bounds.left(), y = bounds.top(), lineHeight = 0;
    for (const QSizeF& size : sizes) {
        const double w = size.width(), h = size.height();
        // Same wrap rule as measure, measured from bounds.left(); the bounds' height is never
        // used, so rows may run past the bottom.
        if (x > bounds.left() && x + w > bounds.right()) {
            y += lineHeight + lineSpacing;
            x = bounds.left();
            lineHeight = 0;
        }
        points.emplace_back(x, y);
        lineHeight = std::max(lineHeight, h);
        x += w + spacing;
    }
    return points;
}

} // namespace FlowPlacement

FlowLayout::FlowLayout(QQuickItem* parent) : QQuickItem(parent) {}

void FlowLayout::setSpacing(qreal value) {
    // An unchanged value returns early, so no signal is emitted and no polish is queued.
    if (qFuzzyCompare(spacing_, value)) return;
    spacing_ = value;
    emit spacingChanged();
    relayout();
}

void FlowLayout::setLineSpacing(qreal value) {
    if (qFuzzyCompare(lineSpacing_, value)) return;
    lineSpacing_ = value;
    emit lineSpacingChanged();
    relayout();
}

std::vector<QQuickItem*> FlowLayout::laidOutChildren() const {
    std::vector<QQuickItem*> children;
    for (QQuickItem* child : childItems()) {
        // A Repeater is a child too, but only its delegates take part.
        if (!child->isVisible() || child->inherits("QQuickRepeater")) continue;
        children.push_back(child);
    }
    return children;
}

void FlowLayout::watch(QQuickItem* child) {
    // UniqueConnection lets watch run again for the same child without doubling its relayout
    // calls.
    connect(child, &QQuickItem::implicitWidthChanged, this, &FlowLayout::relayout, Qt::UniqueConnection);
    connect(child, &QQuickItem::implicitHeightChanged, this, &FlowLayout::relayout, Qt::UniqueConnection);
    connect(child, &QQuickItem::visibleChanged, this, &FlowLayout::relayout, Qt::UniqueConnection);
}

// Children outlive this item's own destructor for a moment (they are
// unparented in QQuickItem's): their signals must no longer reach it.
FlowLayout::~FlowLayout() {
    for (QQuickItem* child : childItems()) disconnect(child, nullptr, this, nullptr);
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemChildAddedChange) {
        watch(data.item);
        relayout();
    } else if (change == ItemChildRemovedChange) {
        // A removed child stops triggering relayout on this item.
        disconnect(data.item, nullptr, this, nullptr);
        relayout();
    }
    QQuickItem::itemChange(change, data);
}

void FlowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only a width change calls relayout, because wrapping depends on width alone.
    if (newGeometry.width() != oldGeometry.width()) relayout();
}

void FlowLayout::componentComplete() {
    QQuickItem::componentComplete();
    relayout();
}

void FlowLayout::relayout() {
    // Before completion, children and properties are still being set; componentComplete calls this
    // once afterwards.
    if (isComponentComplete()) polish();
}

void FlowLayout::updatePolish() {
    const auto children = laidOutChildren();
    std::vector<QSizeF> sizes;
    sizes.reserve(children.size());
    for (QQuickItem* child : children) sizes.emplace_back(child->implicitWidth(), child->implicitHeight());

    // Ideal width: everything on one line; ideal height: for the width we have.
    setImplicitWidth(FlowPlacement::measure(sizes, std::nullopt, spacing_, lineSpacing_).width());
    // Without an explicit width, the height is measured for a single line.
    const std::optional<double> proposed =
        widthValid() ? std::optional<double>(width()) : std::optional<double>(std::nullopt);
    setImplicitHeight(FlowPlacement::measure(sizes, proposed, spacing_, lineSpacing_).height());

    // With no explicit width the implicit single-line width is used, so place puts every child on
    // one line.
    const QRectF bounds(0, 0, widthValid() ? width() : implicitWidth(), height());
    const auto points = FlowPlacement::place(sizes, bounds, spacing_, lineSpacing_);
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->setPosition(points[i]);
        // Each child gets exactly its implicit size; children, sizes and points share indices, so
        // points[i] belongs to children[i].
        children[i]->setSize(sizes[i]);
    }
}

} // namespace vantrel
