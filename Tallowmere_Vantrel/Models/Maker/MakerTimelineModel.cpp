/*
 * Lays the maker's span, playhead and episode out in track coordinates for the timeline, and turns
 * drags on the track back into span changes on the maker. The maker's span and episode signals
 * become layoutChanged, and its span and playback signals become playheadChanged. Each property is
 * worked out again from window() and trackWidth() on every read; only the speaker lanes are
 * cached. A box drag keeps the span it started with, so each moveBy offsets from that, and both
 * drag releases end by snapping the edges to words.
 */
#include "Maker/MakerTimelineModel.h"

#include "Kit/TimeLabels.h"
#include "Maker/ClipMakerModel.h"
#include "Pipeline/EpisodeController.h"

#include <QVariantMap>

namespace vantrel {

using namespace MakerTimeline;

MakerTimelineModel::MakerTimelineModel(QObject* parent) : QObject(parent) {}

void MakerTimelineModel::setMaker(ClipMakerModel* maker) {
    if (maker == maker_) return;
    // The old maker's connections are cut, so it no longer drives this model's signals.
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    maker_ = maker;
    if (maker_) {
        connections_ << connect(maker_, &ClipMakerModel::spanChanged, this, &MakerTimelineModel::layoutChanged)
                     << connect(maker_, &ClipMakerModel::episodeChanged, this, &MakerTimelineModel::layoutChanged)
                     << connect(maker_, &ClipMakerModel::spanChanged, this, &MakerTimelineModel::playheadChanged)
                     << connect(maker_, &ClipMakerModel::playbackChanged, this, &MakerTimelineModel::playheadChanged);
    }
    // All three fire because every property depends on the maker.
    emit makerChanged();
    emit layoutChanged();
    emit playheadChanged();
}

void MakerTimelineModel::setAround(bool around) {
    if (around == around_) return;
    around_ = around;
    emit layoutChanged();
    emit playheadChanged();
}

void MakerTimelineModel::setAvailableWidth(double width) {
    if (width == available_) return;
    available_ = width;
    emit layoutChanged();
    emit playheadChanged();
}

double MakerTimelineModel::duration() const {
    // Without a maker the duration falls back to 1.
    if (!maker_) return 1;
    return MakerTimeline::duration(maker_->sourceDuration(), maker_->span());
}

Window MakerTimelineModel::window() const {
    if (!maker_) return {};
    return visibleRange(around_, maker_->span(), duration());
}

QVariantList MakerTimelineModel::ticks() const {
    QVariantList result;
    const Window shown = window();
    const double w = trackWidth();
    for (double t : MakerTimeline::ticks(shown, tickStep()))
        result.push_back(QVariantMap{{QStringLiteral("x"), x(t, shown, w)}, {QStringLiteral("label"), vantrel::durationLabel(t)}});
    return result;
}

QVariantList MakerTimelineModel::blocks() const {
    QVariantList result;
    EpisodeController* controller = maker_ ? maker_->controller() : nullptr;
    if (!controller) return result;
    const Window shown = window();
    const double w = trackWidth();
    for (const Clip& clip : controller->orderedClips()) {
        const double x0 = x(clip.start, shown, w);
        const double width = x(clip.end, shown, w) - x0;
        // A block wholly off the track is skipped: x0 of -50 with width 30 ends at -20 and is
        // dropped.
        if (!(x0 + width > 0 && x0 < w)) continue;
        const QString id = QString::fromStdString(clip.id);
        // The tooltip falls back to the hook when the title is missing or empty.
        const std::string& name = clip.title && !clip.title->empty() ? *clip.title : clip.hook;
        result.push_back(QVariantMap{{QStringLiteral("x"), x0},
                                  {QStringLiteral("width"), width},
                                  {QStringLiteral("number"), controller->number(id)},
                                  {QStringLiteral("tooltip"), QString::fromStdString(name)}});
    }
    return result;
}

const std::vector<Timeline::Lane>& MakerTimelineModel::laneRows() const {
    const Transcript* transcript = maker_ ? maker_->transcript() : nullptr;
    const std::size_t words = transcript ? transcript->words.size() : 0;
    // Worked out again only when the word count changes.
    if (laneWords_ != words) {
        // laneWords_ starts empty, so the first read always computes, even for a transcript-less
        // zero.
        laneWords_ = words;
        lanes_ = transcript ? Timeline::lanes(*transcript) : std::vector<Timeline::Lane>{};
    }
    return lanes_;
}

QVariantList MakerTimelineModel::lanes() const {
    QVariantList result;
    const Window shown = window();
    const double w = trackWidth();
    for (const auto& lane : laneRows()) {
        QVariantList bars;
        for (const TimeSpan& span : lane.spans) {
            const double x0 = x(span.start, shown, w);
            const double width = x(span.end, shown, w) - x0;
            // The same off-track skipping as for the blocks, bar by bar.
            if (!(x0 + width > 0 && x0 < w)) continue;
            bars.push_back(QVariantMap{{QStringLiteral("x"), x0}, {QStringLiteral("width"), width}});
        }
        result.push_back(QVariantMap{{QStringLiteral("name"), lane.name}, {QStringLiteral("bars"), bars}});
    }
    return result;
}

double MakerTimelineModel::startX() const { return maker_ ? x(maker_->spanStart(), window(), trackWidth()) : 0; }

double MakerTimelineModel::endX() const { return maker_ ? x(maker_->spanEnd(), window(), trackWidth()) : 0; }

double MakerTimelineModel::playheadX() const { return maker_ ? x(maker_->playhead(), window(), trackWidth()) : 0; }

QString MakerTimelineModel::positionLabel() const { return Maker::clockLabel(maker_ ? maker_->playhead() : 0); }

QString MakerTimelineModel::durationLabel() const { return Maker::clockLabel(duration()); }

double MakerTimelineModel::timeAt(double pointX) const {
    return MakerTimeline::timeAt(pointX, window(), trackWidth(), duration());
}

void MakerTimelineModel::seekAt(double pointX) {
    if (maker_) maker_->seek(timeAt(pointX));
}

void MakerTimelineModel::moveBy(double translation) {
    if (!maker_) return;
    // The first move records the span and emits layoutChanged so moving turns true; with a start
    // of 10 to 20, translations of 5 then 12 points are each measured from 10 to 20, not from the
    // previous move.
    if (!dragStart_) {
        dragStart_ = maker_->span();
        emit layoutChanged();
    }
    // A drag moves the span straight through setSpan, without snapping, until the release.
    maker_->setSpan(moved(*dragStart_, translation, trackWidth(), window(), duration()));
}

void MakerTimelineModel::endMove() {
    // Clearing the recorded span lets the next drag start afresh, and layoutChanged turns moving
    // back to false.
    dragStart_.reset();
    emit layoutChanged();
    snapToWords();
}

void MakerTimelineModel::dragStartEdge(double pointX) {
    if (!maker_) return;
    const double t = timeAt(pointX);
    // The edge isn't snapped while dragging; the seek lets the player show the frame under the
    // edge.
    maker_->setSpan(startDragged(maker_->span(), t));
    maker_->seek(t);
}

void MakerTimelineModel::dragEndEdge(double pointX) {
    if (!maker_) return;
    const double t = timeAt(pointX);
    maker_->setSpan(endDragged(maker_->span(), t));
    maker_->seek(t);
}

void MakerTimelineModel::endEdgeDrag() { snapToWords(); }

void MakerTimelineModel::snapToWords() {
    if (!maker_) return;
    // Without a transcript the span is left as it is.
    if (const Transcript* transcript = maker_->transcript()) maker_->setSpan(Timeline::snapped(maker_->span(), *transcript));
}

} // namespace vantrel
