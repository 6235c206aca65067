// The session's style setters: one operation over the setting table, storing
// the change in the clip's patch or in the episode style by the scope.
#include "ClipSession.h"

namespace vantrel {

namespace {

// Converts an interface value to the setting's kind. Flag and text need exactly a bool or a
// string. Whole and number rely on Qt's conversion flag, so "12" works for whole and "abc" fails.
// A choice is looked up by name.
std::optional<StyleValue> valueFrom(StyleField field, const QVariant& value) {
    bool ok = true;
    std::optional<StyleValue> result;
    switch (styleFieldInfo(field).kind) {
    case StyleValueKind::flag:
        if (value.typeId() == QMetaType::Bool) result = value.toBool();
        break;
    case StyleValueKind::whole: result = value.toInt(&ok); break;
    case StyleValueKind::number: result = value.toDouble(&ok); break;
    case StyleValueKind::text:
        if (value.typeId() == QMetaType::QString) result = value.toString().toStdString();
        break;
    case StyleValueKind::choice: result = styleChoiceNamed(field, value.toString().toStdString()); break;
    }
    return ok ? result : std::nullopt;
}

} // namespace

bool ClipSession::setStyleField(StyleField field, const StyleValue& value) {
    const Clip current = clip();
    const Style episode = documents_.style();
    const auto desired = StyleScope::desired(current, episode, field, value);
    if (!desired) return false;
    // Without a clip, the value is accepted but nothing is saved.
    if (!hasClip()) return true;
    if (scope_ == EditScope::clip) {
        commit(StyleScope::patchedFor(current, episode, *desired));
        return true;
    }

    Style changed = episode;
    writeStyleField(changed, field, value);
    // Nothing is done when the episode style is unchanged and the clip already shows the desired
    // value.
    if (changed == episode && current.effectiveStyle(episode) == *desired) return true;
    pushUndo();
    // If the style save fails, the undo step is taken back and the preview is rebuilt from the
    // stored state.
    if (!saved(documents_.saveStyle(changed))) {
        forgetFailedEdit();
        rebuild();
        return true;
    }
    const bool staleMarked = saved(documents_.markRendersStale());
    // This clip keeps no override of the setting; its other overrides stay
    // unless they now equal the episode's.
    const Clip patched = StyleScope::patchedFor(clip(), changed, *desired);
    // The clip is read again, since the style save may have changed what is stored.
    if (hasClip() && !(patched == clip())) {
        const auto failure = documents_.saveClip(patched);
        // If marking renders stale failed, a clip save that works skips saved(), so the marking
        // error stays shown.
        if (staleMarked || failure) saved(failure);
    }
    history_.noteLeft(documents_.style());
    rebuild();
    return true;
}

bool ClipSession::previewStyleField(StyleField field, const StyleValue& value) {
    const Style episode = documents_.style();
    const auto desired = StyleScope::desired(clip(), episode, field, value);
    if (!desired) return false;
    if (!hasClip()) return true;
    if (scope_ == EditScope::clip) {
        rebuild(StyleScope::patchedFor(clip(), episode, *desired));
        return true;
    }
    Style changed = episode;
    writeStyleField(changed, field, value);
    // An episode-scope preview rebuilds from both the patched clip and the changed style, without
    // saving either.
    rebuild(StyleScope::patchedFor(clip(), changed, *desired), changed);
    return true;
}

bool ClipSession::setStyle(const QString& name, const QVariant& value) {
    const auto field = styleFieldNamed(name.toStdString());
    if (!field) return false;
    const auto converted = valueFrom(*field, value);
    // An unknown field name or a value that does not convert gives false and changes nothing.
    return converted && setStyleField(*field, *converted);
}

bool ClipSession::previewStyle(const QString& name, const QVariant& value) {
    const auto field = styleFieldNamed(name.toStdString());
    if (!field) return false;
    const auto converted = valueFrom(*field, value);
    return converted && previewStyleField(*field, *converted);
}

void ClipSession::setCaptionYFixed() { setStyleField(StyleField::captionY, fixedCaptionY); }

void ClipSession::previewCaptionYFixed() { previewStyleField(StyleField::captionY, fixedPreviewCaptionY); }

} // namespace vantrel
