#pragma once
// The ruler over the clip's rows, drawn in one pass rather than one item per
// tick: major ticks with their time labels, three minor ticks between them
// and a baseline.

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class TimelineRuler : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(double pps READ pps WRITE setPps NOTIFY ppsChanged)

public:
    explicit TimelineRuler(QQuickItem* parent = nullptr);

    double duration() const { return duration_; }
    void setDuration(double seconds);
    double pps() const { return pps_; }
    void setPps(double pps);

    void paint(QPainter* painter) override;

signals:
    void durationChanged();
    void ppsChanged();

private:
    double duration_ = 0;
    double pps_ = 1;
};

} // namespace vantrel
