/*
 * Keeps a QML-facing copy of the maker's transcript as speaker turns and tracks which turn the
 * playhead is in. setMaker connects the maker's episodeChanged to a rebuild and its
 * playbackChanged to followPlayhead. A rebuild copies the transcript, regroups it through
 * MakerText::turns, builds one row per turn and then recomputes the active turn. Clicks and the
 * word menu go through the MakerText rules, and the resulting span, anchor and seek are written
 * back to the maker.
 */
#include "Maker/MakerTranscriptModel.h"

#include "Kit/TimeLabels.h"
#include "Maker/ClipMakerModel.h"

#include <QVariantMap>

namespace vantrel {

namespace {

// Four entries, matching the modulo 4 in MakerText::colourIndex, so every index it returns is in
// range.
const char* const speakerColours[] = {"#FF6A3D", "#7CB2FF", "#2DD4BF", "#F5B544"};

} // namespace

MakerTranscriptModel::MakerTranscriptModel(QObject* parent) : QObject(parent) {}

void MakerTranscriptModel::setMaker(ClipMakerModel* maker) {
    if (maker == maker_) return;
    // Both old connections are dropped before switching, so a previous maker no longer drives this
    // model.
    disconnect(episodeConnection_);
    disconnect(playbackConnection_);
    maker_ = maker;
    if (maker_) {
        episodeConnection_ = connect(maker_, &ClipMakerModel::episodeChanged, this, &MakerTranscriptModel::transcriptMaybeChanged);
        playbackConnection_ = connect(maker_, &ClipMakerModel::playbackChanged, this, &MakerTranscriptModel::followPlayhead);
    }
    emit makerChanged();
    // Called directly so that the turns reflect the new maker, or clear when it is null, without
    // waiting for a signal.
    transcriptMaybeChanged();
}

void MakerTranscriptModel::transcriptMaybeChanged() {
    const Transcript* transcript = maker_ ? maker_->transcript() : nullptr;
    // Compares by value with the stored copy, so an episodeChanged that leaves the transcript
    // equal rebuilds and emits nothing; a null transcript matches only an empty shown_.
    const bool same = transcript ? shown_ && *shown_ == *transcript : !shown_;
    if (same) return;
    // A copy is kept because turnList_ holds indices into shown_->words, and those indices must
    // stay valid whatever happens to the maker's transcript.
    shown_ = transcript ? std::optional(*transcript) : std::nullopt;
    turnList_ = shown_ ? MakerText::turns(*shown_) : std::vector<MakerText::Turn>{};
    turnRows_.clear();
    for (const auto& turn : turnList_) {
        QVariantList words;
        words.reserve(qsizetype(turn.count));
        // Each turn covers words[first, first + count), one contiguous run as turns() grouped it.
        for (std::size_t i = turn.first; i < turn.first + turn.count; ++i) {
            const auto& word = shown_->words[i];
            words.push_back(QVariantMap{{QStringLiteral("text"), QString::fromStdString(word.text)},
                                     {QStringLiteral("start"), word.start},
                                     {QStringLiteral("end"), word.end}});
        }
        turnRows_.push_back(QVariantMap{
            {QStringLiteral("id"), turn.id},
            {QStringLiteral("name"), MakerText::speakerLabel(&*shown_, turn.speaker)},
            {QStringLiteral("colour"), QString::fromLatin1(speakerColours[MakerText::colourIndex(*shown_, turn.speaker)])},
            {QStringLiteral("startLabel"), durationLabel(turn.id)},
            {QStringLiteral("words"), words}});
    }
    emit turnsChanged();
    // -2 matches no index, so the following followPlayhead always emits, even when the active turn
    // number stays the same, and views rebind to the new rows.
    activeTurn_ = -2; // told afresh
    followPlayhead();
}

void MakerTranscriptModel::followPlayhead() {
    const auto active = maker_ ? MakerText::activeTurn(turnList_, maker_->playhead()) : std::nullopt;
    // -1 means no turn: the playhead is before the first turn, or there is no maker.
    const int index = active ? int(*active) : -1;
    if (index == activeTurn_) return;
    activeTurn_ = index;
    emit activeTurnChanged();
}

QString MakerTranscriptModel::hint() const {
    // The text depends only on anchor_, which is why the hint property notifies through
    // anchorChanged.
    return anchor_ ? QStringLiteral("Shift-click where the clip ends")
                   : QStringLiteral("Click to jump, shift-click to set the clip");
}

int MakerTranscriptModel::openingTurn() const {
    if (!maker_) return -1;
    // Looks up the clip's start rather than the playhead.
    const auto turn = MakerText::activeTurn(turnList_, maker_->spanStart());
    return turn ? int(*turn) : -1;
}

int MakerTranscriptModel::wordFlags(double start, double end, double spanStart, double spanEnd, double time,
                                    double) const {
    return MakerText::wordFlags(start, end, {spanStart, spanEnd}, time, anchor_);
}

void MakerTranscriptModel::setAnchor(std::optional<double> anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    emit anchorChanged();
}

void MakerTranscriptModel::click(double start, double end, bool shift) {
    if (!maker_) return;
    // The model's own anchor_ and its copy of the transcript go in, so a Shift-click reaches the
    // anchor word's end as this view knows it.
    const auto result = MakerText::click(maker_->span(), anchor_, start, end, shift, shown_ ? &*shown_ : nullptr);
    // setSpan is called on a plain click too, with the span unchanged.
    maker_->setSpan(result.span);
    setAnchor(result.anchor);
    if (result.seekTo) maker_->seek(*result.seekTo);
}

void MakerTranscriptModel::startHere(double start) {
    if (!maker_) return;
    // An edit refused by the rules, one that would bring the edges within edgeGap of each other,
    // leaves the clip as it is.
    if (const auto span = MakerText::startHere(maker_->span(), start)) maker_->setSpan(*span);
}

void MakerTranscriptModel::endHere(double end) {
    if (!maker_) return;
    if (const auto span = MakerText::endHere(maker_->span(), end)) maker_->setSpan(*span);
}

} // namespace vantrel
