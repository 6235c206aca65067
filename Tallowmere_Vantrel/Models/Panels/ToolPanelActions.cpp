// What the panels do: clip edits through the session's one commit road,
// look changes through its scoped setters, and the episode's own files and
// words saved straight into style.json without an undo step.
#include "ToolPanelModel.h"

#include "PanelRules.h"
#include "SectionResets.h"

#include "Episode/BrandFiles.h"
#include "Pipeline/EpisodeController.h"
#include "StyleForm/PickerRules.h"

#include <QUrl>

namespace vantrel {

namespace {

// Turns stored words into a QStringList so that addedWord and removedWord can edit them. The order
// is kept, so each word keeps its place.
QStringList listOf(const std::vector<std::string>& words) {
    QStringList list;
    for (const std::string& word : words) list << QString::fromStdString(word);
    return list;
}

// The reverse of listOf. It turns the edited list back into std::string words to store in the clip
// or the style.
std::vector<std::string> wordsOf(const QStringList& list) {
    std::vector<std::string> words;
    for (const QString& word : list) words.push_back(word.toStdString());
    return words;
}

QString localFile(const QString& file) {
    return file.startsWith(QLatin1String("file:")) ? QUrl(file).toLocalFile() : file;
}

} // namespace

// A name that scopeNamed doesn't recognise is ignored. A scope equal to the current one is not
// written again, so the session isn't told about a change that didn't happen.
void ToolPanelModel::setScope(const QString& name) {
    if (!session_) return;
    if (const auto scope = scopeNamed(name.toStdString()); scope && *scope != session_->scope())
        session_->setScope(*scope);
}

// A section with no field list does nothing. The reset clip goes through commit, the same road as
// every other clip edit here.
void ToolPanelModel::resetSection(const QString& section) {
    const auto fields = SectionResets::fieldsOf(section);
    if (!ready() || !fields) return;
    session_->commit(SectionResets::resetting(clip(), *fields));
}

// Edits a copy of the clip, changing only its emphasis, and commits the whole copy. addedWord
// decides what the typed text adds to the list.
void ToolPanelModel::addEmphasis(const QString& typed) {
    if (!ready()) return;
    Clip edited = clip();
    edited.emphasis = wordsOf(addedWord(listOf(edited.emphasis), typed));
    session_->commit(edited);
}

// Like addEmphasis, but removedWord takes the word out of the clip's list before the copy is
// committed.
void ToolPanelModel::removeEmphasis(const QString& word) {
    if (!ready()) return;
    Clip edited = clip();
    edited.emphasis = wordsOf(removedWord(listOf(edited.emphasis), word));
    session_->commit(edited);
}

// --- Hook ------------------------------------------------------------------------------

QString ToolPanelModel::cappedHook(const QString& text) const {
    return QString::fromStdString(PanelRules::cappedHook(text.toStdString()));
}

QString ToolPanelModel::hookCounter(const QString& text) const { return PanelRules::hookCounter(text.toStdString()); }

bool ToolPanelModel::hookCounterWarns(const QString& text) const {
    return PanelRules::hookCounterWarns(text.toStdString());
}

QString ToolPanelModel::durationNote(double seconds) const { return PanelRules::durationNote(seconds); }

// The hook is stored exactly as given. Any capping is left to cappedHook, which the panel calls
// separately.
void ToolPanelModel::saveHook(const QString& text) {
    if (!ready()) return;
    Clip edited = clip();
    edited.hook = text.toStdString();
    session_->commit(edited);
}

// A requester set through setRequester wins over the controller. With neither set, the request is
// dropped. Both receive the session's clip ID text.
void ToolPanelModel::request(const QString& text) {
    if (!session_) return;
    if (requester_) requester_(text, session_->clipIDText());
    else if (controller_) controller_->requestChange(text, session_->clipIDText());
}

// After the request, the tool switches to ask only when it isn't already ask, so no redundant tool
// change is written.
void ToolPanelModel::askForMoreHooks() {
    if (!session_) return;
    // session_ is a QPointer and request may run outside code, so the next line checks it again
    // before using it.
    request(PanelRules::askForMoreHooks);
    // The ask panel shows the agent's work whether or not the run started.
    if (session_ && session_->tool() != EditorTool::ask) session_->setTool(EditorTool::ask);
}

// Shows the duration in the preview without committing it. The changed signal lets bindings
// re-read shownHookDuration, which follows the built preview.
void ToolPanelModel::previewHookDuration(double seconds) {
    if (!ready()) return;
    session_->previewStyleField(StyleField::hookDuration, seconds);
    emit changed(); // the slider shows what the preview shows
}

// Commits shownHookDuration rather than a passed value, so when the drag ends the stored duration
// is exactly what the preview last showed.
void ToolPanelModel::commitHookDuration() {
    if (ready()) session_->setStyleField(StyleField::hookDuration, shownHookDuration());
}

// --- Text overlays -----------------------------------------------------------------------------

void ToolPanelModel::addText() {
    if (session_) session_->addText();
}

// Returns -1 when the id is unknown or textSeekTime finds no output time. The selection is set
// before the seek time is worked out.
double ToolPanelModel::selectText(const QString& id) {
    const auto overlay = textOf(id);
    if (!overlay) return -1;
    session_->setSelection(EditorSelection::text(id.toStdString()));
    return PanelRules::textSeekTime(*overlay, session_->cuts()).value_or(-1);
}

void ToolPanelModel::deleteText(const QString& id) {
    if (session_) session_->deleteText(id.toStdString());
}

// Changes only the preview. commitTextWording writes the same change through updateText.
void ToolPanelModel::previewTextWording(const QString& id, const QString& text) {
    auto overlay = textOf(id);
    if (!overlay) return;
    overlay->text = text.toStdString();
    session_->previewText(*overlay);
}

void ToolPanelModel::commitTextWording(const QString& id, const QString& text) {
    auto overlay = textOf(id);
    if (!overlay) return; // deleted meanwhile: nothing to change
    overlay->text = text.toStdString();
    session_->updateText(*overlay);
}

// Only the three named fields are handled. An unknown field, or a template name that enumFromText
// can't parse, returns before updateText, so nothing is written.
void ToolPanelModel::setTextField(const QString& id, const QString& field, const QString& value) {
    auto overlay = textOf(id);
    if (!overlay) return;
    if (field == QLatin1String("template")) {
        const auto kind = enumFromText<TextOverlay::Template>(value.toStdString());
        if (!kind) return;
        overlay->templateKind = *kind;
    } else if (field == QLatin1String("textColor")) {
        overlay->textColor = value.toStdString();
    } else if (field == QLatin1String("accentColor")) {
        overlay->accentColor = value.toStdString();
    } else {
        return;
    }
    session_->updateText(*overlay);
}

// changed is emitted because texts() reports each size through shownTextSize, which reads the
// previewed clip.
void ToolPanelModel::previewTextSize(const QString& id, double size) {
    auto overlay = textOf(id);
    if (!overlay) return;
    overlay->size = size;
    session_->previewText(*overlay);
    emit changed();
}

// Commits the size the preview shows, not a value passed in, just as commitHookDuration does.
void ToolPanelModel::commitTextSize(const QString& id) {
    auto overlay = textOf(id);
    if (!overlay) return;
    overlay->size = shownTextSize(overlay->id);
    session_->updateText(*overlay);
}

// PanelRules::startingHere returns an adjusted copy that starts at the session's current source
// time. The copy is written through updateText.
void ToolPanelModel::startTextHere(const QString& id) {
    if (const auto overlay = textOf(id))
        session_->updateText(PanelRules::startingHere(*overlay, session_->sourceTime()));
}

// Mirrors startTextHere: the overlay's end moves to the current source time.
void ToolPanelModel::endTextHere(const QString& id) {
    if (const auto overlay = textOf(id)) session_->updateText(PanelRules::endingHere(*overlay, session_->sourceTime()));
}

// --- Layout --------------------------------------------------------------------------------------------

void ToolPanelModel::setAspect(const QString& raw) {
    // The raw text is parsed before the ready check, and an unparsable aspect leaves the clip
    // untouched.
    const auto aspect = enumFromText<Aspect>(raw.toStdString());
    if (!ready() || !aspect) return;
    Clip edited = clip();
    edited.aspect = *aspect;
    session_->commit(edited);
}

// "auto" is stored as no layout at all. Every per-piece override is cleared, so the whole-clip
// framing takes effect everywhere.
void ToolPanelModel::setFraming(const QString& raw) {
    const auto mode = enumFromText<LayoutMode>(raw.toStdString());
    if (!ready() || !mode) return;
    Clip edited = clip();
    edited.layout = *mode == LayoutMode::autoLayout ? std::nullopt : std::optional(*mode);
    edited.layoutOverrides.clear();
    session_->commit(edited);
}

// "auto" is refused here, because pieceAutomatic handles that case. There must also be a layout
// piece under the playhead.
void ToolPanelModel::setPieceLayout(const QString& raw) {
    const auto mode = enumFromText<LayoutMode>(raw.toStdString());
    if (!ready() || !mode || *mode == LayoutMode::autoLayout) return;
    const auto piece = session_->layoutPieceAtPlayhead();
    if (!piece) return;
    Clip edited = clip();
    edited.setLayout(*mode, PanelRules::pieceSpeaker(*mode, piece->segment.speaker), piece->span);
    session_->commit(edited);
}

// Passing no mode and no speaker for the piece's span hands that span back to the automatic
// layout.
void ToolPanelModel::pieceAutomatic() {
    if (!ready()) return;
    const auto piece = session_->layoutPieceAtPlayhead();
    if (!piece) return;
    Clip edited = clip();
    edited.setLayout(std::nullopt, std::nullopt, piece->span);
    session_->commit(edited);
}

// --- Brand ---------------------------------------------------------------------------------------------

QString ToolPanelModel::saveEpisodeStyle(const Style& style, bool staleRenders) {
    // An unchanged style returns "" without writing anything. On a failed save, the failure text
    // follows the prefix and nothing further happens.
    if (!session_ || style == episodeStyle()) return {};
    EpisodeDocuments& documents = session_->documents();
    if (const auto failure = documents.saveStyle(style))
        return QStringLiteral("The change wasn't saved: ") + QString::fromStdString(*failure);
    // Runs only after a successful save: renders are marked stale when asked, the preview is
    // rebuilt if needed, and then the panels re-read.
    if (staleRenders) documents.markRendersStale();
    session_->rebuildIfChanged();
    emit changed();
    return {};
}

// Copies the file into supportFolder_ before it is referenced. Logos go through the image
// importer, and everything else goes through the file importer.
QString ToolPanelModel::useBrandFile(const QString& kind, const QString& file) {
    if (!session_) return {};
    const bool logo = kind == QLatin1String("logo");
    const QString path = localFile(file);
    const auto imported =
        logo ? BrandFiles::importBrandImage(path, supportFolder_) : BrandFiles::importBrandFile(path, supportFolder_);
    if (!imported.path)
        return logo ? QStringLiteral("That file isn't an image Vantrel can read. Use a PNG, SVG or PDF.")
                    : QStringLiteral("That video couldn't be copied. Check it opens in a video player, then try again.");
    // The style is read after the import, and only the slot for this kind changes. Any kind other
    // than "logo" or "intro" sets the outro.
    Style style = episodeStyle();
    const std::string stored = imported.path->toStdString();
    if (logo) {
        style.logo.path = stored;
        style.logo.enabled = true;
    } else if (kind == QLatin1String("intro")) {
        style.introOutro.intro = stored;
    } else {
        style.introOutro.outro = stored;
    }
    return saveEpisodeStyle(style, false);
}

// Clearing the path and the enabled flag together leaves the brand panel with no logo to show.
QString ToolPanelModel::removeLogo() {
    if (!session_) return {};
    Style style = episodeStyle();
    style.logo.enabled = false;
    style.logo.path.reset();
    return saveEpisodeStyle(style, false);
}

// Any kind other than "intro" clears the outro.
QString ToolPanelModel::removeBumper(const QString& kind) {
    if (!session_) return {};
    Style style = episodeStyle();
    (kind == QLatin1String("intro") ? style.introOutro.intro : style.introOutro.outro).reset();
    return saveEpisodeStyle(style, false);
}

// The clip's own patch stores only a turn-off. Turning on drops the override so the episode
// decides again. If nothing else is left in the patch, the clip keeps no style patch at all.
void ToolPanelModel::setIntroOutroOn(bool on) {
    if (!ready()) return;
    Clip edited = clip();
    StylePatch patch = edited.style.value_or(StylePatch{});
    patch.introOutroEnabled = on ? std::nullopt : std::optional(false);
    edited.style = patch.isEmpty() ? std::nullopt : std::optional(patch);
    session_->commit(edited);
}

// --- Clean-up ------------------------------------------------------------------------------------------

void ToolPanelModel::cutKeptAgain() {
    // Empties the clip's keep list; keptCount then reads 0.
    if (!ready()) return;
    Clip edited = clip();
    edited.keep.clear();
    session_->commit(edited);
}

void ToolPanelModel::addCensorWord(const QString& typed) {
    // Censor words belong to the episode. They are saved with staleRenders set, and the save
    // message goes to reportSave instead of being returned.
    if (!session_) return;
    Style style = episodeStyle();
    style.cleanup.censorWords = wordsOf(addedWord(listOf(style.cleanup.censorWords), typed));
    session_->reportSave(saveEpisodeStyle(style, true));
}

void ToolPanelModel::removeCensorWord(const QString& word) {
    if (!session_) return;
    Style style = episodeStyle();
    style.cleanup.censorWords = wordsOf(removedWord(listOf(style.cleanup.censorWords), word));
    session_->reportSave(saveEpisodeStyle(style, true));
}

// --- Ask ---------------------------------------------------------------------------------------------------

bool ToolPanelModel::send(const QString& typed) {
    // askRequest gives nothing for blank input, and the caller then gets false. The last ask text
    // is recorded before the request goes out.
    const auto text = PanelRules::askRequest(typed);
    if (!text || !session_) return false;
    session_->setLastAskText(*text);
    request(*text);
    return true;
}

} // namespace vantrel
