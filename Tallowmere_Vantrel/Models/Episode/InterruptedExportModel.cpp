/*
 * Keeps the episode folder's export note for the screen, rereading it when the controller changes
 * and whenever that controller's export run reports a change. The notice shows only while a note
 * exists and the run is not exporting. Running again starts the run with the note's own settings,
 * and dismissing removes the note.
 */
#include "Episode/InterruptedExportModel.h"

#include "Episode/ExportRun.h"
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
        runChanged_ = connect(ExportRun::of(controller_), &ExportRun::changed, this, &InterruptedExportModel::reread);
    reread();
}

void InterruptedExportModel::reread() {
    // With no controller the note is cleared, so shown and text fall back to false and empty.
    note_ = controller_ ? InterruptedExport::find(controller_->folder()) : std::nullopt;
    emit changed();
}

bool InterruptedExportModel::shown() const {
    // While a run of this process goes, the note is its own.
    return controller_ && note_ && !ExportRun::of(controller_)->exporting();
}

QString InterruptedExportModel::text() const {
    return controller_ && note_ ? InterruptedExport::noticeText(*note_, QDir::homePath()) : QString();
}

void InterruptedExportModel::runAgain() {
    if (!controller_ || !note_) return;
    // Copied first, because start may emit the run's changed signal, which rereads and replaces
    // note_ while its fields are still being passed.
    const InterruptedExport::Note note = *note_;
    ExportRun::of(controller_)->start(note.destination, note.options, note.renderFirst);
    reread();
}

void InterruptedExportModel::dismiss() {
    if (!controller_) return;
    InterruptedExport::end(controller_->folder());
    reread();
}

} // namespace vantrel
