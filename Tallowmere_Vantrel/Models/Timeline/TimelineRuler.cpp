/*
 * Paints the timeline ruler in one pass as a QQuickPaintedItem. The duration and pps setters store
 * a new value, notify QML and schedule a repaint, and ignore values equal to the current one.
 * paint draws whatever ticks rulerTicks returns for those two values, then a one-pixel baseline
 * across the item's full width.
 */
#include "TimelineRuler.h"

#include "ClipTimelineGeometry.h"

#include "Kit/InterFont.h"

#include <QFont>
#include <QPainter>

namespace vantrel {

TimelineRuler::TimelineRuler(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(false); }

void TimelineRuler::setDuration(double seconds) {
    if (seconds == duration_) return;
    duration_ = seconds;
    emit durationChanged();
    update();
}

void TimelineRuler::setPps(double pps) {
    if (pps == pps_) return;
    pps_ = pps;
    emit ppsChanged();
    update();
}

void TimelineRuler::paint(QPainter* painter) {
    const double h = height();
    QFont font(monoFamily());
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    painter->setFont(font);
    const QColor major(0x62, 0x62, 0x6E), minor(0x23, 0x23, 0x2A), label(0x8A, 0x8A, 0x94);
    // Major ticks are 6 pixels tall with their label at the top in an 80-wide box; minor ticks are
    // 3 pixels tall and stand on the bottom edge.
    for (const RulerTick& tick : rulerTicks(duration_, pps_)) {
        if (!tick.major) {
            painter->fillRect(QRectF(tick.x, h - 3, 1, 3), minor);
            continue;
        }
        painter->fillRect(QRectF(tick.x, h - 6, 1, 6), major);
        painter->setPen(label);
        painter->drawText(QRectF(tick.labelX, 1, 80, h - 1), Qt::AlignLeft | Qt::AlignTop, tick.label);
    }
    painter->fillRect(QRectF(0, h - 1, width(), 1), minor);
}

} // namespace vantrel
