// The session's content edits: each reads the stored clip, changes a copy by
// the rules of ClipEdits and sends it down the commit road.
#include "ClipEdits.h"
#include "ClipSession.h"

namespace vantrel {

void ClipSession::addBRoll(std::optional<std::string> file, BRoll::Mode mode) {
    if (!hasClip()) return;
    const Clip edited = ClipEdits::addingBRoll(clip(), sourceTime(), std::move(file), mode);
    // The new item's id comes from the copy's last entry before commit; the selection and tool
    // switch whether or not the save worked.
    const std::string id = edited.broll.back().id;
    commit(edited);
    setSelection(EditorSelection::broll(id));
    setTool(EditorTool::broll);
}

void ClipSession::updateBRoll(const BRoll& item) { commit(ClipEdits::updatingBRoll(clip(), item)); }

void ClipSession::removeBRoll(const std::string& id) {
    commit(ClipEdits::removingBRoll(clip(), id));
    // The selection is cleared only when it pointed at the removed item.
    if (selection_ == EditorSelection::broll(id)) setSelection(EditorSelection::none());
}

void ClipSession::deletePart(int index) {
    const Clip current = clip();
    const Clip edited = ClipEdits::deletingPart(current, index);
    // When deleting changes nothing, nothing is committed and the selection is kept.
    if (edited == current) return;
    commit(edited);
    setSelection(EditorSelection::none());
}

void ClipSession::restorePart(int index) { commit(ClipEdits::restoringPart(clip(), index)); }

void ClipSession::setSkipped(bool skip, double start, double end, const std::vector<double>& wordStarts) {
    const TimeSpan span{start, end};
    commit(skip ? ClipEdits::skipping(clip(), span) : ClipEdits::bringingBack(clip(), span, wordStarts));
}

void ClipSession::splitAtPlayhead() {
    const auto point = ClipEdits::splitPoint(clip(), sourceTime());
    // When splitPoint refuses the playhead, nothing is edited and the selection stays as it was.
    if (!point) return;
    commit(ClipEdits::splitting(clip(), *point));
    // clip() is read again after commit, so the part is looked up in the stored clip, which is
    // still unsplit if the save failed.
    if (auto part = ClipEdits::partHolding(clip(), *point)) setSelection(EditorSelection::partAt(*part));
}

void ClipSession::keepCut(double anchor) { commit(ClipEdits::keepingCut(clip(), anchor)); }

void ClipSession::trim(std::optional<double> start, std::optional<double> end, bool snap) {
    const Transcript* transcript = documents_.transcript();
    const ProjectInfo* info = documents_.info();
    // Without a transcript or project info, no trim happens. With snap off, ClipEdits gets no
    // transcript to snap to.
    if (!transcript || !info) return;
    commit(ClipEdits::trimmed(clip(), start, end, snap ? transcript : nullptr, info->source.duration));
}

void ClipSession::addText() {
    if (!hasClip()) return;
    const Clip edited = ClipEdits::addingText(clip(), sourceTime());
    const std::string id = edited.texts.back().id;
    commit(edited);
    setSelection(EditorSelection::text(id));
    setTool(EditorTool::text);
}

void ClipSession::updateText(const TextOverlay& text) { commit(ClipEdits::updatingText(clip(), text)); }

void ClipSession::deleteText(const std::string& id) {
    commit(ClipEdits::deletingText(clip(), id));
    if (selection_ == EditorSelection::text(id)) setSelection(EditorSelection::none());
}

void ClipSession::previewText(const TextOverlay& text) {
    if (!hasClip()) return;
    // This only rebuilds the preview: no undo step and no save. builtFrom now differs from the
    // stored clip, so rebuildIfChanged brings the stored clip back.
    rebuild(ClipEdits::updatingText(clip(), text));
}

} // namespace vantrel
