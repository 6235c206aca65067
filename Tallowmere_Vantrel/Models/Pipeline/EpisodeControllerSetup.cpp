// The controller's operations on the episode as a whole: finishing set-up,
// the title, the preset, the clip request and the trash. project.json is also
// written by the engine while it transcribes, so every field goes in as a
// locked change of the record as stored now; a failed write is dropped and
// the next reload shows the file as it is.

#include "Pipeline/EpisodeController.h"

#include "App/AppModel.h"
#include "Pipeline/ChangeBatch.h"
#include "Pipeline/ClipEdits.h"
#include "Presets/PresetStore.h"
#include "Setup/SetupRules.h"

#include <QFile>

#include <filesystem>

namespace vantrel {

void EpisodeController::keepSetupDraft(const SetupRules::Choices& choices) {
    setupDraft_ = std::make_shared<const SetupRules::Choices>(choices);
}

void EpisodeController::finishSetup(const QString& title, const std::optional<QString>& presetID,
                                    const PlanRequest& request, AgentKind agent) {
    ChangeBatch batch(*this);
    const QString trimmed = title.trimmed();
    if (!trimmed.isEmpty() && trimmed != this->title()) rename(trimmed);

    if (presetID && presetID->toStdString() != plan_.preset) applyPreset(*presetID, false);

    if (info_ && agent != agentKind()) {
        const std::string stored = rawValue(agent).toStdString();
        changeProject([&](ProjectInfo& project) {
            if (project.agent == stored) return false;
            project.agent = stored;
            return true;
        });
    }

    savePlanRequest(request);

    std::error_code ignored;
    std::filesystem::remove(project_.url() / ".awaiting-setup", ignored);
    setupDraft_.reset();
    setAwaitingSetup(false);

    // An episode that already has clips is not planned again. Without a
    // transcript the pipeline transcribes first and plans once that is done.
    if (transcript_ && !plan_.clips.empty()) return;
    startPipeline();
}

void EpisodeController::rename(const QString& title) {
    if (!info_) return;
    const std::string text = title.toStdString();
    const bool written = changeProject([&](ProjectInfo& project) {
        if (project.title == text) return false;
        project.title = text;
        return true;
    });
    if (written && app_) app_->reloadEpisodes();
}

void EpisodeController::applyPreset(const Preset& preset, bool keepClipStyles) {
    ChangeBatch batch(*this);
    saveStyle(preset.style);
    changeClips([&](ClipPlan& stored) {
        ClipEdits::resetForStyle(stored, preset.id, keepClipStyles);
        return true;
    });
}

bool EpisodeController::applyPreset(const QString& presetID, bool keepClipStyles) {
    std::optional<Preset> found;
    if (app_ && app_->presets()) {
        found = app_->presets()->preset(presetID);
    } else {
        for (const Preset& starter : Preset::starters())
            if (starter.id == presetID.toStdString()) found = starter;
    }
    if (!found) return false;
    applyPreset(*found, keepClipStyles);
    return true;
}

void EpisodeController::savePlanRequest(const PlanRequest& request) {
    if (!info_) return;
    changeProject([&](ProjectInfo& project) {
        if (project.plan == request) return false;
        project.plan = request;
        return true;
    });
}

void EpisodeController::moveToTrash() {
    // The app model stops the work, trashes the folder and drops this controller.
    if (app_) return app_->deleteEpisode(folder_);
    cancelAll();
    QFile::moveToTrash(folder_);
}

} // namespace vantrel
