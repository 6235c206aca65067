// The reframe stage's half of the editor screen: the still's place, the box
// and its grips, and the stage's words.
#include "EditorScreenModel.h"

#include "ClipFramePreview.h"
#include "ReframeBox.h"

#include "Editor/ClipEditorStack.h"
#include "Editor/Reframing.h"
#include "Pipeline/EpisodeController.h"

namespace vantrel {

// Falls back to 16:9 when there is no controller or no episode info yet; otherwise the ratio comes
// from the source's width and height, and both the still's rectangle and the zoom's aspect fitting
// take it from here.
double EditorScreenModel::sourceAspect() const {
    const EpisodeController* episode = controller();
    if (!episode || !episode->info()) return 16.0 / 9.0;
    return Reframing::sourceAspect(episode->info()->source.width, episode->info()->source.height);
}

// Without a session this is an empty pane list; with one, the session's reframe panes go through
// FramePreview::withBox together with the current crop.
QVariant EditorScreenModel::framePanes() const {
    if (!session()) return QVariant::fromValue(std::vector<Pane>{});
    return QVariant::fromValue(FramePreview::withBox(session()->reframePanes(), session()->reframeCrop()));
}

double EditorScreenModel::frameAt() const { return session() ? session()->sourceTime() : 0; }

// Without a session the output shape falls back to 9:16.
double EditorScreenModel::outputAspect() const { return session() ? ratio(session()->clip().aspect) : 9.0 / 16.0; }

QString EditorScreenModel::reframeTitle() const {
    return session() && session()->reframeScreen() ? QStringLiteral("Frame the screen")
                                                   : QStringLiteral("Frame this part");
}

QString EditorScreenModel::reframeSubtitle() const {
    // The subtitle is empty without a session or without a part being reframed; it is also empty
    // when the preview has no cut list or the part has no output span, because Reframe::subtitle
    // then gives nothing.
    if (!session() || !session()->reframePart()) return {};
    const CutList* cuts = stack_->preview().cuts();
    const auto span = cuts ? cuts->outputSpan(*session()->reframePart()) : std::nullopt;
    // The last argument is true only when the clip has exactly one part, which adds the hint about
    // splitting.
    const auto text = Reframe::subtitle(span, session()->reframeScreen(), session()->clip().parts().size() == 1);
    return text ? QString::fromStdString(*text) : QString();
}

QRectF EditorScreenModel::stillRect(double width, double height) const {
    return Reframe::stillRect({width, height}, sourceAspect());
}

QRectF EditorScreenModel::boxRect(const QRectF& still) const {
    return session() ? Reframe::boxOnScreen(session()->reframeCrop(), still) : QRectF();
}

QPointF EditorScreenModel::gripPoint(int grip, const QRectF& box) const {
    // An out-of-range grip index gives a default point rather than indexing past the grip table.
    if (grip < 0 || grip >= int(Reframe::grips().size())) return {};
    return Reframe::gripPoint(Reframe::grips()[std::size_t(grip)], box);
}

bool EditorScreenModel::gripIsCorner(int grip) const {
    return grip >= 0 && grip < int(Reframe::grips().size()) && Reframe::grips()[std::size_t(grip)].corner();
}

// True only for the middle grips of the left and right sides: a grip with a left or right flag
// that is not a corner.
bool EditorScreenModel::gripIsSideways(int grip) const {
    if (grip < 0 || grip >= int(Reframe::grips().size())) return false;
    const Reframe::Grip& g = Reframe::grips()[std::size_t(grip)];
    return (g.left || g.right) && !g.corner();
}

void EditorScreenModel::moveBox(double dx, double dy, const QRectF& still) {
    if (!session() || still.isEmpty()) return;
    // The crop at the first call of a drag is kept in boxStart_, and every later call applies the
    // whole offset since the drag began to that start, so dx and dy are totals, not steps.
    // endBoxDrag must clear it, or the next drag would start from a stale crop.
    if (!boxStart_) boxStart_ = session()->reframeCrop();
    session()->setReframeCrop(Reframe::moveBox(*boxStart_, dx, dy, still));
}

void EditorScreenModel::zoomBox(double dy, const QRectF& still) {
    if (!session() || still.isEmpty()) return;
    if (!boxStart_) boxStart_ = session()->reframeCrop();
    // Only the vertical drag drives the zoom; the width follows from the clip's output shape and
    // the source aspect.
    session()->setReframeCrop(Reframe::zoomBox(*boxStart_, dy, still, session()->clip().aspect, sourceAspect()));
}

void EditorScreenModel::resizeBox(int grip, double dx, double dy, const QRectF& still) {
    if (!session() || still.isEmpty() || grip < 0 || grip >= int(Reframe::grips().size())) return;
    if (!boxStart_) boxStart_ = session()->reframeCrop();
    session()->setReframeCrop(Reframe::resizeBox(*boxStart_, Reframe::grips()[std::size_t(grip)], dx, dy, still));
}

void EditorScreenModel::endBoxDrag() { boxStart_.reset(); }

void EditorScreenModel::wholeFrame() {
    // The crop is in shares of the source frame, so {0, 0, 1, 1} is the whole picture.
    if (session()) session()->setReframeCrop({0, 0, 1, 1});
}

void EditorScreenModel::doneReframing() {
    // While a follow run is going "Done" waits for it.
    if (session() && !session()->following()) session()->applyReframe();
}

} // namespace vantrel
