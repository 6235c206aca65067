// The operations of the app model that make, open and remove episodes.

#include "App/AppModel.h"

#include "App/ImportStaging.h"
#include "Library/EpisodeTitles.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectImporter.h"
#include "Project/ProjectInfo.h"
#include "LinkImport/LinkImporter.h"
#include "Pipeline/EpisodeController.h"
#include "Presets/PresetStore.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace vantrel {
namespace {

// Copies a file or a whole folder from an earlier episode; a failure is left alone.
void copyIfPresent(const QString& fromFolder, const QString& toFolder, const QString& name) {
    namespace fs = std::filesystem;
    // Both paths are built from the same `name`, so a file lands at the same relative place in the
    // new episode as in the earlier one.
    const fs::path from = QDir(fromFolder).filePath(name).toStdString();
    const fs::path to = QDir(toFolder).filePath(name).toStdString();
    std::error_code error;
    // With an error code, `exists` returns false on a lookup failure as well, so an unreadable
    // source is skipped the same way as a missing one.
    if (!fs::exists(from, error)) return;
    // `recursive` lets `name` be a whole folder such as the thumbnail one, and
    // `overwrite_existing` replaces files the import already wrote there; the error code keeps
    // `copy` from throwing.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
}

// Exceptions with an empty `what()` still give the user a readable message instead of a blank one.
QString messageOf(const std::exception& error) {
    const QString text = QString::fromUtf8(error.what());
    return text.isEmpty() ? QStringLiteral("The video couldn't be imported.") : text;
}

} // namespace

// The returned function runs on the import worker thread and hands back the path of the finished
// episode folder in the library, or throws.
EpisodeImporter projectImporter() {
    return [](const ImportRequest& request) {
        // Made in a staging folder, moved into the library once complete.
        const QString staging = ImportStaging::make(request.root);
        try {
            const ProjectFolder made = ProjectImporter::create(request.video.toStdString(), staging.toStdString(),
                                                               request.title.toStdString(), request.preset,
                                                               request.agent.toStdString(), true);
            // `moveIntoPlace` renames the made project into `request.root` under a free name, so
            // an existing episode folder is never overwritten.
            const QString placed =
                ImportStaging::moveIntoPlace(QString::fromStdString(made.url().string()), request.root);
            // Removes whatever is still at the staging path after the move.
            QDir(staging).removeRecursively();
            return placed;
        } catch (...) {
            // On any failure the staging folder is removed before the exception goes on, so the
            // caller's error report and the cleanup both happen.
            QDir(staging).removeRecursively();
            throw;
        }
    };
}

void AppModel::newEpisode(const QString& video, const std::optional<QString>& title, bool select,
                          const std::optional<QString>& copySource, EpisodeDone done) {
    // When the stored default ID no longer names a preset, the built-in bold preset is used
    // instead.
    const Preset preset = presets_->preset(presets_->defaultPresetID()).value_or(Preset::bold());
    const QString presetID = QString::fromStdString(preset.id);

    // The next number is one past the largest listed, with unnumbered episodes skipped: numbers 3,
    // none and 7 give 8, and an empty list gives 1.
    int largest = 0;
    for (const EpisodeSummary& row : episodes_)
        if (row.number) largest = std::max(largest, *row.number);
    const int nextNumber = largest + 1;
    // The newest episode as listed before this import.
    const std::optional<QString> newestShow = episodes_.empty() ? std::nullopt : episodes_.front().show;

    // `completeBaseName` drops only the last suffix, so "Talk.part1.mp4" gives the titles code
    // "Talk.part1" to work from.
    const QString chosenTitle = title ? *title : EpisodeTitles::fromFileName(QFileInfo(video).completeBaseName());
    const ImportRequest request{video, episodesRoot_, chosenTitle, preset, rawValue(agent_)};

    // Checked before the running count goes up, so an unavailable importer reports at once without
    // touching `importsRunning_`.
    if (!importer_) {
        if (done) done(nullptr, QStringLiteral("Importing videos isn't available in this build."));
        return;
    }

    // Probing and copying a long video takes a while: off the main thread.
    struct Outcome {
        QString folder;
        QString error;
    };
    // The worker writes the outcome and the finished handler reads it; the shared pointer keeps it
    // alive until both are done.
    auto outcome = std::make_shared<Outcome>();
    // Raised before the thread starts and lowered at the top of the finished handler, on success
    // and failure alike.
    setImportsRunning(importsRunning_ + 1);
    // The worker gets its own copies of the importer and the request, so it uses no model member
    // while it runs.
    QThread* worker = QThread::create([importer = importer_, request, outcome] {
        try {
            outcome->folder = importer(request);
        } catch (const std::exception& error) {
            // Only `std::exception` is caught here; its message is what `done` receives later.
            outcome->error = messageOf(error);
        }
    });
    // The thread object deletes itself once finished, so nothing else has to keep or free it.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // With `this` as the context object, the handler runs on the model's thread and is dropped if
    // the model is destroyed first.
    connect(worker, &QThread::finished, this,
            [this, outcome, presetID, nextNumber, newestShow, select, copySource, done] {
                setImportsRunning(importsRunning_ - 1);
                // An empty folder path counts as a failure even without an error message.
                if (!outcome->error.isEmpty() || outcome->folder.isEmpty()) {
                    if (done) done(nullptr, outcome->error.isEmpty() ? QStringLiteral("The video couldn't be imported.")
                                                                    : outcome->error);
                    return;
                }
                finishNewEpisode(outcome->folder, presetID, nextNumber, newestShow, select, copySource, done);
            });
    worker->start();
}

