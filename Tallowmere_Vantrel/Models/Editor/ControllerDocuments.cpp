#include "ControllerDocuments.h"

#include "ClipSession.h"
#include "Pipeline/ClipEdits.h"
#include "Pipeline/EpisodeController.h"

#include <utility>

namespace vantrel {

ControllerDocuments::ControllerDocuments(EpisodeController& controller) : controller_(controller) {
    // The controller tells every reload that changed something through `changed`.
    reloads_ = QObject::connect(&controller_, &EpisodeController::changed, [this] {
        if (session_) session_->documentsReloaded();
    });
}

ControllerDocuments::~ControllerDocuments() {
    QObject::disconnect(reloads_);
    if (session_) controller_.setEditingClip(std::nullopt);
}

// The episode's own span pass leaves the open clip to the editor.
void ControllerDocuments::attach(ClipSession* session) {
    session_ = session;
    controller_.setEditingClip(session ? std::optional(QString::fromStdString(session->clipID())) : std::nullopt);
}

const ClipPlan& ControllerDocuments::plan() const { return controller_.plan(); }
const Style& ControllerDocuments::style() const { return controller_.style(); }

const Transcript* ControllerDocuments::transcript() const {
    return controller_.transcript() ? &*controller_.transcript() : nullptr;
}

const ProjectInfo* ControllerDocuments::info() const { return controller_.info() ? &*controller_.info() : nullptr; }

std::filesystem::path ControllerDocuments::folder() const { return controller_.project().url(); }

void ControllerDocuments::requestTool(EditorTool tool) { controller_.setRequestedTool(tool); }

std::optional<EditorTool> ControllerDocuments::takeRequestedTool() { return controller_.takeRequestedTool(); }

std::string ControllerDocuments::failure(const char* file) const {
    // A document that no longer decodes is what the controller names; else the lock or the disk refused.
    if (const auto& problem = controller_.documentProblem(); problem && problem->startsWith(QLatin1String(file)))
        return problem->toStdString();
    return std::string(file) + " couldn't be written.";
}

std::optional<std::string> ControllerDocuments::saveClip(const Clip& clip) {
    // The controller's save keeps the stored status under the lock.
    if (controller_.save(clip)) return std::nullopt;
    return failure("clips.json");
}

std::optional<std::string> ControllerDocuments::saveStyle(const Style& style) {
    if (controller_.saveStyle(style)) return std::nullopt;
    return failure("style.json");
}

std::optional<std::string> ControllerDocuments::markRendersStale() {
    // Nothing rendered means nothing to write, which is no failure.
    bool read = false;
    bool wanted = false;
    const bool written = controller_.changeClips([&](ClipPlan& stored) {
        read = true;
        wanted = ClipEdits::markRendersStale(stored);
        return wanted;
    });
    if (written || (read && !wanted)) return std::nullopt;
    return failure("clips.json");
}

} // namespace vantrel
