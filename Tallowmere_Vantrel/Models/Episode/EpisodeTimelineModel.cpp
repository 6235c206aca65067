/*
 * Lays out the episode timeline for QML: tick marks, numbered clip blocks, transcript lanes and a
 * drag selection, each placed by Timeline helpers from seconds, contentWidth and duration. A new
 * controller, controller change, strip width or zoom emits both layoutChanged and
 * selectionChanged, because the blocks and the selection highlight both depend on width and
 * duration; a new highlight emits only layoutChanged. Lanes are cached between reads and rebuilt
 * when the transcript's word count changes. The selection is kept in seconds: dragTo sets it from
 * x positions, endDrag snaps it to the transcript, and clearSelection drops it.
 */
#include "Episode/EpisodeTimelineModel.h"

#include "Kit/TimeLabels.h"
#include "Pipeline/ClipDisplayOrder.h"
#include "Pipeline/EpisodeController.h"

#include <QVariantMap>

namespace vantrel {

EpisodeTimelineModel::EpisodeTimelineModel(QObject* parent) : QObject(parent) {}

QObject* EpisodeTimelineModel::controllerObject() const { return controller_; }

// The lane cache is reset, so the next read rebuilds lanes for the new controller even when its
// word count matches the old one.
void EpisodeTimelineModel::setController(QObject* object) {
    auto* controller = qobject_cast<EpisodeController*>(object);
    if (controller == controller_) return;
    disconnect(changedConnection_);
    controller_ = controller;
    laneWords_.reset();
    if (controller_)
        changedConnection_ = connect(controller_, &EpisodeController::changed, this, [this] {
            emit layoutChanged();
            emit selectionChanged();
        });
    emit controllerChanged();
    emit layoutChanged();
    emit selectionChanged();
}

// Any change of width moves every x position, so both the layout and the highlight are re-read.
void EpisodeTimelineModel::setStripWidth(double width) {
    if (width == stripWidth_) return;
    stripWidth_ = width;
    emit layoutChanged();
    emit selectionChanged();
}

void EpisodeTimelineModel::setZoomed(bool zoomed) {
    if (zoomed == zoomed_) return;
    zoomed_ = zoomed;
    emit layoutChanged();
    emit selectionChanged();
}

// Only the blocks' highlighted flag reads this, so the selection isn't notified.
void EpisodeTimelineModel::setHighlighted(const QString& clipID) {
    if (clipID == highlighted_) return;
    highlighted_ = clipID;
    emit layoutChanged();
}

// Returns the new contentX for a wheel event, with the content width supplied so the helper knows
// how far scrolling can go.
double EpisodeTimelineModel::wheelScrolled(double contentX, double viewWidth, QPointF pixelDelta,
                                           QPointF angleDelta) const {
    return Timeline::wheelScrolled(contentX, contentWidth(), viewWidth, pixelDelta.x(), pixelDelta.y(), angleDelta.x(),
                                   angleDelta.y());
}

// The timeline shows only with info, a transcript and a positive duration.
bool EpisodeTimelineModel::shows() const {
    return controller_ && controller_->info() && controller_->transcript() && duration() > 0;
}

// The info's source duration is preferred. The transcript's duration is used only when there is no
// info, and 0 when neither exists.
double EpisodeTimelineModel::duration() const {
    if (!controller_) return 0;
    if (controller_->info()) return controller_->info()->source.duration;
    return controller_->transcript() ? controller_->transcript()->duration : 0;
}

QVariantList EpisodeTimelineModel::ticks() const {
    const double width = contentWidth(), length = duration();
    QVariantList result;
    for (double t : Timeline::tickTimes(width, length))
        result.push_back(QVariantMap{{"x", Timeline::tickLabelX(t, width, length)}, {"label", durationLabel(t)}});
    return result;
}

// Each block's number is its clip's position in the ordered clips according to ClipDisplayOrder. A
// block is highlighted only when a non-empty highlight equals its clip ID.
QVariantList EpisodeTimelineModel::blocks() const {
    QVariantList result;
    if (!controller_) return result;
    const double width = contentWidth(), length = duration();
    const auto ordered = controller_->orderedClips();
    const auto blocks = Timeline::blocks(ordered, [&](const std::string& id) {
        return ClipDisplayOrder::number(ordered, id);
    });
    for (const auto& block : blocks) {
        const QString clipID = QString::fromStdString(block.clipID);
        result.push_back(QVariantMap{{"id", block.id()},
                                     {"clipID", clipID},
                                     {"number", block.number},
                                     {"x", Timeline::x(block.span.start, width, length)},
                                     {"width", Timeline::blockWidth(block.span, width, length)},
                                     {"story", block.story},
                                     {"highlighted", !highlighted_.isEmpty() && clipID == highlighted_},
                                     {"tooltip", block.tooltip},
                                     {"accessibleName", block.accessibleName}});
    }
    return result;
}

// Fills the mutable cache from a const reader. The cache is rebuilt only when the word count
// differs from the last build, and it is emptied when there is no transcript.
const std::vector<Timeline::Lane>& EpisodeTimelineModel::laneRows() const {
    const auto* transcript = controller_ && controller_->transcript() ? &*controller_->transcript() : nullptr;
    const std::size_t words = transcript ? transcript->words.size() : 0;
    if (!transcript) {
        lanes_.clear();
        laneWords_.reset();
    } else if (laneWords_ != words) {
        lanes_ = Timeline::lanes(*transcript);
        laneWords_ = words;
    }
    return lanes_;
}

QVariantList EpisodeTimelineModel::lanes() const {
    const double width = contentWidth(), length = duration();
    QVariantList result;
    for (const auto& lane : laneRows()) {
        QVariantList bars;
        for (const auto& span : lane.spans)
            bars.push_back(QVariantMap{{"x", Timeline::x(span.start, width, length)},
                                       {"width", Timeline::barWidth(span, width, length)}});
        result.push_back(QVariantMap{{"name", lane.name}, {"bars", bars}});
    }
    return result;
}

// An equal selection emits nothing, so repeated drags to the same span don't re-notify QML.
void EpisodeTimelineModel::setSelection(std::optional<TimeSpan> selection) {
    if (selection == selection_) return;
    selection_ = selection;
    emit selectionChanged();
}

// With no selection, both the highlight position and width read 0.
double EpisodeTimelineModel::highlightX() const {
    return selection_ ? Timeline::x(selection_->start, contentWidth(), duration()) : 0;
}

double EpisodeTimelineModel::highlightWidth() const {
    return selection_ ? Timeline::highlightWidth(*selection_, contentWidth(), duration()) : 0;
}

QString EpisodeTimelineModel::selectionTimes() const {
    return selection_ ? Timeline::selectionTimes(*selection_) : QString();
}

// Without a transcript, a selection still shows a placeholder quote.
QString EpisodeTimelineModel::selectionQuote() const {
    if (!selection_) return {};
    if (!controller_ || !controller_->transcript()) return QStringLiteral("“…”");
    return Timeline::selectionQuote(*selection_, *controller_->transcript());
}

void EpisodeTimelineModel::dragTo(double fromX, double toX) {
    setSelection(Timeline::dragSelection(fromX, toX, contentWidth(), duration()));
}

// Snapping needs a transcript; without one, the span from the last drag stays as it was.
void EpisodeTimelineModel::endDrag() {
    if (!selection_ || !controller_ || !controller_->transcript()) return;
    setSelection(Timeline::snapped(*selection_, *controller_->transcript()));
}

void EpisodeTimelineModel::clearSelection() { setSelection(std::nullopt); }

} // namespace vantrel
