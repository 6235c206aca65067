#include "Pipeline/EpisodeController.h"

#include "Library/EpisodeSummary.h"

#include <QFileInfo>

namespace vantrel {

EpisodeController::EpisodeController(QString folder, AppModel* app, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), app_(app) {
    reload();
}

QString EpisodeController::title() const { return title_.value_or(QFileInfo(folder_).fileName()); }

void EpisodeController::reload() {
    if (const auto row = EpisodeSummary::read(folder_)) {
        title_ = row->title;
        status_ = row->status;
    } else {
        title_.reset();
        status_ = EpisodeStatus::idle;
    }
    emit reloaded();
}

void EpisodeController::startPipeline() {
    if (pipelineRunning_) return;
    pipelineRunning_ = true;
    emit pipelineStarted();
}

void EpisodeController::cancelAll() {
    pipelineRunning_ = false;
    emit cancelled();
}

} // namespace vantrel