// Runs on the model's thread after a successful import: it writes the episode's info, then
// registers and starts the episode.
void AppModel::finishNewEpisode(const QString& newFolder, const QString& presetID, int nextNumber,
                                const std::optional<QString>& newestShow, bool select,
                                const std::optional<QString>& copySource, const EpisodeDone& done) {
    // Any failure while loading, copying info or saving ends here with a null episode, before the
    // preset count, the marker or the controller.
    try {
        const ProjectFolder folder(newFolder.toStdString());
        ProjectInfo info = folder.loadInfo();
        info.episodeNumber = nextNumber;
        if (newestShow) info.show = newestShow->toStdString();

        // An earlier episode's number and show, when set, override the values picked in
        // `newEpisode`, so a new episode from the same video keeps them.
        if (copySource) {
            std::optional<ProjectInfo> earlier;
            try {
                earlier = ProjectFolder(copySource->toStdString()).loadInfo();
            } catch (const std::exception&) {
                // An unreadable earlier project: the episode is made without copying.
            }
            if (earlier) {
                if (earlier->episodeNumber) info.episodeNumber = earlier->episodeNumber;
                if (earlier->show) info.show = earlier->show;
                info.source.originalName = earlier->source.originalName;
                // Transcript, analysis and thumbnail are copied so the new episode need not redo
                // that work.
                for (const char* name : {"transcript.json", "transcript.txt", "analysis.json", "thumbnail"})
                    copyIfPresent(*copySource, newFolder, QString::fromLatin1(name));
                // For these two steps the new info ends up matching the earlier one: the state is
                // copied when present and removed when absent.
                for (const Step step : {Step::transcribe, Step::analyse}) {
                    const std::string key(enumText(step));
                    if (const auto state = earlier->state(step))
                        info.steps[key] = *state;
                    else
                        info.steps.erase(key);
                }
            }
        }
        folder.save(info);
    } catch (const std::exception& error) {
        if (done) done(nullptr, messageOf(error));
        return;
    }

    // Counted only once the info has been saved.
    presets_->noteEpisodeStarted(presetID);
    // An empty marker file; a failure to create it is ignored.
    QFile marker(QDir(newFolder).filePath(QStringLiteral(".awaiting-setup")));
    if (marker.open(QIODevice::WriteOnly)) marker.close();

    // The list is reloaded first so it includes the new folder before it is selected.
    reloadEpisodes();
    EpisodeController* episode = controller(newFolder);
    if (select) setSelection(SidebarItem::episode(newFolder));
    // The pipeline starts whether or not the episode was selected.
    episode->startPipeline();
    if (done) done(episode, {});
}

// Starts a new episode from the video of an existing one, copying its earlier work by passing
// `folder` as the copy source.
void AppModel::newEpisodeFromSameVideo(const QString& folder, EpisodeDone done) {
    // `fail` can run after `newEpisode` returns, so it checks that the model still exists before
    // showing the problem.
    QPointer<AppModel> self(this);
    auto fail = [self, done](const QString& message) {
        if (self)
            self->setEpisodeProblem(QStringLiteral("Couldn't start a new episode from this video: ") + message);
        if (done) done(nullptr, message);
    };

    QString video;
    QString title;
    try {
        // The source must be a file inside the folder: a path out of it would
        // copy some other file into a new episode.
        const ProjectFolder earlier(folder.toStdString());
        const ProjectInfo info = earlier.loadInfo();
        video = QString::fromStdString(earlier.sourceFile(info).string());
        title = uniqueTitle(QString::fromStdString(info.title));
    } catch (const std::exception& error) {
        // `fail` returns void, so this returns after it runs.
        return fail(messageOf(error));
    }

    newEpisode(video, title, true, folder,
               [fail, done](EpisodeController* episode, const QString& error) {
                   // Wraps `done` so an import failure also appears as an episode problem.
                   if (!episode) return fail(error);
                   if (done) done(episode, {});
               });
}

