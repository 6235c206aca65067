/*
 * Runs one export per episode controller and keeps its outcome for the episode's header. `of` and
 * `existing` find the run by its object name among the controller's direct children. `start`
 * snapshots the document stamps and leaves an interrupted-export note. It then either writes at
 * once, or first asks the controller to render the plan's clips and writes when that succeeds.
 * `writeFolder` runs the exporter on a worker thread, and a future watcher brings the outcome back
 * to this object's thread. `end` records the outcome, removes the note, emits `changed` and
 * `finished`, and posts a done notification when no sheet is watching.
 */
#include "Episode/ExportRun.h"

#include "Episode/ExportSheetTexts.h"
#include "Episode/InterruptedExport.h"
#include "Episode/RevealItem.h"
#include "Pipeline/EpisodeController.h"
#include "Shell/DoneNotifications.h"

#include <QDir>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

#include <exception>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace vantrel {
namespace {

// The exporter's list of files, its folder and what it had to leave out.
struct ExportWritten {
    std::vector<std::filesystem::path> files;
    Exporter::Report report;
};
// What the exporter wrote, or its error's message.
using ExportRunOutcome = std::variant<ExportWritten, QString>;

} // namespace

// `reveal_` starts as the real file manager reveal, and `setReveal` replaces it.
ExportRun::ExportRun(EpisodeController* controller)
    : QObject(controller), controller_(controller), reveal_(revealInFileManager) {
    // `existing` looks the run up by this exact name; if the name changed, `of` would build a
    // second run for the same controller.
    setObjectName(QStringLiteral("exportRun"));
    // The watcher tells every document it read again through the controller.
    connect(controller_, &EpisodeController::changed, this, &ExportRun::forgetOutcomeIfStale);
}

ExportRun::Stamps ExportRun::documentStamps() const {
    const ProjectFolder& project = controller_->project();
    return {stampOf(project.clipsFile()), stampOf(project.copyFile()), stampOf(project.styleFile()),
            stampOf(project.transcriptFile())};
}

void ExportRun::forgetOutcomeIfStale() {
    // While a run is going, the outcome is left alone. Afterwards it goes stale only when a stamp
    // differs from the snapshot the exporter read, so a controller change that touches none of the
    // four documents keeps the status line.
    if (exporting_ || !outcomeCurrent_ || documentStamps() == readFrom_) return;
    outcomeCurrent_ = false;
    emit changed();
}

ExportRun* ExportRun::existing(const EpisodeController* controller) {
    return controller ? controller->findChild<ExportRun*>(QStringLiteral("exportRun"), Qt::FindDirectChildrenOnly)
                      : nullptr;
}

ExportRun* ExportRun::of(EpisodeController* controller) {
    if (!controller) return nullptr;
    if (ExportRun* run = existing(controller)) return run;
    return new ExportRun(controller);
}

bool ExportRun::resultGood() const { return ExportTexts::isGood(result_); }

QString ExportRun::statusLine() const {
    // While rendering, the line shows the render progress; during the write itself `renderStatus_`
    // is empty, so the generic exporting text shows.
    if (exporting_) return renderStatus_.isEmpty() ? ExportTexts::exportingText : renderStatus_;
    if (!outcomeCurrent_) return {};
    QString line = result_;
    // A good result is reworded with its folder, e.g. "Exported 3 files to ~/Desktop/Talk.", which
    // still passes `isGood`.
    if (resultGood() && !writtenFolder_.isEmpty())
        line = ExportTexts::exportedToText(writtenFiles_, ExportTexts::folderLabel(writtenFolder_, QDir::homePath()));
    if (!leftOut_.isEmpty()) line += QLatin1Char(' ') + leftOut_;
    return line;
}

