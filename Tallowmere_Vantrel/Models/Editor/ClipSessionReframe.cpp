// The session's reframe tool: the box, its commit, following a subject and
// going back to automatic framing.
#include "ClipSession.h"
#include "Reframing.h"

#include <QPointer>

#include <algorithm>

namespace vantrel {

double ClipSession::currentSourceAspect() const {
    const ProjectInfo* info = documents_.info();
    // Without project info, the aspect falls back to Reframing's unknown value.
    if (!info) return Reframing::unknownSourceAspect;
    return Reframing::sourceAspect(info->source.width, info->source.height);
}

NormRect ClipSession::fitCrop(const NormRect& box, std::optional<double> height) const {
    return Reframing::fitCrop(box, height, clip().aspect, currentSourceAspect());
}

void ClipSession::startReframing() {
    // The player is paused and any follow run is dropped before the playhead is read, so the
    // opened part matches a still frame.
    player_.pause();
    supersedeFollow();
    const double t = sourceTime();
    const auto open = Reframing::opening(clip(), t, player_.layoutPlan(), currentSourceAspect());
    reframePart_ = open.part;
    reframeScreen_ = open.screen;
    reframePanes_ = open.panes;
    setReframeCrop(open.crop);
    setReframeNote(std::nullopt);
    // This is set and announced directly, even when the tool was already open.
    reframing_ = true;
    emit reframingChanged();
    // The old still is cleared first so it is not shown while the new one loads. The QPointer
    // drops the callback if the session is gone.
    setReframeStill({});
    if (auto source = sourceFile(); source && stills_) {
        QPointer<ClipSession> self(this);
        stills_->load(*source, t, reframeStillSide, [self](QImage still) {
            if (self) self->setReframeStill(std::move(still));
        });
    }
}

void ClipSession::applyReframe() {
    // Nothing is applied until a part is chosen, and nothing is applied while a follow is running.
    if (!reframePart_ || following_) return;
    CropOverride crop;
    crop.start = reframePart_->start;
    crop.end = reframePart_->end;
    crop.crop = reframeCrop_;
    crop.fit = reframeScreen_;
    commit(Reframing::replacingCrops(clip(), *reframePart_, crop));
    // The tool closes even when the save failed; the failure shows through saveError.
    setReframing(false);
}

void ClipSession::cancelReframing() {
    supersedeFollow();
    setReframing(false);
}

void ClipSession::supersedeFollow() {
    // Bumping the run number makes any pending followEnded from the earlier run mismatch, so its
    // result is dropped even when nothing was cancelled.
    ++followRun_;
    if (following_ && follower_) follower_->cancel();
    setFollowing(false);
}

void ClipSession::startFollowing() {
    const auto source = sourceFile();
    if (!reframePart_ || !source || !follower_) return;
    const TimeSpan part = *reframePart_;
    const NormRect box = reframeCrop_;
    // Following starts at the later of the part's start and the playhead. For example, a part
    // spanning 4–10 s with the playhead at 6 s is followed over 6–10 s.
    const double from = std::max(part.start, sourceTime());
    const int run = ++followRun_;
    setFollowing(true);
    setReframeNote(std::string(Reframing::followingNote));
    QPointer<ClipSession> self(this);
    follower_->follow({*source, {from, part.end}, Reframing::followSeed(box), followFps},
                      [self, run, part, box, from](FollowResult result) {
                          if (self) self->followEnded(run, part, box, from, std::move(result));
                      });
}

void ClipSession::followEnded(int run, const TimeSpan& part, const NormRect& box, double from, FollowResult result) {
    // A cancelled or superseded run's result is dropped.
    if (run != followRun_) return;
    setFollowing(false);
    // The result holds either a failure message or the tracked points.
    if (const auto* failure = std::get_if<std::string>(&result)) {
        setReframeNote(std::string(Reframing::followFailedPrefix) + *failure);
        return;
    }
    const auto& tracked = std::get<std::vector<CropOverride::Point>>(result);
    if (tracked.empty()) {
        setReframeNote(std::string(Reframing::nothingFollowedNote));
        return;
    }
    // The clip may have left the plan while the tracker ran.
    if (!hasClip()) {
        setReframeNote(std::nullopt);
        setReframing(false);
        return;
    }
    CropOverride crop;
    crop.start = part.start;
    crop.end = part.end;
    crop.crop = box;
    crop.path = Reframing::followPath(tracked, from, part);
    // The clip is read once, so the crop replacement and the lost note use the same clip start.
    const Clip current = clip();
    commit(Reframing::replacingCrops(current, part, crop));
    setReframing(false);
    // The note is built from the last tracked point's time, the part and the clip's start.
    setReframeNote(Reframing::lostNote(tracked.back().t, part, current.start));
}

void ClipSession::clearReframe() {
    supersedeFollow();
    // The crops at the playhead are cleared and the tool closes, even if it was not open.
    commit(Reframing::clearingCropsAt(clip(), sourceTime()));
    setReframing(false);
}

bool ClipSession::isReframedAtPlayhead() const { return Reframing::isReframedAt(clip(), sourceTime()); }

std::vector<LayoutPiece> ClipSession::layoutPieces() const {
    const LayoutPlan* plan = player_.layoutPlan();
    // Before the first build there is no layout plan, so there are no pieces.
    if (!plan) return {};
    return clip().layoutPieces(*plan);
}

std::optional<LayoutPiece> ClipSession::layoutPieceAtPlayhead() const {
    return Reframing::pieceAt(layoutPieces(), sourceTime());
}

void ClipSession::setReframing(bool open) {
    // Each setter here compares before assigning, so its signal fires only on a real change.
    if (open == reframing_) return;
    reframing_ = open;
    emit reframingChanged();
}

void ClipSession::setFollowing(bool on) {
    if (on == following_) return;
    following_ = on;
    emit followingChanged();
}

void ClipSession::setReframeNote(std::optional<std::string> note) {
    if (note == reframeNote_) return;
    reframeNote_ = std::move(note);
    emit reframeNoteChanged();
}

void ClipSession::setReframeStill(QImage still) {
    // Two null images count as equal; any non-null image always emits, even an identical one.
    if (still.isNull() && reframeStill_.isNull()) return;
    reframeStill_ = std::move(still);
    emit reframeStillChanged();
}

void ClipSession::setReframeCrop(const NormRect& crop) {
    if (crop == reframeCrop_) return;
    reframeCrop_ = crop;
    emit reframeCropChanged();
}

QRectF ClipSession::reframeCropRect() const { return {reframeCrop_.x, reframeCrop_.y, reframeCrop_.w, reframeCrop_.h}; }

void ClipSession::setReframeCropRect(const QRectF& rect) {
    setReframeCrop({rect.x(), rect.y(), rect.width(), rect.height()});
}

} // namespace vantrel
