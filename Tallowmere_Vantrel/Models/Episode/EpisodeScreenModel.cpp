/*
 * Holds the episode screen's own state and answers its QML properties by reading the bound
 * controller and app model through the pure EpisodeScreen rules. Each change of state goes through
 * changedState, which emits stateChanged and then episodeChanged, because the layout, tabs and
 * buttons read that state too. The constructor ties episodeChanged to updateEditor, so the clip
 * editor stack is made, kept or let go after every such change. Binding a new controller first
 * cuts the three old connections, so signals from an unbound controller never reach the screen.
 * With no controller, most readers return empty values, zero or Idle.
 */
#include "Episode/EpisodeScreenModel.h"

#include "App/AgentKind.h"
#include "App/AppModel.h"
#include "Library/EpisodeStatus.h"
#include "Library/EpisodeSummary.h"
#include "Pipeline/EpisodeController.h"
#include "Episode/ExportRun.h"
#include "Episode/RevealItem.h"
#include "Editor/ClipEditorStack.h"

#include <QVariantMap>

namespace vantrel {

using namespace EpisodeScreen;

// The clock defaults to the current UTC time and the show action to revealInFileManager; setClock
// and setShowItem replace them.
EpisodeScreenModel::EpisodeScreenModel(QObject* parent)
    : QObject(parent), clock_([] { return QDateTime::currentDateTimeUtc(); }), showItem_(revealInFileManager) {
    // Every episodeChanged, whether from changedState, a new binding or the controller, makes
    // updateEditor compare the wanted editor with the one it holds.
    connect(this, &EpisodeScreenModel::episodeChanged, this, &EpisodeScreenModel::updateEditor);
}

QObject* EpisodeScreenModel::appModelObject() const { return app_; }

// A model that is not an AppModel binds as null; episodeChanged follows so that readers of the
// app, such as suggestionAgent and the editor's sidebar handling, run again.
void EpisodeScreenModel::setAppModel(QObject* model) {
    auto* app = qobject_cast<AppModel*>(model);
    if (app == app_) return;
    app_ = app;
    emit bindingChanged();
    emit episodeChanged();
}

QObject* EpisodeScreenModel::controllerObject() const { return controller_; }

// An object that is not an EpisodeController binds as null, and then no connections are made.
// Disconnecting before controller_ changes matters: the old controller's changed, request and
// export signals would otherwise keep reaching this screen.
void EpisodeScreenModel::setController(QObject* object) {
    auto* controller = qobject_cast<EpisodeController*>(object);
    if (controller == controller_) return;
    disconnect(changedConnection_);
    disconnect(requestConnection_);
    disconnect(exportConnection_);
    controller_ = controller;
    if (controller_) {
        // The controller's export run reports through episodeChanged, which is what exportLine
        // notifies on.
        exportConnection_ = connect(ExportRun::of(controller_), &ExportRun::changed, this, &EpisodeScreenModel::episodeChanged);
        changedConnection_ =
            connect(controller_, &EpisodeController::changed, this, &EpisodeScreenModel::episodeChanged);
        // Only a request made while the screen shows counts, not one left from before.
        requestConnection_ = connect(controller_, &EpisodeController::requestedClipChanged, this,
                                     &EpisodeScreenModel::answerClipRequest);
    }
    emit bindingChanged();
    emit episodeChanged();
}

void EpisodeScreenModel::changedState() {
    emit stateChanged();
    emit episodeChanged(); // the layout and the buttons read the state too
}

void EpisodeScreenModel::setTab(const QString& tab) {
    const Tab chosen = tabFromName(tab);
    if (chosen == tab_) return;
    tab_ = chosen;
    changedState();
}

// Opens the requested clip on the clips tab and then clears the request, so each request is
// answered once. If clearing signals requestedClipChanged again, the empty request makes the
// second call return without change.
void EpisodeScreenModel::answerClipRequest() {
    if (!controller_ || !controller_->requestedClip()) return;
    const QString clipID = *controller_->requestedClip();
    tab_ = Tab::clips;
    openClip_ = clipID;
    changedState();
    controller_->setRequestedClip(std::nullopt);
}

// An empty ID means no clip is open; the same value again emits nothing.
void EpisodeScreenModel::setOpenClip(const QString& clipID) {
    const std::optional<QString> open = clipID.isEmpty() ? std::nullopt : std::optional<QString>(clipID);
    if (open == openClip_) return;
    openClip_ = open;
    changedState();
}

// The duration comes from the controller's info when there is one. An empty inner optional in
// making_ means no span was asked for. Example: a span of {-5, 200} on a 120 s source starts the
// maker at {0, 120}.
TimeSpan EpisodeScreenModel::makingSpanNow() const {
    const auto duration = controller_ && controller_->info() ? std::optional<double>(controller_->info()->source.duration)
                                                             : std::nullopt;
    return makingSpan(making_.value_or(std::nullopt), duration);
}

// Both ends read 0 while no clip is being made by hand.
double EpisodeScreenModel::makingStart() const { return making_ ? makingSpanNow().start : 0; }

double EpisodeScreenModel::makingEnd() const { return making_ ? makingSpanNow().end : 0; }

void EpisodeScreenModel::setShowExport(bool on) {
    if (on == showExport_) return;
    showExport_ = on;
    changedState();
}

void EpisodeScreenModel::setConfirmDiscard(bool on) {
    if (on == confirmDiscard_) return;
    confirmDiscard_ = on;
    changedState();
}

// The open clip counts only while the controller's plan still holds it, so a clip missing from the
// plan leaves the layout at the episode.
bool EpisodeScreenModel::openClipInPlan() const {
    return controller_ && openClip_ && controller_->plan().clip(openClip_->toStdString());
}

// With no controller, the setup layout can't be chosen, and the layout follows the screen's state
// alone.
QString EpisodeScreenModel::layout() const {
    const bool awaiting = controller_ && controller_->awaitingSetup();
    return layoutName(chooseLayout(awaiting, making_.has_value(), openClip_, tab_, openClipInPlan()));
}

QString EpisodeScreenModel::title() const { return controller_ ? controller_->title() : QString(); }

QString EpisodeScreenModel::statusText() const {
    return label(controller_ ? controller_->status() : EpisodeStatus::Idle);
}

int EpisodeScreenModel::statusTone() const {
    return int(vantrel::statusTone(controller_ ? controller_->status() : EpisodeStatus::Idle));
}

QString EpisodeScreenModel::exportLine() const {
    // The open sheet tells the run itself.
    if (!controller_ || showExport_) return {};
    return ExportRun::of(controller_)->statusLine();
}

QString EpisodeScreenModel::projectProblem() const {
    if (!controller_) return {};
    return controller_->documentProblem(EpisodeController::Document::project).value_or(QString());
}

// The created date shows only when the controller has info; clock_ supplies "now" for the relative
// date.
QString EpisodeScreenModel::details() const {
    if (!controller_) return {};
    std::optional<QDateTime> created;
    if (controller_->info()) created = toDateTime(controller_->info()->createdAt);
    return detailsLine(controller_->headerDetails(), created, clock_());
}

QString EpisodeScreenModel::suggestedTitle() const {
    return controller_ ? controller_->suggestedTitle().value_or(QString()) : QString();
}

// The episode's stored agent wins only when it is exactly "claude" or "codex". Any other text, or
// no info, falls back to the app's agent, and with no app to claude.
QString EpisodeScreenModel::suggestionAgent() const {
    AgentKind agent = app_ ? app_->agent() : AgentKind::claude;
    if (controller_ && controller_->info()) {
        const QString stored = QString::fromStdString(controller_->info()->agent);
        if (stored == QLatin1String("claude") || stored == QLatin1String("codex")) agent = agentKindFromStored(stored);
    }
    return displayName(agent);
}

// A tab without a count gets an invalid QVariant as its badge. Example: a plan of 3 clips gives
// the clips entry the badge "3".
QVariantList EpisodeScreenModel::tabs() const {
    QVariantList result;
    if (!controller_) return result;
    for (const TabEntry& entry : EpisodeScreen::tabs(controller_->plan(), controller_->copy(), controller_->schedule()))
        result.push_back(QVariantMap{{"value", tabName(entry.tab)},
                                     {"title", entry.title},
                                     {"badge", entry.count ? QVariant(QString::number(*entry.count)) : QVariant()}});
    return result;
}

bool EpisodeScreenModel::showsExport() const {
    return EpisodeScreen::showsExport(controller_ ? controller_->clipCount() : 0);
}

bool EpisodeScreenModel::showsScheduleClips() const {
    return EpisodeScreen::showsScheduleClips(controller_ ? controller_->clipCount() : 0, tab_);
}

// Unlike setTab, choosing the current tab still emits when a clip was open, because choosing
// closes it. The same tab with no open clip changes nothing.
void EpisodeScreenModel::chooseTab(const QString& tab) {
    const Tab chosen = tabFromName(tab);
    if (chosen == tab_ && !openClip_) return;
    tab_ = chosen;
    openClip_.reset();
    changedState();
}

// Always emits, even when the schedule tab is already chosen with no clip open.
void EpisodeScreenModel::scheduleClips() {
    tab_ = Tab::schedule;
    openClip_.reset();
    changedState();
}

// making_ is set even when hasSpan is false, with an empty inner span. In that case start and end
// are ignored and makingSpan starts from the first 30 s.
void EpisodeScreenModel::makeClip(bool hasSpan, double start, double end) {
    making_.emplace(hasSpan ? std::optional<TimeSpan>(TimeSpan{start, end}) : std::nullopt);
    changedState();
}

// An empty ID ends making with the clips tab chosen and no clip open.
void EpisodeScreenModel::madeClip(const QString& clipID) {
    making_.reset();
    tab_ = Tab::clips;
    openClip_ = clipID.isEmpty() ? std::nullopt : std::optional<QString>(clipID);
    changedState();
}

void EpisodeScreenModel::stopMaking() {
    if (!making_) return;
    making_.reset();
    changedState();
}

// Example: typing "  Pilot\t" while the title is "Pilot" stores nothing and returns an empty
// string.
QString EpisodeScreenModel::titleToStore(const QString& typed) const {
    return EpisodeScreen::titleToStore(typed, title()).value_or(QString());
}

// The menu actions do nothing unless both the app model and the controller are bound; each passes
// the episode folder.
void EpisodeScreenModel::newEpisodeFromThisVideo() {
    if (app_ && controller_) app_->newEpisodeFromSameVideo(controller_->folder());
}

void EpisodeScreenModel::showInFileManager() {
    if (controller_ && showItem_) showItem_(controller_->folder());
}

void EpisodeScreenModel::askToDelete() {
    if (app_ && controller_) app_->setConfirmDelete(controller_->folder());
}

void EpisodeScreenModel::backToLibrary() {
    if (app_) app_->setSelection(SidebarItem::library());
}

} // namespace vantrel
