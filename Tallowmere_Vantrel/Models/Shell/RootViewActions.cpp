/*
 * Acts on an AppModel for the root view. The model is held weakly and set through the appModel
 * property. Setting it rewires three signal connections: deleteTitle follows the pending delete
 * and the episode list, and a selection change may clear a finished link import. Delete
 * confirmation runs through the model's confirmDelete. Imports run through newEpisode with a
 * callback. Episode screens get their controller from controllerFor.
 */
#include "Shell/RootViewActions.h"

#include "App/AppModel.h"
#include "LinkImport/LinkImporter.h"
#include "Pipeline/EpisodeController.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantrel {

RootViewActions::RootViewActions(QObject* parent) : QObject(parent) {}

QObject* RootViewActions::appModel() const { return app_.data(); }

void RootViewActions::setAppModel(QObject* model) {
    auto* app = qobject_cast<AppModel*>(model);
    // An object that is not an AppModel casts to null and clears the model; setting the current
    // one again changes nothing and emits nothing.
    if (app == app_) return;
    // The old model's connections go first, so a previous model no longer drives this object's
    // signals.
    for (const auto& connection : std::as_const(connections_)) disconnect(connection);
    connections_.clear();
    app_ = app;
    if (app_) {
        // The title depends both on which folder awaits deletion and on the episode list that
        // names it.
        connections_ << connect(app_, &AppModel::confirmDeleteChanged, this, &RootViewActions::deleteTitleChanged);
        connections_ << connect(app_, &AppModel::episodesChanged, this, &RootViewActions::deleteTitleChanged);
        connections_ << connect(app_, &AppModel::selectionChanged, this, &RootViewActions::selectionChanged);
    }
    emit appModelChanged();
    // Emitted on every change, clearing included, because the title falls back to "this episode"
    // without a model.
    emit deleteTitleChanged();
}

QString RootViewActions::deleteTitle() const {
    QString title = QStringLiteral("this episode");
    // A linear search by folder URL; when nothing matches, the title stays "this episode".
    if (app_ && app_->confirmDelete())
        for (const EpisodeSummary& episode : app_->episodes())
            if (episode.url == *app_->confirmDelete()) {
                title = episode.title;
                break;
            }
    return QStringLiteral("Delete “") + title + QStringLiteral("”?");
}

QStringList RootViewActions::videoNameFilters() {
    return {QStringLiteral("Videos (*.mp4 *.m4v *.mov *.qt *.mkv *.webm *.avi *.mpg *.mpeg *.ts *.mts *.m2ts *.wmv "
                           "*.flv *.3gp *.MP4 *.M4V *.MOV *.MKV *.WEBM *.AVI)")};
}

QUrl RootViewActions::videosFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    // Falls back to the home folder when no videos location is known or it is not a directory.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    return QUrl::fromLocalFile(folder);
}

void RootViewActions::importFile(const QUrl& file) {
    // A non-local URL or a missing model returns without emitting importFinished.
    if (!app_ || !file.isLocalFile()) return;
    const QString video = file.toLocalFile();
    // Both pointers are weak, so a callback that arrives after either object is gone skips the
    // parts that need it.
    QPointer<RootViewActions> self(this);
    QPointer<AppModel> app(app_);
    app_->newEpisode(video, std::nullopt, true, std::nullopt,
                     [self, app, video](EpisodeController* episode, const QString& error) {
                         // A silent failure would leave the user waiting for an
                         // episode that never comes: say what went wrong.
                         if (!episode && app)
                             app->setEpisodeProblem(QStringLiteral("Couldn't import “") +
                                                    QFileInfo(video).fileName() + QStringLiteral("”: ") + error);
                         // Emitted on failure as well, with an empty folder, so the view always
                         // hears that the import ended.
                         if (self) emit self->importFinished(episode ? episode->folder() : QString());
                     });
}

void RootViewActions::moveToTrash() {
    if (!app_) return;
    const std::optional<QString> folder = app_->confirmDelete();
    // The pending folder is read and cleared before deletion, so the dialog closes even when
    // nothing was pending.
    app_->setConfirmDelete(std::nullopt);
    if (folder) app_->deleteEpisode(*folder);
}

void RootViewActions::keepEpisode() {
    if (app_) app_->setConfirmDelete(std::nullopt);
}

void RootViewActions::refreshAgents() {
    if (app_) app_->refreshAgents();
}

QObject* RootViewActions::controllerFor(const QString& folder) {
    if (!app_ || folder.isEmpty()) return nullptr;
    EpisodeController* episode = app_->controller(folder);
    // A shown episode is brought forward (transcribed first when it has no transcript).
    if (!app_->isSnapshot()) episode->startPipeline();
    return episode;
}

void RootViewActions::selectionChanged() {
    // Opening the episode a finished link import made means the user has seen it.
    const auto& selection = app_->selection();
    if (!selection || selection->kind != SidebarItem::Kind::episode) return;
    LinkImporter* links = app_->links();
    // Only the finished import whose URL is the selected episode's folder is cleared; selecting
    // any other item leaves it.
    if (links->finished() && links->finished()->url == selection->episodeFolder) links->setFinished(std::nullopt);
}

} // namespace vantrel
