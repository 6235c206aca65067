/*
 * Backs one episode's export sheet: the destination, the five option flags, the option rows and
 * the episode's shared export run. `setController` reconnects the controller's and poster cache's
 * change signals to `rowsChanged`, then attaches to the controller's run through `followRun`.
 * `followRun` keeps the run's watcher count balanced, so a run that ends after every sheet closed
 * still posts its notice. `seesRun_` limits result, left-out and exported to a run this sheet
 * started or found going, so a new sheet never shows an old outcome.
 */
#include "Episode/ExportSheetModel.h"

#include "Episode/ExportSheetTexts.h"
#include "Pipeline/EpisodeController.h"
#include "Playback/PosterCache.h"

#include <QDir>
#include <QStandardPaths>
#include <QVariantMap>

namespace vantrel {

ExportSheetModel::ExportSheetModel(QObject* parent)
    : QObject(parent), folder_(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)) {}

// Detaching here unwatches the run; otherwise its count would never drop back to zero, and a run
// ending after the sheet closed would post no notice.
ExportSheetModel::~ExportSheetModel() { followRun(nullptr); }

QObject* ExportSheetModel::controllerObject() const { return controller_; }

EpisodeController* ExportSheetModel::controller() const { return controller_; }

void ExportSheetModel::setController(QObject* object) {
    auto* controller = qobject_cast<EpisodeController*>(object);
    if (controller == controller_) return;
    // The old controller's connections are dropped first, so a stale controller can't keep
    // refreshing the rows.
    disconnect(changedConnection_);
    disconnect(postersConnection_);
    controller_ = controller;
    if (controller_) {
        changedConnection_ = connect(controller_, &EpisodeController::changed, this, &ExportSheetModel::rowsChanged);
        // The size estimate reads the posters' lengths: a poster drawn after
        // an edit brings the estimate up to date.
        if (PosterCache* posters = controller_->posterCache())
            postersConnection_ = connect(posters, &PosterCache::postersChanged, this, &ExportSheetModel::rowsChanged);
    }
    // A null controller gives a null run here, which detaches from any previous run.
    followRun(ExportRun::of(controller_));
    emit controllerChanged();
    emit rowsChanged();
}

void ExportSheetModel::followRun(ExportRun* run) {
    if (run == run_) return;
    if (run_) {
        disconnect(run_, nullptr, this, nullptr);
        run_->unwatch();
    }
    run_ = run;
    // A run that has already finished is attached with `seesRun_` false, which hides its outcome
    // on this sheet.
    seesRun_ = run_ && run_->exporting();
    if (run_) {
        run_->watch();
        connect(run_, &ExportRun::changed, this, &ExportSheetModel::runChanged);
        connect(run_, &ExportRun::finished, this, [this] {
            // Finishes of runs this sheet never saw are ignored. A seen finish also refreshes the
            // rows, since rendering changes the unrendered count and the size estimate.
            if (!seesRun_) return;
            emit rowsChanged();
            emit finished();
        });
    }
    emit runChanged();
}

bool ExportSheetModel::exporting() const { return run_ && run_->exporting(); }
QString ExportSheetModel::result() const { return seesRun_ && run_ ? run_->result() : QString(); }
bool ExportSheetModel::resultGood() const { return ExportTexts::isGood(result()); }
QString ExportSheetModel::leftOut() const { return seesRun_ && run_ ? run_->leftOut() : QString(); }
QString ExportSheetModel::renderStatus() const { return run_ ? run_->renderStatus() : QString(); }
bool ExportSheetModel::exported() const {
    return seesRun_ && run_ && !run_->exporting() && run_->resultGood() && !run_->writtenFolder().isEmpty();
}

void ExportSheetModel::setReveal(Reveal reveal) {
    if (run_) run_->setReveal(std::move(reveal));
}

void ExportSheetModel::showExported() {
    if (exported()) run_->showWrittenFolder();
}

void ExportSheetModel::setFolder(const QString& folder) {
    // An empty folder is ignored, so the destination always stays a real path.
    if (folder.isEmpty() || folder == folder_) return;
    folder_ = folder;
    emit folderChanged();
}

void ExportSheetModel::setFolderUrl(const QUrl& folder) {
    // URLs that aren't local files are ignored, and the folder keeps its value.
    if (folder.isLocalFile()) setFolder(folder.toLocalFile());
}

QString ExportSheetModel::folderLabel() const { return ExportTexts::folderLabel(folder_, QDir::homePath()); }

void ExportSheetModel::setOption(const QString& name, bool on) {
    // Unknown names leave `flag` null and change nothing. Setting a flag to its current value
    // emits nothing.
    bool* flag = name == QLatin1String("clips")      ? &options_.clips
                 : name == QLatin1String("captions") ? &options_.captions
                 : name == QLatin1String("copy")     ? &options_.copy
                 : name == QLatin1String("fcpxml")   ? &options_.fcpxml
                 : name == QLatin1String("premiere") ? &options_.premiere
                                                     : nullptr;
    if (!flag || *flag == on) return;
    *flag = on;
    emit rowsChanged();
}

int ExportSheetModel::unrenderedCount() const {
    if (!controller_) return 0;
    return ExportTexts::unrenderedCount(controller_->plan().clips, [this](const std::string& id) {
        return controller_->isRendered(QString::fromStdString(id));
    });
}

qint64 ExportSheetModel::estimatedBytes() const {
    if (!controller_) return 0;
    // A clip's length after its cuts comes from its poster, when one is held.
    PosterCache* posters = controller_->posterCache();
    return ExportTexts::estimatedBytes(
        controller_->plan().clips,
        [this](const std::string& id) { return controller_->isRendered(QString::fromStdString(id)); },
        controller_->manifest(), [posters](const Clip& clip) -> std::optional<double> {
            if (!posters) return std::nullopt;
            const auto poster = posters->poster(clip);
            // Without a poster cache or a held poster, the estimate falls back to the clip's own
            // length.
            return poster ? std::optional(poster->duration) : std::nullopt;
        });
}

QVariantList ExportSheetModel::rows() const {
    const int clipCount = controller_ ? int(controller_->plan().clips.size()) : 0;
    const bool copyWritten = controller_ && controller_->copy().has_value();
    // The flags follow the row order of `ExportTexts::rows` (clips, captions, copy, fcpxml,
    // premiere), so row `i` gets flag `i`.
    const bool on[] = {options_.clips, options_.captions, options_.copy, options_.fcpxml, options_.premiere};
    QVariantList result;
    const QString copyProblem = controller_ ? controller_->copyProblemText() : QString();
    const auto rows = ExportTexts::rows(clipCount, unrenderedCount(), estimatedBytes(), copyWritten, copyProblem);
    for (std::size_t i = 0; i < rows.size(); ++i)
        result.push_back(QVariantMap{{"option", rows[i].option},
                                     {"title", rows[i].title},
                                     {"detail", rows[i].detail},
                                     {"count", rows[i].count},
                                     {"problem", rows[i].problem},
                                     {"on", on[i]}});
    return result;
}

void ExportSheetModel::exportNow() {
    if (!run_ || run_->exporting()) return;
    // Only clip and caption output need renders. With just copy or an edit file chosen, the run
    // writes at once even if clips are unrendered.
    const bool renderFirst = (options_.clips || options_.captions) && unrenderedCount() > 0;
    // Set before `start` so the `changed` and `finished` signals this start causes already count
    // as seen.
    seesRun_ = true;
    run_->start(folder_, options_, renderFirst);
}

} // namespace vantrel
