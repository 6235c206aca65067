// The preview stage's half of the editor screen: overlay handles, their
// clicks and drags, the picture's clicks and the shape picker.
#include "EditorScreenModel.h"

#include "StageGeometry.h"

#include "Editor/ClipEditorStack.h"
#include "Pipeline/EpisodeController.h"

#include <QSettings>
#include <QVariantMap>

namespace vantrel {

// Rebuilds one map per overlay frame at the session's current time; a map's place in the list is
// the index that frameAt(int), handleRect, selectHandle and the drag calls take.
void EditorScreenModel::refreshOverlays() {
    std::vector<OverlayFrame> frames = stack_ ? stack_->preview().overlayFrames(session()->time()) : std::vector<OverlayFrame>{};
    QVariantList list;
    const EditorSelection selection = session() ? session()->selection() : EditorSelection::none();
    for (const OverlayFrame& frame : frames) {
        list.append(QVariantMap{
            {QStringLiteral("key"), Stage::handleKey(frame)},
            {QStringLiteral("kind"), Stage::kindName(frame.kind)},
            {QStringLiteral("label"), Stage::kindLabel(frame.kind)},
            {QStringLiteral("help"), Stage::kindHelp(frame.kind)},
            {QStringLiteral("shown"), Stage::showsHandle(frame, selection)},
            {QStringLiteral("selected"), Stage::isSelected(frame, selection)},
        });
    }
    // overlaysChanged is emitted only when the frames or their maps differ, so a refresh on every
    // drag step does not churn the view when nothing moved.
    if (frames == frames_ && list == overlayList_) return;
    frames_ = std::move(frames);
    overlayList_ = std::move(list);
    emit overlaysChanged();
}

const OverlayFrame* EditorScreenModel::frameAt(int index) const {
    // The pointer points into frames_ and is only good until the next refresh replaces that
    // vector; an index out of range gives null.
    return index >= 0 && std::size_t(index) < frames_.size() ? &frames_[std::size_t(index)] : nullptr;
}

QRectF EditorScreenModel::videoRect(double width, double height) const {
    // Without a session the stage is laid out for the vertical shape.
    return Stage::videoRect({width, height}, session() ? session()->clip().aspect : Aspect::vertical);
}

QRectF EditorScreenModel::safeZone(const QRectF& video) const { return Stage::safeZone(video); }

QRectF EditorScreenModel::handleRect(int index, const QRectF& video) const {
    const OverlayFrame* frame = frameAt(index);
    if (!frame) return {};
    QRectF rect = Stage::handleRect(frame->rect, video);
    // A dragged logo is only committed as a corner on release, so while it moves its handle is
    // shifted by the raw point translation kept in logoDrag_.
    if (frame->kind == OverlayKind::logo && dragging_ == Stage::handleKey(*frame)) rect.translate(logoDrag_);
    return rect;
}

void EditorScreenModel::clickPicture() {
    // The selection is cleared only when something is selected, so a click on an empty selection
    // sets nothing.
    if (session() && session()->selection().kind != EditorSelection::Kind::none)
        session()->setSelection(EditorSelection::none());
}

void EditorScreenModel::select(const OverlayFrame& frame) {
    const auto picked = Stage::pick(frame);
    // A text frame without an id picks nothing, and the selection and tool stay as they were.
    if (!picked || !session()) return;
    session()->setSelection(picked->selection);
    session()->setTool(picked->tool);
}

void EditorScreenModel::selectHandle(int index) {
    if (const OverlayFrame* frame = frameAt(index)) select(*frame);
}

std::optional<TextOverlay> EditorScreenModel::textOf(const OverlayFrame& frame) const {
    // Gives a copy of the clip's text overlay whose id matches the frame's; nothing when the frame
    // has no id or no text matches.
    if (!frame.id || !session()) return std::nullopt;
    for (const TextOverlay& text : session()->clip().texts)
        if (text.id == *frame.id) return text;
    return std::nullopt;
}

void EditorScreenModel::setDrag(std::optional<QString> key, QPointF logo, std::optional<double> guide) {
    // dragChanged is emitted only when the key, the logo offset or the guide actually changes.
    if (key == dragging_ && logo == logoDrag_ && guide == guideX_) return;
    dragging_ = std::move(key);
    logoDrag_ = logo;
    guideX_ = guide;
    emit dragChanged();
}

void EditorScreenModel::dragHandle(int index, const QPointF& translation, const QRectF& video) {
    const OverlayFrame* found = frameAt(index);
    if (!found || !session() || video.width() <= 0 || video.height() <= 0) return;
    const OverlayFrame frame = *found; // the list may change under the previews below
    const QString key = Stage::handleKey(frame);
    // The first call of a drag selects the overlay, records its rectangle as the drag's start and
    // sets the dragging key; later calls skip this, so the translation is taken as the total since
    // that first call.
    if (!dragging_) {
        select(frame);
        dragStart_ = frame.rect;
        setDrag(key, {}, std::nullopt);
    }
    const QPointF d = Stage::shares(translation, video);
    switch (frame.kind) {
    // Each case only previews the new place; dropHandle recomputes it from the same inputs and
    // commits it.
    case OverlayKind::text: {
        auto text = textOf(frame);
        if (!text) return;
        const Stage::TextPlace place = Stage::textPlace(text->x, text->y, d.x(), d.y());
        text->x = place.x;
        text->y = place.y;
        session()->previewText(*text);
        // The vertical guide at 0.5 shows only while the text has snapped to the centre.
        setDrag(key, {}, place.centred ? std::optional<double>(0.5) : std::nullopt);
        break;
    }
    case OverlayKind::logo: setDrag(key, translation, std::nullopt); break;
    case OverlayKind::hook: {
        const Style style = session()->clip().effectiveStyle(controller()->style());
        session()->previewStyleField(StyleField::hookY, Stage::hookY(style.hook.y, d.y()));
        break;
    }
    case OverlayKind::captions:
        // The captions' height is measured from the centre of their frame at the drag's start, not
        // from the current frame, so repeated calls with a growing translation do not add up.
        session()->previewStyleField(StyleField::captionY, Stage::captionY(dragStart_.midY(), d.y()));
        break;
    }
    refreshOverlays();
}

void EditorScreenModel::dropHandle(int index, const QPointF& translation, const QPointF& release, const QRectF& video) {
    const OverlayFrame* found = frameAt(index);
    const NormRect start = dragStart_;
    const bool wasDragging = dragging_.has_value();
    // The drag state is cleared before any check, so even a drop that commits nothing leaves no
    // drag showing; a drop with no drag in progress commits nothing.
    setDrag(std::nullopt, {}, std::nullopt);
    if (!found || !session() || !wasDragging || video.width() <= 0 || video.height() <= 0) return;
    const OverlayFrame frame = *found;
    const QPointF d = Stage::shares(translation, video);
    switch (frame.kind) {
    case OverlayKind::captions: session()->setStyleField(StyleField::captionY, Stage::captionY(start.midY(), d.y())); break;
    case OverlayKind::hook: {
        const Style style = session()->clip().effectiveStyle(controller()->style());
        session()->setStyleField(StyleField::hookY, Stage::hookY(style.hook.y, d.y()));
        break;
    }
    // The logo takes the corner of the quadrant of the release point; the translation plays no
    // part for it.
    case OverlayKind::logo: session()->setStyleField(StyleField::logoPosition, Stage::logoCorner(release, video)); break;
    case OverlayKind::text: {
        auto text = textOf(frame);
        if (!text) break;
        const Stage::TextPlace place = Stage::textPlace(text->x, text->y, d.x(), d.y());
        text->x = place.x;
        text->y = place.y;
        session()->updateText(*text);
        break;
    }
    }
    refreshOverlays();
}

namespace {
const QString safeZonesKey = QStringLiteral("editor.safeZones");
} // namespace

// The setting lives in QSettings and reads as on when it was never stored.
bool EditorScreenModel::safeZones() const { return QSettings().value(safeZonesKey, true).toBool(); }

void EditorScreenModel::setSafeZones(bool on) {
    // Storing and emitting happen only when the value changes.
    if (on == safeZones()) return;
    QSettings().setValue(safeZonesKey, on);
    emit safeZonesChanged();
}

void EditorScreenModel::pickAspect(const QString& label) {
    if (!session()) return;
    // A label that does not name an Aspect is ignored.
    const auto aspect = enumFromText<Aspect>(label.toStdString());
    if (!aspect) return;
    Clip edited = session()->clip();
    edited.aspect = *aspect;
    // The road of every edit: nothing when the shape is the one it has.
    session()->commit(edited);
}

} // namespace vantrel