// Collects every listed title and lets `EpisodeTitles::unique` choose a title that avoids them.
QString AppModel::uniqueTitle(const QString& title) const {
    QStringList taken;
    for (const EpisodeSummary& row : episodes_) taken << row.title;
    return EpisodeTitles::unique(title, taken);
}

// One controller per folder, cached in `controllers_`; `controllersChanged` is emitted only when a
// new one is made.
EpisodeController* AppModel::controller(const QString& folder) {
    if (auto* existing = controllers_.value(folder)) return existing;
    auto* made = new EpisodeController(folder, this, this);
    controllers_.insert(folder, made);
    emit controllersChanged();
    return made;
}

void AppModel::deleteEpisode(const QString& folder) {
    // Any work of an open episode is cancelled before its folder is moved.
    if (auto* open = controllers_.value(folder)) open->cancelAll();
    // Without the user's data folder the trash cannot be set up, and Qt then
    // moves the folder below the working directory instead of refusing.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The checks short-circuit: no trash move is tried without a data location that exists or can
    // be made.
    const bool trashed = !data.isEmpty() && QDir().mkpath(data) && QFile::moveToTrash(folder);
    // Forgotten whatever the outcome; the reload lists the folder again if it is still on disk.
    forget(folder);
    // A drive without a trash (external or network) refuses: the folder stays
    // listed, and the user is told rather than left wondering.
    if (!trashed && QFileInfo::exists(folder)) {
        // The folder name is the fallback title, replaced by the listed title of the row with that
        // folder.
        QString title = QFileInfo(folder).fileName();
        for (const EpisodeSummary& row : episodes_)
            if (row.url == folder) title = row.title;
        setEpisodeProblem(QStringLiteral("“") + title +
                          QStringLiteral("” couldn't be moved to the Trash. Its drive has no Trash, which is usual "
                                         "for external and network drives. The episode is still in Episodes; delete "
                                         "its folder in your file manager if you want it gone."));
    }
}

// Drops the cached controller, moves the selection back to the library if it was this episode, and
// reloads the list.
void AppModel::forget(const QString& folder) {
    if (auto* gone = controllers_.take(folder)) {
        // `deleteLater` lets any call already running on the controller finish first.
        gone->deleteLater();
        emit controllersChanged();
    }
    if (selection_ && *selection_ == SidebarItem::episode(folder)) setSelection(SidebarItem::library());
    reloadEpisodes();
}

void AppModel::importFromLink() {
    setSelection(SidebarItem::library());
    using Phase = LinkImporter::Phase;
    const Phase phase = links_->phase();
    const bool idle = phase == Phase::idle || phase == Phase::ready || phase == Phase::failed;
    // The link is filled in only when the field is empty, the importer isn't busy, and this is a
    // GUI application whose clipboard can be read.
    if (links_->link().isEmpty() && idle && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QString text = QGuiApplication::clipboard()->text().trimmed();
        // The lower-case "http" check also covers "https", and `linkURL` must accept the text as a
        // link too.
        if (text.toLower().startsWith(QLatin1String("http")) && LinkImporter::linkURL(text)) links_->setLink(text);
    }
    links_->requestFocus();
}

void AppModel::linkImportFinished(const QString& video, const QString& title, std::function<void(const QString&)> done) {
    // The new episode is opened only when nothing or the library is selected; otherwise the user
    // is elsewhere and gets a notice instead.
    const bool open = !selection_ || selection_->kind == SidebarItem::Kind::library;
    QPointer<AppModel> self(this);
    newEpisode(video, title, open, std::nullopt,
               [self, open, title, done](EpisodeController* episode, const QString& error) {
                   if (self && episode && !open) {
                       self->links_->setFinished(LinkImporter::Finished{title, episode->folder()});
                       if (self->linkReadyNotice_) self->linkReadyNotice_(title);
                   }
                   // `done` gets an empty string on success, else the error or "unknown error"
                   // when that is empty.
                   if (done) done(episode ? QString() : (error.isEmpty() ? QStringLiteral("unknown error") : error));
               });
}

} // namespace vantrel
