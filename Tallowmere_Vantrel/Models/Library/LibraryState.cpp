/*
 * Backs the library screen. It holds the search, sort, layout and drop state, mirrors the app
 * model's episodes into an EpisodeRows model, and forwards card actions to the app model. Every
 * change that can alter the cards ends in refresh: new episodes, a new or changed controller, a
 * new search or sort, and a reload. refresh recomputes the visible rows, overlays the live values
 * of open episodes, and pushes the rows to the list model only when something differs. Dropped
 * local files go to the import action or become a new episode; dropped links go to the link
 * importer.
 */
#include "Library/LibraryState.h"

#include "App/AppModel.h"
#include "Kit/TimeLabels.h"
#include "LinkImport/LinkImporter.h"
#include "Pipeline/EpisodeController.h"
#include "Shell/FileManager.h"

#include <QDir>
#include <QFileInfo>
#include <QJSEngine>

namespace vantrel {
namespace {

// Copies a controller's current values into a plain struct, so card texts can be computed and
// compared without holding the controller.
LiveEpisode liveOf(const EpisodeController& controller) {
    LiveEpisode live;
    live.status = controller.status();
    live.isTranscribing = controller.isTranscribing();
    live.isPlanning = controller.isPlanning();
    // infoTitle stays empty until the controller has info, and cardTitle then falls back to the
    // folder name.
    if (controller.hasInfo()) live.infoTitle = controller.title();
    live.folderName = QFileInfo(controller.folder()).fileName();
    live.planClipCount = controller.clipCount();
    live.targetCount = controller.targetCount();
    live.transcribeProgress = controller.transcribeProgress();
    return live;
}

} // namespace

// The clock is a callable read once per refresh, so every detail line of one pass uses the same
// time.
LibraryState::LibraryState(QObject* parent)
    : QObject(parent), rows_(new EpisodeRows(this)), clock_([] { return QDateTime::currentDateTime(); }) {
    // The desktop's file manager shows the folder selected in its parent.
    auto* fileManager = new FileManager(this);
    // The lambda captures the FileManager, which is parented to this object and so lives as long
    // as it does.
    revealer_ = [fileManager](const QString& folder) { fileManager->showItem(folder); };
}

QObject* LibraryState::appModelObject() const { return model_.data(); }

void LibraryState::setAppModelObject(QObject* model) { setAppModel(qobject_cast<AppModel*>(model)); }

void LibraryState::setAppModel(AppModel* model) {
    if (model == model_) return;
    // Old connections are dropped first, so a previous model no longer triggers refresh on this
    // object.
    for (const auto& connection : std::as_const(modelConnections_)) disconnect(connection);
    modelConnections_.clear();
    model_ = model;
    if (model_) {
        // episodesChanged is re-emitted before refresh, so bindings on libraryEmpty and countText
        // update along with the rows.
        modelConnections_ << connect(model_, &AppModel::episodesChanged, this, [this] {
            emit episodesChanged();
            refresh();
        });
        // A new set of controllers is connected before refresh runs, so later controller changes
        // also reach refresh.
        modelConnections_ << connect(model_, &AppModel::controllersChanged, this, [this] {
            watchControllers();
            refresh();
        });
        modelConnections_ << connect(model_, &AppModel::agentChanged, this, &LibraryState::welcomeTextChanged);
        modelConnections_ << connect(model_->links(), &LinkImporter::phaseChanged, this,
                                     &LibraryState::importKindChanged);
    }
    // Also runs for a null model, where it only clears the controller connections. The signals
    // after it make QML re-read every derived property.
    watchControllers();
    emit appModelChanged();
    emit episodesChanged();
    emit importKindChanged();
    emit welcomeTextChanged();
    refresh();
}

void LibraryState::setImportAction(const QJSValue& action) {
    importAction_ = action;
    emit importActionChanged();
}

void LibraryState::setSearch(const QString& search) {
    // An equal value returns early, with no signal and no refresh.
    if (search == search_) return;
    search_ = search;
    emit searchChanged();
    refresh();
}

void LibraryState::setSort(LibrarySort sort) {
    if (sort == sort_) return;
    sort_ = sort;
    emit sortChanged();
    refresh();
}

void LibraryState::setSortName(const QString& name) {
    // An unknown name is ignored and leaves the sort as it is.
    if (const auto sort = librarySortFromName(name)) setSort(*sort);
}

// asList and dropping are view state only and do not trigger a refresh.
void LibraryState::setAsList(bool asList) {
    if (asList == asList_) return;
    asList_ = asList;
    emit asListChanged();
}

void LibraryState::setDropping(bool dropping) {
    if (dropping == dropping_) return;
    dropping_ = dropping;
    emit droppingChanged();
}

QVariantList LibraryState::sortOptions() const {
    QVariantList options;
    for (const LibrarySort sort : allLibrarySorts())
        options.append(QVariantMap{{QStringLiteral("value"), caseName(sort)}, {QStringLiteral("title"), label(sort)}});
    return options;
}

// Having no model counts as an empty library.
bool LibraryState::libraryEmpty() const { return !model_ || model_->episodes().empty(); }

QString LibraryState::countText() const {
    return libraryCountText(model_ ? model_->episodes() : std::vector<EpisodeSummary>{});
}

QString LibraryState::importKind() const {
    // A looked-up link waiting for its size choice takes the primary look.
    const bool linkReady = model_ && model_->links()->phase() == LinkImporter::Phase::ready;
    return linkReady ? QStringLiteral("secondary") : QStringLiteral("primary");
}

QString LibraryState::welcomeText() const {
    // The agent name follows the model's agent kind; without a model the second name is used.
    const QString agent =
        model_ && model_->agent() == AgentKind::codex ? QStringLiteral("Codex") : QStringLiteral("Claude Code");
    return QStringLiteral("Drop an interview, podcast or stream. It's transcribed on this computer, then ") + agent +
           QStringLiteral(" picks the moments and writes the posts.");
}

std::optional<LiveEpisode> LibraryState::live(const QString& folder) const {
    if (!model_) return std::nullopt;
    // Only folders that have a controller in the model's map get live values.
    const EpisodeController* controller = model_->controllers().value(folder);
    if (!controller) return std::nullopt;
    return liveOf(*controller);
}

void LibraryState::watchControllers() {
    for (const auto& connection : std::as_const(controllerConnections_)) disconnect(connection);
    controllerConnections_.clear();
    if (!model_) return;
    // Each controller's changed signal runs a full refresh.
    for (EpisodeController* controller : model_->controllers())
        controllerConnections_ << connect(controller, &EpisodeController::changed, this, &LibraryState::refresh);
}

void LibraryState::refresh() {
    // Without a model the visible list becomes empty.
    visible_ = model_ ? vantrel::visibleEpisodes(model_->episodes(), search_, sort_) : std::vector<EpisodeSummary>{};
    const QDateTime now = clock_();
    QVariantList rows;
    for (const EpisodeSummary& row : visible_) {
        // Live values are looked up by the row's folder path, which has to equal the key in the
        // controllers' map.
        const auto liveValues = live(row.url);
        const EpisodeStatus status = effectiveStatus(row, liveValues);
        const auto progress = cardProgress(liveValues);
        // "title" and "detail" come from the row only, while "cardTitle", "cardDetail", status,
        // tone and progress may come from live values.
        rows.append(QVariantMap{
            {QStringLiteral("url"), row.url},
            {QStringLiteral("title"), row.title},
            {QStringLiteral("cardTitle"), cardTitle(row, liveValues)},
            {QStringLiteral("detail"), rowDetail(row, now)},
            {QStringLiteral("cardDetail"), cardDetail(row, liveValues, now)},
            {QStringLiteral("status"), int(status)},
            {QStringLiteral("statusLabel"), label(status)},
            {QStringLiteral("tone"), int(statusTone(status))},
            {QStringLiteral("duration"), durationLabel(row.duration)},
            {QStringLiteral("hasProgress"), progress.has_value()},
            {QStringLiteral("progress"), progress.value_or(0)},
            {QStringLiteral("accessibleName"), cardAccessibleName(row, liveValues)},
        });
    }
    // Identical rows leave the model and visibleEpisodesChanged untouched, so controller signals
    // that change nothing visible cost no view update.
    if (rows == rows_->rows()) return;
    rows_->setRows(rows);
    emit visibleEpisodesChanged();
}

void LibraryState::reload() {
    if (model_) model_->reloadEpisodes();
    // coverRevision rises on every reload, with or without a model, so anything bound to it
    // updates even when the rows stay equal.
    ++coverRevision_;
    emit coverRevisionChanged();
    refresh();
}

void LibraryState::open(const QString& folder) {
    if (model_) model_->setSelection(SidebarItem::episode(folder));
}

void LibraryState::newEpisodeFromSameVideo(const QString& folder) {
    if (model_) model_->newEpisodeFromSameVideo(folder);
}

void LibraryState::showInFileManager(const QString& folder) {
    if (revealer_) revealer_(folder);
}

void LibraryState::askToDelete(const QString& folder) {
    if (model_) model_->setConfirmDelete(folder);
}

void LibraryState::chooseFile() {
    if (model_) model_->setShowImporter(true);
}

bool LibraryState::drop(const QList<QUrl>& urls) {
    // Only the first URL is used; the others are ignored.
    if (urls.isEmpty()) return false;
    const QUrl& url = urls.front();
    if (url.isLocalFile()) {
        // Local files are accepted even without a model.
        importFile(url); // unchanged: the import decides what it can read
        return true;
    }
    if (!model_ || url.isEmpty()) return false;
    LinkImporter* links = model_->links();
    if (!links->available()) return false; // no link import yet: the drop is refused
    using Phase = LinkImporter::Phase;
    const Phase phase = links->phase();
    // Any phase other than idle, ready or failed: the drop counts as accepted but changes nothing.
    if (phase != Phase::idle && phase != Phase::ready && phase != Phase::failed) return true; // busy: ignored
    // The link is passed in its fully percent-encoded form.
    links->setLink(url.toString(QUrl::FullyEncoded));
    // The importer looks the link up when it offers to; a new look-up also
    // replaces a video waiting for its size choice.
    if (links->metaObject()->indexOfMethod("lookUp()") >= 0) QMetaObject::invokeMethod(links, "lookUp");
    return true;
}

bool LibraryState::accepts(const QList<QUrl>& urls) const {
    if (urls.isEmpty()) return false;
    // Matches drop's first checks: a local file is always accepted, and a link only while the
    // importer is available, even if it is busy.
    return urls.front().isLocalFile() || (model_ && model_->links()->available());
}

void LibraryState::importFile(const QUrl& file) {
    // A callable import action set from QML takes over the import, and the app model is not
    // called.
    if (importAction_.isCallable()) {
        QJSEngine* engine = qjsEngine(this);
        // Without a JS engine for this object, the URL is passed as its string form.
        importAction_.call({engine ? engine->toScriptValue(file) : QJSValue(file.toString())});
        return;
    }
    if (!model_) return;
    // A guarded pointer, so the callback does nothing if the app model is gone by the time it
    // runs.
    QPointer<AppModel> model(model_);
    model_->newEpisode(file.toLocalFile(), std::nullopt, true, std::nullopt, [model](EpisodeController*, const QString& error) {
        // Only a non-empty error is reported; success needs nothing here.
        if (model && !error.isEmpty()) model->setEpisodeProblem(error);
    });
}

} // namespace vantrel
