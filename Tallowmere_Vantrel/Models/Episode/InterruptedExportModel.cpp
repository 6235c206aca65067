#include "Episode/InterruptedExportModel.h"

#include "Episode/ExportRun.h"
#include "Episode/InterruptedExport.h"
#include "Pipeline/EpisodeController.h"

#include <QDir>

namespace vantrel {

InterruptedExportModel::InterruptedExportModel(QObject* parent) : QObject(parent) {}

QObject* InterruptedExportModel::controllerObject() const { return controller_; }

void InterruptedExportModel::setControllerObject(QObject* object) {
    auto* controller = qobject_cast<EpisodeController*>(object);
    if (controller == controller_) return;
    disconnect(runChanged_);
    controller_ = controller;
    // A run of this process starts, ends or is cut off: the note follows it.
    if (controller_)
        runChanged_ = connect(ExportRun::of(controller_), &ExportRun::changed, this, &InterruptedExportModel::changed);
    emit changed();
}

bool InterruptedExportModel::shown() const {
    if (!controller_) return false;
    // While a run of this process goes, the note is its own.
    if (ExportRun::of(controller_)->exporting()) return false;
    return InterruptedExport::find(controller_->folder()).has_value();
}

QString InterruptedExportModel::text() const {
    if (!controller_) return {};
    const auto note = InterruptedExport::find(controller_->folder());
    return note ? InterruptedExport::noticeText(*note, QDir::homePath()) : QString();
}

void InterruptedExportModel::runAgain() {
    if (!controller_) return;
    const auto note = InterruptedExport::find(controller_->folder());
    if (!note) return;
    ExportRun::of(controller_)->start(note->destination, note->options, note->renderFirst);
    emit changed();
}

void InterruptedExportModel::dismiss() {
    if (!controller_) return;
    InterruptedExport::end(controller_->folder());
    emit changed();
}

} // namespace vantrel
