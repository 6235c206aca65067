/*
 * Exposes AppModel state to the sidebar QML, re-emitting the app's selection, episode and update
 * signals and recomputing the recent rows and agent chip through SidebarRules. Two connection
 * lists are kept: one to the app model, swapped whole by setAppModel, and one per open
 * EpisodeController, rebuilt by followControllers, so a controller's change also refreshes the
 * recent rows.
 */
#include "Shell/SidebarModel.h"

#include "App/AppModel.h"
#include "Pipeline/EpisodeController.h"
#include "Shell/Updates.h"

namespace vantrel {

SidebarModel::SidebarModel(QObject* parent) : QObject(parent), recent_(new RecentEpisodesModel(this)) {
    // With no model yet, this gives the chip for claude with no sign-in answer, so it reads
    // "Checking" until QML binds appModel.
    refreshAgent();
}

QObject* SidebarModel::appModel() const { return app_.data(); }

void SidebarModel::setAppModel(QObject* model) {
    // An object that is not an AppModel casts to null and acts like clearing the model.
    auto* app = qobject_cast<AppModel*>(model);
    if (app == app_) return;
    // Old connections go first, so the previous model's signals can't reach this sidebar after the
    // switch.
    for (const auto& connection : std::as_const(appConnections_)) disconnect(connection);
    appConnections_.clear();
    app_ = app;
    if (app_) {
        appConnections_ << connect(app_, &AppModel::selectionChanged, this, [this] {
            emit selectionChanged();
            refreshRecent();
        });
        appConnections_ << connect(app_, &AppModel::episodesChanged, this, [this] {
            emit episodesChanged();
            refreshRecent();
        });
        appConnections_ << connect(app_, &AppModel::controllersChanged, this, &SidebarModel::followControllers);
        appConnections_ << connect(app_, &AppModel::agentChanged, this, &SidebarModel::refreshAgent);
        appConnections_ << connect(app_, &AppModel::agentStateChanged, this, &SidebarModel::refreshAgent);
        appConnections_ << connect(app_->updates(), &Updates::checked, this, &SidebarModel::updateChanged);
    }
    // Runs on every switch, including to null, so controller links, recent rows and chip match the
    // new model before every property is announced as changed.
    followControllers();
    refreshAgent();
    emit appModelChanged();
    emit selectionChanged();
    emit episodesChanged();
    emit updateChanged();
}

QString SidebarModel::updateVersion() const { return app_ ? app_->updates()->latestVersion() : QString(); }

QString SidebarModel::updatePage() const { return app_ ? app_->updates()->downloadPage() : QString(); }

QString SidebarModel::highlightedNav() const {
    const QString kind = app_ ? app_->selectionKind() : QStringLiteral("library");
    // A selected episode highlights no navigation row; with no model the library row is
    // highlighted.
    return kind == QLatin1String("episode") ? QString() : kind;
}

QString SidebarModel::episodesMeta() const {
    return app_ ? SidebarRules::episodesMeta(app_->episodes().size()).value_or(QString()) : QString();
}

void SidebarModel::choose(const QString& kind) {
    // Episodes are opened through openEpisode with a folder, so the bare "episode" kind is ignored
    // here.
    if (app_ && kind != QLatin1String("episode")) app_->select(kind);
}

void SidebarModel::openEpisode(const QString& folder) {
    if (app_ && !folder.isEmpty()) app_->setSelection(SidebarItem::episode(folder));
}

void SidebarModel::followControllers() {
    for (const auto& connection : std::as_const(controllerConnections_)) disconnect(connection);
    controllerConnections_.clear();
    if (app_)
        for (EpisodeController* controller : app_->controllers())
            controllerConnections_ << connect(controller, &EpisodeController::changed, this,
                                              &SidebarModel::refreshRecent);
    refreshRecent();
}

void SidebarModel::refreshRecent() {
    if (!app_) return recent_->setRows({});
    recent_->setRows(SidebarRules::recentRows(app_->episodes(), app_->controllers(), app_->selection()));
}

void SidebarModel::refreshAgent() {
    const auto look = app_ ? SidebarRules::agentChip(app_->agent(), app_->agentState())
                           : SidebarRules::agentChip(AgentKind::claude, {});
    // agentChanged fires only when the look actually differs, so repeated state signals with the
    // same answer cause no QML update.
    if (look == agentLook_) return;
    agentLook_ = look;
    emit agentChanged();
}

} // namespace vantrel
