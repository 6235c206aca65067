/*
 * Backs the QML set-up sheet by holding the user's choices in one SetupRules::Choices value and
 * exposing them, with texts derived from them, as properties that notify through choicesChanged.
 * Episode state comes from an EpisodeController, and presets and agent sign-in state come from an
 * AppModel. Both are held by QPointer and rewired each time their property is set, and their own
 * change signals are relayed as episodeChanged, presetsChanged and agentsChanged. load() fills the
 * choices once a controller is set, and from then on each change is stored back on the controller
 * as a draft while it awaits setup. getClips() hands the final choices over.
 */
#include "Setup/SetupSheet.h"

#include "App/AppModel.h"
#include "Pipeline/EpisodeController.h"
#include "Presets/PresetStore.h"

#include <QFileInfo>

#include <exception>

namespace vantrel {

namespace {

// Builds the { value, title } map that the preset and agent lists give to QML.
QVariantMap choice(const QString& value, const QString& title) {
    return {{QStringLiteral("value"), value}, {QStringLiteral("title"), title}};
}

// Gives the text QML sees for a layout, which setLayoutRaw parses back; the view is converted with
// its explicit size, so it need not end in a null.
QString modeText(LayoutMode mode) {
    const std::string_view text = enumText(mode);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

SetupSheet::SetupSheet(QObject* parent) : QObject(parent) {
    // What the user picked stays with the episode until "Get clips", so the
    // sheet made when they come back shows it.
    connect(this, &SetupSheet::choicesChanged, this, [this] {
        // Before load() the choices are only defaults, so nothing is kept; once the controller no
        // longer awaits setup, edits stop overwriting its draft.
        if (loaded_ && controller_ && controller_->awaitingSetup()) controller_->keepSetupDraft(choices_);
    });
}

QObject* SetupSheet::appModelObject() const { return app_.data(); }

void SetupSheet::setAppModel(QObject* model) {
    // Anything that isn't an AppModel casts to null, which detaches the sheet. The old model's
    // connections are dropped first so its signals stop reaching this sheet.
    auto* app = qobject_cast<AppModel*>(model);
    if (app == app_) return;
    if (app_) disconnect(app_, nullptr, this, nullptr);
    app_ = app;
    if (app_) {
        connect(app_, &AppModel::agentStateChanged, this, &SetupSheet::agentsChanged);
        // Only the store's default preset id is watched; presetChoices is read again whenever
        // presetsChanged fires.
        if (app_->presets())
            connect(app_->presets(), &PresetStore::defaultPresetIDChanged, this, &SetupSheet::presetsChanged);
    }
    // All three fire because preset choices and agent items are read from the model.
    emit appModelChanged();
    emit presetsChanged();
    emit agentsChanged();
}

QObject* SetupSheet::controllerObject() const { return controller_.data(); }

void SetupSheet::setController(QObject* controller) {
    // A non-controller object casts to null; episodeChanged fires so every episode property is
    // read again.
    auto* episode = qobject_cast<EpisodeController*>(controller);
    if (episode == controller_) return;
    if (controller_) disconnect(controller_, nullptr, this, nullptr);
    controller_ = episode;
    if (controller_) connect(controller_, &EpisodeController::changed, this, &SetupSheet::episodeChanged);
    emit controllerChanged();
    emit episodeChanged();
}

void SetupSheet::setTitle(const QString& title) {
    // An equal value returns early, so a QML binding writing back the same text neither re-emits
    // nor stores the draft again.
    if (title == choices_.title) return;
    choices_.title = title;
    emit choicesChanged();
}

void SetupSheet::setPresetID(const QString& id) {
    if (id == choices_.presetID) return;
    choices_.presetID = id;
    emit choicesChanged();
}

QVariantList SetupSheet::lengthList() const {
    QVariantList list;
    // The chosen length indices go to QML as plain ints.
    for (const int index : choices_.lengths) list << index;
    return list;
}

QString SetupSheet::layoutRaw() const { return modeText(choices_.layout); }

void SetupSheet::setLayoutRaw(const QString& raw) {
    const auto mode = enumFromText<LayoutMode>(raw.toStdString());
    // Text that names no layout, or the current one, changes nothing and emits nothing.
    if (!mode || *mode == choices_.layout) return;
    choices_.layout = *mode;
    emit choicesChanged();
}

void SetupSheet::setFrom(double seconds) {
    if (seconds == choices_.from) return;
    choices_.from = seconds;
    emit choicesChanged();
}

void SetupSheet::setTo(double seconds) {
    if (seconds == choices_.to) return;
    choices_.to = seconds;
    emit choicesChanged();
}

QString SetupSheet::agentPlanText() const {
    return QStringLiteral("Your ") + accountName(choices_.agent) + QStringLiteral(" plan");
}

QString SetupSheet::privacyLine() const {
    return QStringLiteral("Only the transcript text goes to ") + displayName(choices_.agent) + QLatin1Char('.');
}

QStringList SetupSheet::lengthLabels() const {
    const auto& labels = SetupRules::lengthLabels();
    return QStringList(labels.begin(), labels.end());
}

QVariantList SetupSheet::layoutOptions() const {
    QVariantList options;
    for (const auto& option : SetupRules::layoutOptions())
        options << QVariantMap{{QStringLiteral("value"), modeText(option.mode)},
                               {QStringLiteral("label"), option.label}};
    return options;
}

// The user's presets come first, in the store's order, skipping ids the store can't resolve; every
// starter preset follows. Without an app model or store, only starters appear.
QVariantList SetupSheet::presetChoices() const {
    QVariantList choices;
    const auto add = [&](const Preset& preset) {
        choices << choice(QString::fromStdString(preset.id),
                          SetupRules::presetLabel(QString::fromStdString(preset.name),
                                                  QString::fromStdString(preset.summary)));
    };
    if (app_ && app_->presets()) {
        const PresetStore& store = *app_->presets();
        for (const QString& id : store.userPresetIDs())
            if (const auto preset = store.preset(id)) add(*preset);
    }
    for (const Preset& starter : Preset::starters()) add(starter);
    return choices;
}

std::optional<AgentSignIn> SetupSheet::signIn(AgentKind kind) const {
    // No model, or no entry for this kind, gives nullopt, which stateWord and refusal receive as
    // is.
    if (!app_) return std::nullopt;
    const auto found = app_->agentState().find(kind);
    if (found == app_->agentState().end()) return std::nullopt;
    return found->second;
}

QVariantList SetupSheet::agentItems() const {
    QVariantList items;
    for (const AgentKind kind : allAgentKinds)
        items << choice(rawValue(kind), displayName(kind) + QStringLiteral(" \u00B7 ") + SetupRules::stateWord(signIn(kind)));
    return items;
}

QUrl SetupSheet::sourceUrl() const {
    // The URL stays empty until the controller has episode info.
    if (!controller_ || !controller_->hasInfo()) return {};
    try {
        // sourceFile resolves the stored name inside the project and may throw, caught below.
        return QUrl::fromLocalFile(QString::fromStdString(controller_->project().sourceFile(*controller_->info()).string()));
    } catch (const std::exception&) {
        return {}; // a name leading out of the folder names no file of this episode
    }
}

QString SetupSheet::sourceName() const {
    if (!controller_ || !controller_->hasInfo()) return {};
    return QString::fromStdString(controller_->info()->source.originalName);
}

double SetupSheet::sourceDuration() const {
    if (!controller_ || !controller_->hasInfo()) return 0;
    return controller_->info()->source.duration;
}

std::int64_t SetupSheet::sourceFileSize() const {
    const QUrl url = sourceUrl();
    if (url.isEmpty()) return 0;
    // canonicalFilePath is empty for a file that doesn't exist, so exists() fails and 0 is
    // returned.
    const QFileInfo file(QFileInfo(url.toLocalFile()).canonicalFilePath());
    return file.exists() && file.isFile() ? file.size() : 0;
}

QString SetupSheet::sourceDetails() const {
    if (!controller_) return {};
    std::optional<int> speakers;
    // Speakers stay unknown, not 0, until a transcript exists.
    if (controller_->transcript()) speakers = int(controller_->transcript()->speakers.size());
    return SetupRules::sourceDetails(controller_->info(), sourceFileSize(), speakers);
}

QString SetupSheet::transcription() const {
    const bool loaded = controller_ && controller_->transcript();
    // The state depends only on whether a transcript is loaded and whether a problem is set.
    switch (SetupRules::transcriptionState(loaded, controller_ && controller_->problem())) {
    case SetupRules::TranscriptionState::transcribed: return QStringLiteral("transcribed");
    case SetupRules::TranscriptionState::stopped: return QStringLiteral("stopped");
    case SetupRules::TranscriptionState::transcribing: break;
    }
    return QStringLiteral("transcribing");
}

QString SetupSheet::transcribingText() const {
    // Without a controller, progress reads as 0.
    return SetupRules::transcribingText(controller_ ? controller_->transcribeProgress() : 0);
}

QString SetupSheet::problem() const { return controller_ ? controller_->problemText() : QString(); }

void SetupSheet::load() {
    // A second call returns here, so later edits aren't overwritten. loaded_ is set before the
    // emit below, so the constructor's hook stores the filled choices as the draft.
    if (loaded_ || !controller_) return;
    loaded_ = true;
    if (const SetupRules::Choices* kept = controller_->setupDraft())
        choices_ = *kept;
    else
        choices_ = SetupRules::firstFill(controller_->info(), QFileInfo(controller_->folder()).fileName(),
                                         QString::fromStdString(controller_->plan().preset),
                                         controller_->agentKind());
    emit choicesChanged();
}

void SetupSheet::toggleLength(int index) {
    // Indices outside PlanRequest::lengthRanges are ignored without a notification.
    if (index < 0 || index >= int(PlanRequest::lengthRanges.size())) return;
    choices_.lengths = SetupRules::toggleLength(choices_.lengths, index);
    emit choicesChanged();
}

void SetupSheet::chooseAgent(const QString& raw) {
    // Choosing an agent clears any refusal message shown for the one before.
    choices_.agent = agentKindFromStored(raw);
    message_.reset();
    emit choicesChanged();
}

void SetupSheet::getClips() {
    if (!controller_) return;
    // The check uses the current sign-in state. A refusal only sets the message, and it stays
    // until another agent is chosen.
    if (const auto refused = SetupRules::refusal(choices_.agent, signIn(choices_.agent))) {
        message_ = refused;
        emit choicesChanged();
        return;
    }
    const PlanRequest request =
        SetupRules::requestFor(controller_->info(), choices_.lengths, choices_.layout, choices_.from, choices_.to);
    controller_->finishSetup(choices_.title, choices_.presetID, request, choices_.agent);
}

void SetupSheet::tryAgain() {
    if (!controller_) return;
    controller_->setProblem(std::nullopt);
    controller_->startPipeline();
}

} // namespace vantrel
