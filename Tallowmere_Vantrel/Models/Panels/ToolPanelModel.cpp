// What the panels show: every value read afresh from the session's clip,
// the episode style and the preview's scene.
#include "ToolPanelModel.h"

#include "PanelRules.h"
#include "SectionResets.h"

#include "App/AppFolders.h"
#include "Editor/ClipEditorStack.h"
#include "Episode/BrandBumpers.h"
#include "Pipeline/EpisodeController.h"

#include <QFileInfo>
#include <QUrl>

namespace vantrel {

namespace {

// enumText gives a character view, so its size is passed explicitly rather than relying on a
// terminator.
template <class E>
QString raw(E value) {
    const auto text = enumText(value);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString text(const std::string& value) { return QString::fromStdString(value); }

// Gives the name with its extension. For example, "/a/logo.png" becomes "logo.png".
QString fileName(const std::optional<std::string>& path) {
    return path ? QFileInfo(text(*path)).fileName() : QString();
}

// Drops only the last suffix. For example, "/a/intro.final.mov" becomes "intro.final". A missing
// path gives an empty string.
QString baseName(const std::optional<std::string>& path) {
    return path ? QFileInfo(text(*path)).completeBaseName() : QString();
}

} // namespace

ToolPanelModel::ToolPanelModel(QObject* parent) : QObject(parent) {}

// Setting the same session again returns early, avoiding a reconnect and the signals it emits.
void ToolPanelModel::setSession(ClipSession* session) {
    if (session_ == session) return;
    session_ = session;
    reconnect();
}

QObject* ToolPanelModel::controllerObject() const { return controller_.data(); }

void ToolPanelModel::setControllerObject(QObject* controller) {
    // Any object that isn't an EpisodeController casts to null and clears the controller.
    auto* episode = qobject_cast<EpisodeController*>(controller);
    if (controller_ == episode) return;
    controller_ = episode;
    reconnect();
}

void ToolPanelModel::setStack(QObject* stack) {
    if (stack_ == stack) return;
    stack_ = stack;
    reconnect();
}

// No reconnect is needed for a new folder. The signal fires because the property notifies through
// sessionChanged.
void ToolPanelModel::setSupportFolder(const QString& folder) {
    if (supportFolder_ == folder) return;
    supportFolder_ = folder;
    emit sessionChanged();
}

void ToolPanelModel::setRequester(std::function<void(const QString&, const QString&)> requester) {
    requester_ = std::move(requester);
}

// Drops every earlier connection first, so connections never pile up. It then routes each session
// signal listed here, the controller's changed signal and the stack's playerChanged signal into a
// single changed emission.
void ToolPanelModel::reconnect() {
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    auto notify = [this] { emit changed(); };
    if (session_) {
        for (auto signal : {&ClipSession::clipChanged, &ClipSession::toolChanged, &ClipSession::selectionChanged,
                            &ClipSession::scopeChanged, &ClipSession::lastAskChanged, &ClipSession::timeChanged,
                            &ClipSession::historyChanged, &ClipSession::reframingChanged,
                            &ClipSession::reframeNoteChanged})
            connections_.push_back(connect(session_.data(), signal, this, notify));
    }
    if (controller_) connections_.push_back(connect(controller_.data(), &EpisodeController::changed, this, notify));
    // A stack that isn't a ClipEditorStack is kept but not connected.
    if (auto* stack = qobject_cast<ClipEditorStack*>(stack_.data()))
        connections_.push_back(connect(stack, &ClipEditorStack::playerChanged, this, notify));
    // Both signals fire so that bindings re-read every property against the new sources.
    emit sessionChanged();
    emit changed();
}

// --- The shell ---------------------------------------------------------------------

QString ToolPanelModel::tool() const {
    // Without a session the panel shows captions. Otherwise shownTool maps the session's tool to
    // the panel shown.
    if (!session_) return QStringLiteral("captions");
    const auto name = toolName(PanelRules::shownTool(session_->tool()));
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

QString ToolPanelModel::header() const {
    return PanelRules::headerText(session_ ? session_->tool() : EditorTool::captions);
}

bool ToolPanelModel::hasScope() const {
    return PanelRules::hasScopePicker(session_ ? session_->tool() : EditorTool::captions);
}

QString ToolPanelModel::scope() const { return session_ ? session_->scopeText() : QStringLiteral("episode"); }

// One boolean per reset section. With no session every entry is false.
QVariantMap ToolPanelModel::marks() const {
    QVariantMap marks;
    for (const QString& section : SectionResets::sections())
        marks.insert(section, session_ && SectionResets::isMarked(clip(), section));
    return marks;
}

// --- Captions and hook -------------------------------------------------------------------

QVariantMap ToolPanelModel::captions() const {
    if (!session_) return {};
    const CaptionStyle captions = effective().captions;
    // The accent control is labelled "Box" for the clean template and "Outline" for the others.
    return {{QStringLiteral("enabled"), captions.enabled},
            {QStringLiteral("template"), raw(captions.templateKind)},
            {QStringLiteral("size"), raw(captions.size)},
            {QStringLiteral("position"), raw(captions.position)},
            {QStringLiteral("highlightColor"), text(captions.highlightColor)},
            {QStringLiteral("textColor"), text(captions.textColor)},
            {QStringLiteral("accentColor"), text(captions.accentColor)},
            {QStringLiteral("accentName"), captions.templateKind == CaptionStyle::Template::clean
                                               ? QStringLiteral("Box")
                                               : QStringLiteral("Outline")},
            {QStringLiteral("font"), text(captions.font)},
            {QStringLiteral("uppercase"), captions.uppercase},
            {QStringLiteral("highlightSpokenWord"), captions.highlightSpokenWord},
            {QStringLiteral("colourBySpeaker"), captions.colourBySpeaker},
            {QStringLiteral("emoji"), captions.emoji},
            {QStringLiteral("emphasiseKeywords"), captions.emphasiseKeywords},
            {QStringLiteral("wordsPerLine"), PanelRules::shownWordsPerLine(captions.maxWordsPerLine)}};
}

QStringList ToolPanelModel::emphasis() const {
    QStringList words;
    if (session_)
        for (const std::string& word : clip().emphasis) words << text(word);
    return words;
}

// Prefers the style the preview was last built from, so a committed or previewed value shows only
// once the preview has it. Before the first build it falls back to the effective style, and
// without a session to the lower bound.
double ToolPanelModel::shownHookDuration() const {
    if (!session_) return PanelRules::hookDurationLower;
    if (const auto& built = session_->builtFrom()) return built->clip.effectiveStyle(built->style).hook.duration;
    return effective().hook.duration;
}

QVariantMap ToolPanelModel::hookLook() const {
    if (!session_) return {};
    const HookStyle hook = effective().hook;
    // The duration comes from shownHookDuration, not hook.duration, so the slider and its note
    // follow the preview.
    const double duration = shownHookDuration();
    return {{QStringLiteral("enabled"), hook.enabled},
            {QStringLiteral("template"), raw(hook.templateKind)},
            {QStringLiteral("backgroundColor"), text(hook.backgroundColor)},
            {QStringLiteral("textColor"), text(hook.textColor)},
            {QStringLiteral("font"), text(hook.font)},
            {QStringLiteral("duration"), duration},
            {QStringLiteral("durationNote"), PanelRules::durationNote(duration)}};
}

QString ToolPanelModel::clipHook() const { return session_ ? text(clip().hook) : QString(); }

// --- Text overlays ------------------------------------------------------------------------

std::optional<TextOverlay> ToolPanelModel::textOf(const QString& id) const {
    // A linear search by id that returns a copy, so callers can edit it without touching the clip.
    // It returns nothing when there is no session or the id is gone.
    if (!session_) return std::nullopt;
    for (const TextOverlay& overlay : clip().texts)
        if (overlay.id == id.toStdString()) return overlay;
    return std::nullopt;
}

double ToolPanelModel::shownTextSize(const std::string& id) const {
    // Uses session_ without checking it. Its callers reach it only after a session check, or
    // through textOf succeeding. It returns 0 when the id is in neither clip.
    if (const auto& built = session_->builtFrom())
        for (const TextOverlay& overlay : built->clip.texts)
            if (overlay.id == id) return overlay.size;
    for (const TextOverlay& overlay : clip().texts)
        if (overlay.id == id) return overlay.size;
    return 0;
}

QVariantList ToolPanelModel::texts() const {
    QVariantList rows;
    if (!session_) return rows;
    const CutList* cuts = session_->cuts();
    for (const TextOverlay& overlay : clip().texts) {
        // A text with no time line shows an empty string.
        const auto line = PanelRules::textTimeLine(overlay, cuts);
        rows << QVariantMap{{QStringLiteral("id"), text(overlay.id)},
                            {QStringLiteral("text"), text(overlay.text)},
                            {QStringLiteral("timeLine"), line.value_or(QString())},
                            {QStringLiteral("template"), raw(overlay.templateKind)},
                            {QStringLiteral("textColor"), text(overlay.textColor)},
                            {QStringLiteral("accentColor"), text(overlay.accentColor)},
                            {QStringLiteral("size"), shownTextSize(overlay.id)}};
    }
    return rows;
}

QString ToolPanelModel::selectedText() const {
    // Empty unless a text is selected and that text still exists in the clip. This covers a
    // selection left behind by a deletion.
    if (!session_ || session_->selection().kind != EditorSelection::Kind::text) return {};
    const QString id = text(session_->selection().id);
    return textOf(id) ? id : QString();
}

// --- Layout --------------------------------------------------------------------------------------

QString ToolPanelModel::aspect() const { return session_ ? raw(clip().aspect) : QString(); }

QString ToolPanelModel::framing() const {
    // A clip with no layout shows as autoLayout's text, matching how setFraming stores "auto".
    return session_ ? raw(clip().layout.value_or(LayoutMode::autoLayout)) : QStringLiteral("auto");
}

QVariantMap ToolPanelModel::piece() const {
    // "present" is false both without a session and when no piece is under the playhead.
    if (!session_) return {{QStringLiteral("present"), false}};
    const auto piece = session_->layoutPieceAtPlayhead();
    if (!piece) return {{QStringLiteral("present"), false}};
    const Clip current = clip();
    // The hint is told whether the clip has no splits and is not a story. "covered" is true when
    // the clip holds an override for this piece's span.
    const auto hint = PanelRules::pieceHint(piece->span, session_->cuts(), current.splits.empty() && !current.isStory());
    return {{QStringLiteral("present"), true},
            {QStringLiteral("label"), PanelRules::pieceLabel(piece->segment.layout, piece->segment.speaker,
                                                             session_->documents().transcript())},
            {QStringLiteral("layout"), raw(piece->segment.layout)},
            {QStringLiteral("covered"), current.layoutOverride(piece->span).has_value()},
            {QStringLiteral("hint"), hint.value_or(QString())}};
}

QString ToolPanelModel::framingHint() const {
    const auto piece = session_ ? session_->layoutPieceAtPlayhead() : std::nullopt;
    return PanelRules::framingHint(piece ? std::optional(piece->segment.layout) : std::nullopt);
}

bool ToolPanelModel::reframedAtPlayhead() const { return session_ && session_->isReframedAtPlayhead(); }

QVariantList ToolPanelModel::crops() const {
    QVariantList rows;
    if (!session_) return rows;
    const Clip current = clip();
    // Times are given relative to the clip's start. "following" is true when the crop has a path.
    for (const CropOverride& crop : current.crops)
        rows << QVariantMap{{QStringLiteral("times"), PanelRules::cropTimes(crop, current.start)},
                            {QStringLiteral("kind"), PanelRules::cropKind(crop)},
                            {QStringLiteral("following"), !crop.path.empty()}};
    return rows;
}

QString ToolPanelModel::reframeNote() const {
    // No note while reframing is running.
    if (!session_ || session_->reframing()) return {};
    return session_->reframeNoteText();
}

// --- Brand ------------------------------------------------------------------------------------------

QVariantMap ToolPanelModel::brand() const {
    // The logo comes from the effective look, while the intro and outro names and notes come from
    // the episode style. The toggle also shows when this clip has turned the bumpers off, so they
    // can be turned back on.
    if (!session_) return {};
    const Clip current = clip();
    const Style look = effective();
    const Style& episode = episodeStyle();
    const bool clipTurnedOff = current.style && current.style->introOutroEnabled == false;
    const auto logoPath = look.logo.path;
    return {{QStringLiteral("hasLogo"), logoPath.has_value()},
            {QStringLiteral("logoUrl"), logoPath ? QUrl::fromLocalFile(text(*logoPath)).toString() : QString()},
            {QStringLiteral("logoFile"), fileName(logoPath)},
            {QStringLiteral("logoEnabled"), look.logo.enabled},
            {QStringLiteral("logoPosition"), raw(look.logo.position)},
            {QStringLiteral("introName"), baseName(episode.introOutro.intro)},
            {QStringLiteral("outroName"), baseName(episode.introOutro.outro)},
            {QStringLiteral("introNote"), bumperNote(QStringLiteral("intro"), episode.introOutro.intro)},
            {QStringLiteral("outroNote"), bumperNote(QStringLiteral("outro"), episode.introOutro.outro)},
            {QStringLiteral("showIntroToggle"), !look.introOutro.isEmpty() || clipTurnedOff},
            {QStringLiteral("introOn"), !clipTurnedOff}};
}

QString ToolPanelModel::bumperNote(const QString& kind, const std::optional<std::string>& path) const {
    // The folder the panel copies chosen files into, where the editor and the render look for them.
    const QString support = supportFolder_.isEmpty() ? AppFolders::applicationSupport() : supportFolder_;
    // Chosen files are copied into the "Brand" folder inside the support folder. BrandBumpers
    // compares the path against it and against the episode folder to decide the note.
    const std::filesystem::path brand = std::filesystem::path(support.toStdString()) / "Brand";
    return BrandBumpers::passedOver(kind, path, session_->documents().folder(), brand);
}

// --- Clean-up ------------------------------------------------------------------------------------------

bool ToolPanelModel::removeFillers() const { return session_ && effective().cleanup.removeFillers; }
bool ToolPanelModel::removePauses() const { return session_ && effective().cleanup.removePauses; }
QString ToolPanelModel::cleanupHint() const { return PanelRules::cleanupHint(session_ ? session_->cuts() : nullptr); }
// Counts the keep entries that cutKeptAgain clears.
int ToolPanelModel::keptCount() const { return session_ ? int(clip().keep.size()) : 0; }

QStringList ToolPanelModel::censorWords() const {
    QStringList words;
    if (session_)
        for (const std::string& word : episodeStyle().cleanup.censorWords) words << text(word);
    return words;
}

// --- Ask --------------------------------------------------------------------------------------------------

QString ToolPanelModel::agentName() const {
    // Without a controller, an empty agent kind is passed to agentDisplayName.
    return PanelRules::agentDisplayName(controller_ ? controller_->agentKindRaw() : QString());
}

QString ToolPanelModel::askHint() const { return PanelRules::askHint(agentName()); }

QString ToolPanelModel::askPlaceholder() const {
    // The placeholder falls back to number 1 when either the controller or the session is missing.
    const int number = controller_ && session_ ? controller_->number(session_->clipIDText()) : 1;
    return PanelRules::askPlaceholder(number);
}

QStringList ToolPanelModel::suggestions() const { return PanelRules::askSuggestions; }

} // namespace vantrel