bool ExportRun::start(const QString& folder, const Exporter::Options& options, bool renderFirst) {
    if (exporting_) return false;
    exporting_ = true;
    // This first snapshot is replaced in `writeFolder`, so edits made while clips render count as
    // read, not as stale.
    readFrom_ = documentStamps();
    // Taken away when the run ends; one left behind tells the next start.
    InterruptedExport::begin(controller_->folder(), {folder, options, renderFirst});
    emit changed();

    if (!renderFirst) {
        writeFolder(folder, options);
        return true;
    }
    // Every clip of the plan: the controller renders those without a current render.
    QStringList ids;
    for (const Clip& clip : controller_->plan().clips) ids << QString::fromStdString(clip.id);
    // The callbacks can fire after this run is destroyed along with its controller; the guarded
    // pointer turns them into no-ops then.
    QPointer<ExportRun> self(this);
    controller_->renderMissing(
        ids,
        [self](int done, int total) {
            if (!self) return;
            self->renderStatus_ = ExportTexts::renderLine(done, total);
            emit self->changed();
        },
        // The folder and options as they are when Export was pressed: the sheet may be gone by now.
        [self, folder, options](bool ok) {
            if (!self) return;
            if (!ok) {
                self->end(ExportTexts::renderFailedText);
                return;
            }
            self->writeFolder(folder, options);
        });
    return true;
}

void ExportRun::writeFolder(const QString& folder, const Exporter::Options& options) {
    renderStatus_.clear();
    readFrom_ = documentStamps(); // what the exporter is about to read
    emit changed();
    // The worker lambda captures this copy of the project, so it never calls into the controller
    // from the worker thread.
    const ProjectFolder project = controller_->project();
    const std::filesystem::path destination = folder.toStdString();

    auto* watcher = new QFutureWatcher<ExportRunOutcome>(this);
    connect(watcher, &QFutureWatcher<ExportRunOutcome>::finished, this, [this, watcher] {
        // `result()` is only read inside `finished`, when the future holds exactly one value.
        const ExportRunOutcome outcome = watcher->result();
        // The watcher is deleted later because it is still emitting the signal this lambda
        // handles.
        watcher->deleteLater();
        if (const auto* why = std::get_if<QString>(&outcome)) {
            end(ExportTexts::stoppedText(*why));
            return;
        }
        const ExportWritten& written = std::get<ExportWritten>(outcome);
        // The files spread over the export folder and its Clips, Captions and Copy: name the export folder.
        const QString where = written.files.empty() ? QString() : QString::fromStdString(written.report.folder.string());
        QStringList leftOut;
        // Each left-out sentence becomes one part of a single space-joined line appended to the
        // status.
        for (const std::string& sentence : written.report.leftOut) leftOut << QString::fromStdString(sentence);
        end(ExportTexts::exportedText(written.files.size()), where, written.files.size(), leftOut.join(QLatin1Char(' ')));
        // Only a run that wrote at least one file reveals its folder.
        if (!where.isEmpty() && reveal_) reveal_(where);
    });
    // Any `std::exception` from the exporter becomes the error alternative here, so it never
    // escapes the worker thread; `end` shows it as "The export stopped: …".
    watcher->setFuture(QtConcurrent::run([project, destination, options]() -> ExportRunOutcome {
        try {
            ExportWritten written;
            written.files = Exporter::exportEpisode(project, destination, options, &written.report);
            return written;
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
    }));
}

void ExportRun::end(const QString& result, const QString& writtenFolder, std::size_t writtenFiles,
                    const QString& leftOut) {
    // State is reset before the signals go out, so handlers of `changed` and `finished` see
    // `exporting()` false and the new result.
    exporting_ = false;
    InterruptedExport::end(controller_->folder());
    renderStatus_.clear();
    result_ = result;
    leftOut_ = leftOut;
    writtenFolder_ = writtenFolder;
    writtenFiles_ = writtenFiles;
    outcomeCurrent_ = true;
    emit changed();
    emit finished();
    // Zero watchers means no sheet is showing the run. The notice then carries the same
    // `statusLine` the header shows.
    if (watchers_ == 0) DoneNotifications::notifyExportFinished(resultGood(), statusLine());
}

void ExportRun::showWrittenFolder() const {
    if (!writtenFolder_.isEmpty() && reveal_) reveal_(writtenFolder_);
}

} // namespace vantrel
