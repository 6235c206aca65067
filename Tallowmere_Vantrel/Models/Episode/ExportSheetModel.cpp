#include "Episode/ExportSheetModel.h"

#include "Episode/ExportSheetTexts.h"
#include "Pipeline/EpisodeController.h"
#include "Episode/RevealItem.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QStandardPaths>
#include <QVariantMap>
#include <QtConcurrent>

#include <exception>
#include <filesystem>
#include <variant>
#include <vector>

namespace vantrel {
namespace {

using Written = std::vector<std::filesystem::path>;
// The exporter's list of files, or its error's message.
using ExportOutcome = std::variant<Written, QString>;

} // namespace

ExportSheetModel::ExportSheetModel(QObject* parent)
    : QObject(parent), folder_(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)),
      reveal_(revealInFileManager) {}

QObject* ExportSheetModel::controllerObject() const { return controller_; }

EpisodeController* ExportSheetModel::controller() const { return controller_; }

void ExportSheetModel::setController(QObject* object) {
    auto* controller = qobject_cast<EpisodeController*>(object);
    if (controller == controller_) return;
    disconnect(changedConnection_);
    controller_ = controller;
    if (controller_)
        changedConnection_ = connect(controller_, &EpisodeController::changed, this, &ExportSheetModel::rowsChanged);
    emit controllerChanged();
    emit rowsChanged();
}

void ExportSheetModel::setFolder(const QString& folder) {
    if (folder.isEmpty() || folder == folder_) return;
    folder_ = folder;
    emit folderChanged();
}

void ExportSheetModel::setFolderUrl(const QUrl& folder) {
    if (folder.isLocalFile()) setFolder(folder.toLocalFile());
}

QString ExportSheetModel::folderLabel() const { return ExportTexts::folderLabel(folder_, QDir::homePath()); }

void ExportSheetModel::setOption(const QString& name, bool on) {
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
    return ExportTexts::estimatedBytes(
        controller_->plan().clips,
        [this](const std::string& id) { return controller_->isRendered(QString::fromStdString(id)); },
        controller_->manifest());
}

QVariantList ExportSheetModel::rows() const {
    const int clipCount = controller_ ? int(controller_->plan().clips.size()) : 0;
    const bool copyWritten = controller_ && controller_->copy().has_value();
    const bool on[] = {options_.clips, options_.captions, options_.copy, options_.fcpxml, options_.premiere};
    QVariantList result;
    const auto rows = ExportTexts::rows(clipCount, unrenderedCount(), estimatedBytes(), copyWritten);
    for (std::size_t i = 0; i < rows.size(); ++i)
        result.push_back(QVariantMap{{"option", rows[i].option},
                                     {"title", rows[i].title},
                                     {"detail", rows[i].detail},
                                     {"count", rows[i].count},
                                     {"on", on[i]}});
    return result;
}

bool ExportSheetModel::resultGood() const { return ExportTexts::isGood(result_); }

void ExportSheetModel::exportNow() {
    if (exporting_ || !controller_) return;
    exporting_ = true;
    emit runChanged();

    if ((options_.clips || options_.captions) && unrenderedCount() > 0) {
        // Every clip of the plan: the controller renders those without a current render.
        QStringList ids;
        for (const Clip& clip : controller_->plan().clips) ids << QString::fromStdString(clip.id);
        QPointer<ExportSheetModel> self(this);
        controller_->renderMissing(
            ids,
            [self](int done, int total) {
                if (!self) return;
                self->renderStatus_ = ExportTexts::renderLine(done, total);
                emit self->runChanged();
            },
            [self](bool ok) {
                if (!self) return;
                if (!ok) {
                    self->endRun(ExportTexts::renderFailedText);
                    return;
                }
                self->writeFolder();
            });
        return;
    }
    writeFolder();
}

void ExportSheetModel::writeFolder() {
    renderStatus_.clear();
    emit runChanged();
    if (!controller_) {
        endRun(ExportTexts::stoppedText(QStringLiteral("The episode was closed.")));
        return;
    }
    const ProjectFolder project = controller_->project();
    const std::filesystem::path destination = folder_.toStdString();
    const Exporter::Options options = options_;

    auto* watcher = new QFutureWatcher<ExportOutcome>(this);
    connect(watcher, &QFutureWatcher<ExportOutcome>::finished, this, [this, watcher] {
        const ExportOutcome outcome = watcher->result();
        watcher->deleteLater();
        if (const auto* why = std::get_if<QString>(&outcome)) {
            endRun(ExportTexts::stoppedText(*why));
            return;
        }
        const Written& written = std::get<Written>(outcome);
        endRun(ExportTexts::exportedText(written.size()));
        if (!written.empty() && reveal_)
            reveal_(QString::fromStdString(written.front().parent_path().string()));
    });
    watcher->setFuture(QtConcurrent::run([project, destination, options]() -> ExportOutcome {
        try {
            return Exporter::exportEpisode(project, destination, options);
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
    }));
}

void ExportSheetModel::endRun(const QString& result) {
    exporting_ = false;
    renderStatus_.clear();
    result_ = result;
    emit runChanged();
    emit rowsChanged();
    emit finished();
}

} // namespace vantrel
