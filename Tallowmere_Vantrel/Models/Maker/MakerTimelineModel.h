#pragma once
// The maker timeline's view-model: the stretch of episode it shows (whole,
// or around the clip), laid out for the track's width: ruler ticks, the
// clips already planned, speaker lanes, the clip box and the playhead; and
// the drags of the box, its edges, the ruler and the playhead.

#include "Episode/TimelineGeometry.h"
#include "Maker/MakerTimelineRules.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantrel {

class ClipMakerModel;

class MakerTimelineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Maker/ClipMakerModel.h")
    Q_PROPERTY(vantrel::ClipMakerModel* maker READ maker WRITE setMaker NOTIFY makerChanged)
    Q_PROPERTY(bool around READ around WRITE setAround NOTIFY layoutChanged)
    // The width of the track area; the track is 88 narrower (at least 200).
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY layoutChanged)
    Q_PROPERTY(double trackWidth READ trackWidth NOTIFY layoutChanged)
    Q_PROPERTY(double trackHeight READ trackHeight NOTIFY layoutChanged)
    Q_PROPERTY(double duration READ duration NOTIFY layoutChanged)
    Q_PROPERTY(double lo READ lo NOTIFY layoutChanged)
    Q_PROPERTY(double hi READ hi NOTIFY layoutChanged)
    Q_PROPERTY(double tickStep READ tickStep NOTIFY layoutChanged)
    // { x, label } per tick.
    Q_PROPERTY(QVariantList ticks READ ticks NOTIFY layoutChanged)
    // { x, width, number, tooltip } per planned clip in view.
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY layoutChanged)
    // { name, bars: [{ x, width }] } per speaker.
    Q_PROPERTY(QVariantList lanes READ lanes NOTIFY layoutChanged)
    Q_PROPERTY(int laneCount READ laneCount NOTIFY layoutChanged)
    Q_PROPERTY(double startX READ startX NOTIFY layoutChanged)
    Q_PROPERTY(double endX READ endX NOTIFY layoutChanged)
    Q_PROPERTY(double playheadX READ playheadX NOTIFY playheadChanged)
    Q_PROPERTY(QString positionLabel READ positionLabel NOTIFY playheadChanged)
    Q_PROPERTY(QString durationLabel READ durationLabel NOTIFY layoutChanged)
    Q_PROPERTY(bool moving READ moving NOTIFY layoutChanged)

public:
    explicit MakerTimelineModel(QObject* parent = nullptr);

    ClipMakerModel* maker() const { return maker_; }
    void setMaker(ClipMakerModel* maker);
    bool around() const { return around_; }
    void setAround(bool around);
    double availableWidth() const { return available_; }
    void setAvailableWidth(double width);

    double trackWidth() const { return MakerTimeline::trackWidth(available_); }
    double trackHeight() const { return MakerTimeline::trackHeight(laneCount()); }
    double duration() const;
    MakerTimeline::Window window() const;
    double lo() const { return window().lo; }
    double hi() const { return window().hi; }
    double tickStep() const { return MakerTimeline::tickStep(trackWidth(), window()); }
    QVariantList ticks() const;
    QVariantList blocks() const;
    QVariantList lanes() const;
    int laneCount() const { return int(laneRows().size()); }
    double startX() const;
    double endX() const;
    double playheadX() const;
    QString positionLabel() const;
    QString durationLabel() const;
    bool moving() const { return dragStart_.has_value(); }

    // The time under a point of the track (clamped to the episode).
    Q_INVOKABLE double timeAt(double x) const;
    // Ruler, film strip and playhead: the player goes to the time under x.
    Q_INVOKABLE void seekAt(double x);
    // The box dragged `translation` points since the drag began; its release.
    Q_INVOKABLE void moveBy(double translation);
    Q_INVOKABLE void endMove();
    // An edge dragged to x (the player follows); its release.
    Q_INVOKABLE void dragStartEdge(double x);
    Q_INVOKABLE void dragEndEdge(double x);
    Q_INVOKABLE void endEdgeDrag();
    // Both edges onto word edges, when there is a transcript.
    Q_INVOKABLE void snapToWords();

signals:
    void makerChanged();
    void layoutChanged();
    void playheadChanged();

private:
    const std::vector<Timeline::Lane>& laneRows() const;

    QPointer<ClipMakerModel> maker_;
    QList<QMetaObject::Connection> connections_;
    bool around_ = true;
    double available_ = 0;
    std::optional<TimeSpan> dragStart_;
    mutable std::optional<std::size_t> laneWords_;
    mutable std::vector<Timeline::Lane> lanes_;
};

} // namespace vantrel
