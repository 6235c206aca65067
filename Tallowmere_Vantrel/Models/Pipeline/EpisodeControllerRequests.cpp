/*
 * Holds a clip and an editor tool that one part of the app asks for, for another to pick up. An
 * empty clip ID counts as none, and takeRequestedTool hands the tool over once and clears it.
 */
#include "EpisodeController.h"

#include <utility>

namespace vantrel {

void EpisodeController::setRequestedClip(std::optional<QString> clipID) {
    if (clipID && clipID->isEmpty()) clipID.reset();
    if (clipID == requestedClip_) return;
    requestedClip_ = std::move(clipID);
    emit requestedClipChanged();
}

void EpisodeController::setRequestedClipText(const QString& clipID) {
    setRequestedClip(clipID.isEmpty() ? std::nullopt : std::optional(clipID));
}

std::optional<EditorTool> EpisodeController::takeRequestedTool() { return std::exchange(requestedTool_, std::nullopt); }

void EpisodeController::requestTool(const QString& name) { requestedTool_ = toolNamed(name.toStdString()); }

} // namespace vantrel
