#pragma once
// The episode timeline's view-model: the strip's ruler, clip blocks and
// speaker lanes laid out for the width the view gives it, and the stretch the
// user drags across it (snapped to words when the drag ends). Blocks follow
// the controller at once; lanes are worked out again only when the
// transcript's word count changes.

#include "Episode/TimelineGeometry.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantrel {

class EpisodeController;

class EpisodeTimelineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(double stripWidth READ stripWidth WRITE setStripWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool zoomed READ zoomed WRITE setZoomed NOTIFY layoutChanged)
    Q_PROPERTY(QString highlighted READ highlighted WRITE setHighlighted NOTIFY layoutChanged)
    Q_PROPERTY(double duration READ duration NOTIFY layoutChanged)
    Q_PROPERTY(bool shows READ shows NOTIFY layoutChanged)
    Q_PROPERTY(bool offersZoom READ offersZoom NOTIFY layoutChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY layoutChanged)
    Q_PROPERTY(double stripHeight READ stripHeight NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList ticks READ ticks NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList lanes READ lanes NOTIFY layoutChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(double selectionStart READ selectionStart NOTIFY selectionChanged)
    Q_PROPERTY(double selectionEnd READ selectionEnd NOTIFY selectionChanged)
    Q_PROPERTY(double highlightX READ highlightX NOTIFY selectionChanged)
    Q_PROPERTY(double highlightWidth READ highlightWidth NOTIFY selectionChanged)
    Q_PROPERTY(double highlightHeight READ highlightHeight NOTIFY layoutChanged)
    Q_PROPERTY(QString selectionTimes READ selectionTimes NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionQuote READ selectionQuote NOTIFY selectionChanged)

public:
    explicit EpisodeTimelineModel(QObject* parent = nullptr);

    QObject* controllerObject() const;
    void setController(QObject* controller);

    double stripWidth() const { return stripWidth_; }
    void setStripWidth(double width);
    bool zoomed() const { return zoomed_; }
    void setZoomed(bool zoomed);
    QString highlighted() const { return highlighted_; }
    void setHighlighted(const QString& clipID);

    // The source video's length, else the transcript's.
    double duration() const;
    // Only with both a transcript and project info: the strip snaps to words,
    // and a clip made from it needs the transcript to be saved.
    bool shows() const;
    bool offersZoom() const { return Timeline::offersZoom(duration()); }
    double contentWidth() const { return Timeline::contentWidth(stripWidth_, zoomed_, duration()); }
    double stripHeight() const { return Timeline::stripHeight(int(laneRows().size())); }
    double highlightHeight() const { return Timeline::highlightHeight(int(laneRows().size())); }

    // { x, label } per tick.
    QVariantList ticks() const;
    // { id, clipID, number, x, width, story, highlighted, tooltip, accessibleName } per block.
    QVariantList blocks() const;
    // { name, bars: [{ x, width }] } per lane.
    QVariantList lanes() const;

    const std::optional<TimeSpan>& selection() const { return selection_; }
    void setSelection(std::optional<TimeSpan> selection);
    bool hasSelection() const { return selection_.has_value(); }
    double selectionStart() const { return selection_ ? selection_->start : 0; }
    double selectionEnd() const { return selection_ ? selection_->end : 0; }
    double highlightX() const;
    double highlightWidth() const;
    QString selectionTimes() const;
    QString selectionQuote() const;

    // A drag from one content x to another, and its end (snapped to words).
    Q_INVOKABLE void dragTo(double fromX, double toX);
    Q_INVOKABLE void endDrag();
    Q_INVOKABLE void clearSelection();
    // The strip's left edge after a wheel or trackpad turn at `contentX`.
    Q_INVOKABLE double wheelScrolled(double contentX, double viewWidth, QPointF pixelDelta, QPointF angleDelta) const;

signals:
    void controllerChanged();
    void layoutChanged();
    void selectionChanged();

private:
    const std::vector<Timeline::Lane>& laneRows() const;

    QPointer<EpisodeController> controller_;
    QMetaObject::Connection changedConnection_;
    double stripWidth_ = 0;
    bool zoomed_ = false;
    QString highlighted_;
    std::optional<TimeSpan> selection_;
    // Lanes of the transcript with this many words (none: not worked out yet).
    mutable std::optional<std::size_t> laneWords_;
    mutable std::vector<Timeline::Lane> lanes_;
};

} // namespace vantrel
