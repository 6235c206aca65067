/*
 * Drives the transcript column. TranscriptColumnModel pulls the clip, transcript, cut list and
 * playhead through a TranscriptPort and lays the transcript out as paragraphs.
 * TranscriptParagraphRows shows those paragraphs as a list model whose items role asks the column
 * for a row's words on each read. Port reports go through scheduleRefresh, which defers a rebuild.
 * rebuild compares what it last saw and keeps the rows when nothing shown has changed. Clicks,
 * menu actions, spelling fixes, selections and renames each edit a copy of the port's clip and
 * commit it, then call settle so the rows redraw.
 */
#include "TranscriptColumnModel.h"

#include "Kit/TimeLabels.h"
#include "Model/TextRules.h"
#include "Playback/Timecode.h"
#include "StackTranscriptPort.h"
#include "TranscriptQueries.h"

#include "Editor/ClipEditorStack.h"

#include <QTimer>

#include <cmath>

namespace vantrel {

using TranscriptLayout::Item;
using TranscriptLayout::Paragraph;
using MenuAction = TranscriptTexts::MenuRow::Action;

namespace {

// Returns none when the variable is unset; when it is set but empty, returns an empty string.
std::optional<std::string> processEnvironment(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qEnvironmentVariable(name).toStdString();
}

// menuRows uses these names and menuAction matches them back, so both directions go through this
// one mapping.
QString actionName(MenuAction action) {
    switch (action) {
    case MenuAction::divider: return QStringLiteral("divider");
    case MenuAction::fixSpelling: return QStringLiteral("fixSpelling");
    case MenuAction::fixSelected: return QStringLiteral("fixSelected");
    case MenuAction::changeBack: return QStringLiteral("changeBack");
    case MenuAction::skip: return QStringLiteral("skip");
    case MenuAction::bringBack: return QStringLiteral("bringBack");
    case MenuAction::startHere: return QStringLiteral("startHere");
    case MenuAction::endHere: return QStringLiteral("endHere");
    }
    return {};
}

} // namespace

// Rows.

TranscriptParagraphRows::TranscriptParagraphRows(TranscriptColumnModel& column) : column_(column) {}

int TranscriptParagraphRows::rowCount(const QModelIndex& parent) const {
    // A flat list: child indexes have no rows.
    return parent.isValid() ? 0 : int(column_.paragraphList().size());
}

QVariant TranscriptParagraphRows::data(const QModelIndex& index, int role) const {
    const auto& list = column_.paragraphList();
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= list.size()) return {};
    const Paragraph& paragraph = list[std::size_t(index.row())];
    const Transcript* transcript = column_.port() ? column_.port()->transcript() : nullptr;
    switch (role) {
    case paragraphIdRole: return paragraph.id;
    case startLabelRole: return durationLabel(paragraph.id);
    case speakerRole: return paragraph.speaker ? QString::fromStdString(*paragraph.speaker) : QString();
    case speakerNameRole: {
        const auto name = column_.speakerName(paragraph.speaker);
        // Falls back to "Speaker" when the transcript has no name or no transcript is loaded.
        return name ? QString::fromStdString(*name) : QStringLiteral("Speaker");
    }
    case speakerColorRole:
        return TranscriptTexts::speakerColor(TranscriptTexts::speakerColorIndex(transcript, paragraph.speaker));
    case headerRole: return paragraph.header ? QString::fromStdString(*paragraph.header) : QString();
    // Built fresh from the column's state on every read, so a dataChanged on itemsRole is enough
    // to move highlights.
    case itemsRole: return column_.itemsOf(std::size_t(index.row()));
    default: return {};
    }
}

QHash<int, QByteArray> TranscriptParagraphRows::roleNames() const {
    return {{paragraphIdRole, "paragraphId"}, {startLabelRole, "startLabel"},   {speakerRole, "speaker"},
            {speakerNameRole, "speakerName"}, {speakerColorRole, "speakerColor"}, {headerRole, "header"},
            {itemsRole, "items"}};
}

// The column.

TranscriptColumnModel::TranscriptColumnModel(QObject* parent)
    : QObject(parent), rows_(std::make_unique<TranscriptParagraphRows>(*this)), setting_(EditingSetting::stored()),
      environment_(processEnvironment) {
    // The editing flag is read once here; later changes go through toggleEditing or
    // setEditingSetting.
    editingSetting_ = setting_.read();
}

TranscriptColumnModel::~TranscriptColumnModel() {
    // Clears the callbacks so a port that outlives the model never calls into it.
    if (port_) {
        port_->onChanged = nullptr;
        port_->onPlayhead = nullptr;
    }
}

// A ClipEditorStack gets a StackTranscriptPort owned by the column; any other object leaves the
// column with no port.
void TranscriptColumnModel::setStackObject(QObject* stack) {
    if (stack == stack_) return;
    stack_ = stack;
    auto* editor = qobject_cast<ClipEditorStack*>(stack);
    std::unique_ptr<TranscriptPort> made = editor ? std::make_unique<StackTranscriptPort>(*editor) : nullptr;
    // attach runs before the move, so the old owned port still exists while its callbacks are
    // cleared.
    attach(made.get());
    ownPort_ = std::move(made);
}

// The given port is not owned; the old owned port is released only after attach has detached it.
void TranscriptColumnModel::setPort(TranscriptPort* port) {
    stack_ = nullptr;
    attach(port);
    ownPort_.reset();
}

void TranscriptColumnModel::attach(TranscriptPort* port) {
    // Forgetting the seen clip makes paragraphsStale report true, so the new port always gets a
    // full rebuild.
    seenClip_.reset();
    if (port_) {
        port_->onChanged = nullptr;
        port_->onPlayhead = nullptr;
    }
    port_ = port;
    if (port_) {
        port_->onChanged = [this] { scheduleRefresh(); };
        port_->onPlayhead = [this] { playheadMoved(); };
    }
    refresh();
    emit portChanged();
}

void TranscriptColumnModel::setEditingSetting(EditingSetting setting) {
    setting_ = std::move(setting);
    editingSetting_ = setting_.read();
    touchRows();
}

void TranscriptColumnModel::setAutomatedRun(bool on) {
    if (on == automatedRun_) return;
    automatedRun_ = on;
    emit portChanged();
}

// Read fresh from the port, unlike fixed_, which holds the transcript as of the last rebuild.
std::optional<Transcript> TranscriptColumnModel::fixedNow() const {
    if (!port_ || !port_->transcript()) return std::nullopt;
    const Clip clip = port_->clip();
    return TranscriptLayout::nearby(*port_->transcript(), clip).fixed(clip.fixes);
}

std::optional<Transcript::Word> TranscriptColumnModel::nearestWord(double t) const {
    if (!port_ || !port_->transcript()) return std::nullopt;
    // Any word of the episode, not only those shown.
    const Transcript whole = port_->transcript()->fixed(port_->clip().fixes);
    const auto index = TranscriptQueries::nearestWord(whole, t);
    if (!index) return std::nullopt;
    return whole.words[*index];
}

const CutList* TranscriptColumnModel::cutList() const {
    // Follows the last rebuild's choice: the port's scene cuts if it used them, otherwise the cuts
    // the column built, otherwise null.
    if (port_ && sceneCuts_) return port_->sceneCuts();
    return madeCuts_ ? &*madeCuts_ : nullptr;
}

// Several reports in one event-loop turn lead to one rebuild. rebuild clears the flag, so a direct
// refresh before the timer fires turns the timer into a no-op.
void TranscriptColumnModel::scheduleRefresh() {
    // Saves report a change before the preview is rebuilt; build once both are done.
    if (refreshPending_) return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (refreshPending_) refresh();
    });
}

void TranscriptColumnModel::refresh() { rebuild(); }

void TranscriptColumnModel::settle() {
    // An action may leave nothing stale, yet selection or spelling state still changed, so the
    // rows are redrawn anyway.
    if (!rebuild()) touchRows();
}

bool TranscriptColumnModel::rebuild() {
    refreshPending_ = false;
    const std::string oldID = clip_.id;
    // Most reports change nothing the column shows: keep the rows (and an open field) as they are.
    if (port_ && !paragraphsStale()) {
        playheadMoved();
        return false;
    }
    std::vector<Paragraph> built;
    std::optional<Transcript> near, fixed;
    std::optional<CutList> made;
    bool scene = false;
    Clip clip;
    if (port_) {
        clip = port_->clip();
        if (const Transcript* loaded = port_->transcript()) {
            near = TranscriptLayout::nearby(*loaded, clip);
            fixed = near->fixed(clip.fixes);
            // The port's scene cuts are preferred; without them the column builds cuts from the
            // clip, the episode style and the fixed transcript.
            if (port_->sceneCuts()) scene = true;
            else made = TranscriptLayout::cutsFor(clip, port_->episodeStyle(), *fixed);
            built = TranscriptLayout::paragraphs(clip, *fixed, scene ? port_->sceneCuts() : &*made);
        }
        // These snapshots hold the raw clip, the nearby transcript before fixes, a copy of the
        // scene cuts and the style; paragraphsStale compares against exactly these.
        seenClip_ = clip;
        seenTranscript_ = std::move(near);
        seenCuts_ = port_->sceneCuts() ? std::optional(*port_->sceneCuts()) : std::nullopt;
        seenStyle_ = port_->episodeStyle();
    }
    // The same rows change in place, so the list keeps its place; other rows start over.
    const bool sameRows = built.size() == paragraphs_.size();
    // The same paragraph count counts as the same rows. For example, 12 paragraphs before and
    // after gives one dataChanged over rows 0–11 instead of a reset, so the view keeps its scroll
    // position.
    if (!sameRows) rows_->beginResetModel();
    clip_ = std::move(clip);
    fixed_ = std::move(fixed);
    madeCuts_ = std::move(made);
    sceneCuts_ = scene;
    paragraphs_ = std::move(built);
    // Maps each word index to its paragraph, so a playhead move only refreshes the rows of the old
    // and new current word.
    rowOfWord_.clear();
    for (std::size_t row = 0; row < paragraphs_.size(); ++row)
        for (const Item& item : paragraphs_[row].items)
            if (!item.isPause()) rowOfWord_.emplace(item.word, row);
    edges_ = fixed_ ? TranscriptLayout::spanEdges(clip_, *fixed_) : TranscriptLayout::SpanEdges{};
    if (!sameRows) rows_->endResetModel();
    else if (!paragraphs_.empty()) emit rows_->dataChanged(rows_->index(0), rows_->index(int(paragraphs_.size()) - 1));

    // A change to a different clip drops the spelling field, the offer and the last click; the
    // first load, when the old id is empty, keeps them.
    if (!oldID.empty() && oldID != clip_.id) resetForClip();
    // Cleared so playheadMoved finds the current word again against the new rows.
    currentWord_.reset();
    playheadMoved();
    emit stateChanged();
    return true;
}

bool TranscriptColumnModel::paragraphsStale() const {
    // Stale when the clip differs, the transcript appears, disappears or its nearby words change,
    // the scene cuts appear, disappear or change, or the style differs.
    if (!seenClip_ || !(*seenClip_ == port_->clip())) return true;
    const Transcript* loaded = port_->transcript();
    if (loaded ? !(seenTranscript_ && *seenTranscript_ == TranscriptLayout::nearby(*loaded, *seenClip_))
               : seenTranscript_.has_value())
        return true;
    const CutList* cuts = port_->sceneCuts();
    if (cuts ? !(seenCuts_ && *seenCuts_ == *cuts) : seenCuts_.has_value()) return true;
    return !(seenStyle_ == port_->episodeStyle());
}

void TranscriptColumnModel::playheadMoved() {
    if (!port_ || !fixed_) return;
    const double t = port_->sourceTime();
    const auto word = TranscriptQueries::currentWord(*fixed_, clip_, cutList(), t);
    // Both the row losing the highlight and the row gaining it are refreshed, and only for the
    // items role.
    if (word != currentWord_) {
        for (const auto& changed : {currentWord_, word})
            if (changed)
                if (auto found = rowOfWord_.find(*changed); found != rowOfWord_.end()) {
                    const QModelIndex index = rows_->index(int(found->second));
                    emit rows_->dataChanged(index, index, {TranscriptParagraphRows::itemsRole});
                }
        currentWord_ = word;
    }
    const auto row = TranscriptQueries::currentParagraph(paragraphs_, t, clip_.isStory());
    if (row != currentRow_) {
        currentRow_ = row;
        emit currentRowChanged();
        // Follows the playhead with a scroll only during playback.
        if (row && port_->isPlaying()) emit scrollToRow(int(*row), true, true);
    }
}

void TranscriptColumnModel::touchRows() {
    if (!paragraphs_.empty())
        emit rows_->dataChanged(rows_->index(0), rows_->index(int(paragraphs_.size()) - 1));
    emit stateChanged();
}

// Per-clip state that must not carry over to another clip.
void TranscriptColumnModel::resetForClip() {
    spelling_.reset();
    spellingRun_ = false;
    offer_.reset();
    lastClick_.reset();
}

// Header.

TranscriptTexts::Hint TranscriptColumnModel::headerHint() const {
    return TranscriptTexts::headerHint(anchor_.has_value(), range_.has_value(), editMode());
}

QString TranscriptColumnModel::hintRow() const { return TranscriptTexts::hintRow(spelling_.has_value(), editMode()); }

void TranscriptColumnModel::toggleEditing() {
    // Persisted immediately; leaving or entering editing also drops the selection, any open run
    // fix and the automation's forced editing.
    editingSetting_ = !editingSetting_;
    setting_.write(editingSetting_);
    snapshotEditing_ = false;
    range_.reset();
    anchor_.reset();
    spellingRun_ = false;
    touchRows();
}

void TranscriptColumnModel::toggleSearch() {
    searching_ = !searching_;
    // Closing the search also clears the query, so no hits stay highlighted.
    if (!searching_) query_.clear();
    touchRows();
}

void TranscriptColumnModel::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    touchRows();
    // Each new query scrolls to its first hit, if there is one.
    if (auto row = firstHitRow()) emit scrollToRow(int(*row), true, false);
}

std::optional<std::size_t> TranscriptColumnModel::firstHitRow() const {
    if (!fixed_) return std::nullopt;
    return TranscriptQueries::firstHit(paragraphs_, *fixed_, query_.toStdString());
}

std::optional<std::size_t> TranscriptColumnModel::clipRow() const {
    return TranscriptQueries::firstInClip(paragraphs_, clip_);
}

void TranscriptColumnModel::setDraft(const QString& draft) {
    if (draft == draft_) return;
    draft_ = draft;
    emit draftChanged();
}

void TranscriptColumnModel::setRunDraft(const QString& draft) {
    if (draft == runDraft_) return;
    runDraft_ = draft;
    emit draftChanged();
}

void TranscriptColumnModel::setNewName(const QString& name) {
    if (name == newName_) return;
    newName_ = name;
    emit stateChanged();
}

// Derived lookups.

std::vector<Transcript::Word> TranscriptColumnModel::selectedWords(double from, double to) const {
    // Uses fixedNow, so the words reflect the port's current clip even before the deferred
    // rebuild.
    const auto fixed = fixedNow();
    if (!fixed) return {};
    return TranscriptQueries::selectedWords(*fixed, port_->clip(), from, to);
}

bool TranscriptColumnModel::isSkipped(const Transcript::Word& word) const {
    // A word counts as skipped when the cut list removes its midpoint.
    return TranscriptLayout::wordRemoved(cutList(), word.midpoint());
}

std::optional<std::string> TranscriptColumnModel::speakerName(const std::optional<std::string>& speaker) const {
    if (!port_ || !port_->transcript()) return std::nullopt;
    return port_->transcript()->speakerName(speaker);
}

const Transcript::Word* TranscriptColumnModel::wordAt(int row, int item) const {
    // Null for pauses and out-of-range indexes; the pointer points into fixed_ and is valid only
    // until the next rebuild.
    if (!fixed_ || row < 0 || std::size_t(row) >= paragraphs_.size()) return nullptr;
    const auto& items = paragraphs_[std::size_t(row)].items;
    if (item < 0 || std::size_t(item) >= items.size() || items[std::size_t(item)].isPause()) return nullptr;
    return &fixed_->words[items[std::size_t(item)].word];
}

// What a row draws.

QVariantList TranscriptColumnModel::itemsOf(std::size_t row) const {
    QVariantList result;
    if (row >= paragraphs_.size() || !fixed_) return result;
    const Transcript* loaded = port_ ? port_->transcript() : nullptr;
    const double t = port_ ? port_->sourceTime() : 0;
    const std::string query = query_.toStdString();
    const bool edit = editMode();
    const auto& items = paragraphs_[row].items;
    result.reserve(qsizetype(items.size()));
    for (const Item& item : items) {
        QVariantMap shown;
        const bool inside = clip_.contains(item.midpoint());
        shown[QStringLiteral("removed")] = item.removed;
        shown[QStringLiteral("inside")] = inside;
        if (item.isPause()) {
            shown[QStringLiteral("kind")] = QStringLiteral("pause");
            shown[QStringLiteral("label")] = TranscriptTexts::pauseLabel(item.span);
            shown[QStringLiteral("help")] = TranscriptTexts::pauseHelp(item.removed, edit);
        } else {
            const Transcript::Word& word = fixed_->words[item.word];
            const double mid = word.midpoint();
            // A word stays current slightly past its end, by TranscriptQueries::currentTail, and
            // never when it is removed or outside the clip.
            const bool current = inside && !item.removed && word.start <= t && t < word.end + TranscriptQueries::currentTail;
            // With a range, words are selected by their midpoint; without one, only the word
            // starting at the anchor is.
            const bool selected = range_ ? range_->contains(mid) : (anchor_ && *anchor_ == word.start);
            const bool unsure = edit && inside && !item.removed && word.isUnsure();
            const auto heard = inside && loaded ? loaded->heard(word, clip_.fixes) : std::nullopt;
            shown[QStringLiteral("kind")] = QStringLiteral("word");
            shown[QStringLiteral("text")] = QString::fromStdString(word.text);
            shown[QStringLiteral("current")] = current;
            shown[QStringLiteral("selected")] = selected;
            shown[QStringLiteral("hit")] = TranscriptQueries::isHit(word.text, query);
            shown[QStringLiteral("unsure")] = unsure;
            shown[QStringLiteral("spelling")] = spelling_ && *spelling_ == word.start;
            shown[QStringLiteral("startsSpan")] = inside && edges_.firstWordStarts.count(word.start) > 0;
            shown[QStringLiteral("endsSpan")] = inside && edges_.lastWordStarts.count(word.start) > 0;
            shown[QStringLiteral("help")] = TranscriptTexts::wordHelp(inside, item.removed, heard, unsure, edit);
        }
        result.push_back(shown);
    }
    return result;
}

// Clicks.

void TranscriptColumnModel::clickItem(int row, int item) {
    // Out-of-range rows and items are ignored; a pause goes to clickPause.
    if (row < 0 || std::size_t(row) >= paragraphs_.size()) return;
    const auto& items = paragraphs_[std::size_t(row)].items;
    if (item < 0 || std::size_t(item) >= items.size()) return;
    const Item chosen = items[std::size_t(item)];
    if (chosen.isPause()) {
        clickPause(chosen.span, chosen.removed);
        return;
    }
    const Transcript::Word word = fixed_->words[chosen.word];
    click(word);
}

void TranscriptColumnModel::click(const Transcript::Word& word) {
    if (!port_) return;
    // A shift-click with an anchor selects from the anchor to the clicked word. The anchor word's
    // end is looked up so it is fully covered: anchor word 5.0–5.4 s and clicked word 2.0–2.3 s
    // give the range 2.0–5.4 s.
    if (input_.shiftDown() && anchor_) {
        double anchorEnd = *anchor_;
        if (const auto fixed = fixedNow())
            for (const Transcript::Word& w : fixed->words)
                if (w.start == *anchor_) {
                    anchorEnd = w.end;
                    break;
                }
        // Extending the selection ends any pending offer and double-click tracking.
        range_ = TimeSpan{std::min(word.start, *anchor_), std::max(word.end, anchorEnd)};
        offer_.reset();
        lastClick_.reset();
        touchRows();
        return;
    }
    const auto now = input_.now();
    const Clip clip = port_->clip();
    const bool inside = clip.contains(word.midpoint());
    // A double click is a second click on the same word, within the platform interval, inside the
    // clip.
    if (lastClick_ && lastClick_->start == word.start && now - lastClick_->at <= input_.doubleClickInterval() && inside) {
        const int edits = lastClick_->edits;
        lastClick_.reset();
        // The first click's skip toggle is undone only if it made edits and nothing has been
        // edited since, so a double click in editing opens spelling without leaving the word
        // skipped.
        if (edits == port_->edits() && edits > 0 && editMode()) port_->undo();
        beginSpelling(word);
        settle();
        return;
    }
    const int before = port_->edits();
    anchor_ = word.start;
    range_.reset();
    // In editing, a click inside the clip toggles the word's skip. Otherwise, if the word's start
    // lies in the clip and maps through the scene cuts, playback pauses and seeks there.
    if (editMode() && inside) {
        skipWords({word}, !isSkipped(word));
    } else if (clip.contains(word.start + 0.01)) {
        if (const CutList* cuts = port_->sceneCuts())
            if (const auto output = cuts->outputTime(word.start)) {
                if (port_->isPlaying()) port_->pause();
                port_->seek(*output);
            }
    }
    const int after = port_->edits();
    // Stores −1 when this click made no edit, so a later double click never undoes someone else's
    // edit.
    lastClick_ = LastClick{word.start, now, after > before ? after : -1};
    settle();
}

void TranscriptColumnModel::skipWords(const std::vector<Transcript::Word>& words, bool skip) {
    if (!port_ || words.empty()) return;
    // Skipping sends no starts; bringing back sends each word's start. The span runs from the
    // first word's start to the last word's end.
    std::vector<double> starts;
    if (!skip)
        for (const Transcript::Word& word : words) starts.push_back(word.start);
    port_->setSkipped(skip, words.front().start, words.back().end, starts);
}

void TranscriptColumnModel::clickPause(const TimeSpan& pause, bool removed) {
    if (!port_) return;
    // A removed pause is brought back by its start; a kept pause is skipped only in editing, and
    // otherwise the click changes nothing.
    if (removed) port_->setSkipped(false, pause.start, pause.end, {pause.start});
    else if (editMode()) port_->setSkipped(true, pause.start, pause.end, {});
    settle();
}

// The word menu and the edges.

std::vector<TranscriptTexts::MenuRow> TranscriptColumnModel::wordMenu(const Transcript::Word& word) const {
    if (!port_) return {};
    const Clip clip = port_->clip();
    const bool inside = clip.contains(word.midpoint());
    std::optional<std::string> heard;
    if (inside && port_->transcript()) heard = port_->transcript()->heard(word, clip.fixes);
    int selected = 0;
    if (inside && range_ && range_->contains(word.midpoint())) {
        selected = int(selectedWords(range_->start, range_->end).size());
        // A single selected word does not count as a multi-word selection for the menu.
        if (selected < 2) selected = 0;
    }
    return TranscriptTexts::wordMenu(inside, isSkipped(word), heard, selected, clip.isStory());
}

QVariantList TranscriptColumnModel::menuRows(int row, int item) const {
    QVariantList result;
    const Transcript::Word* word = wordAt(row, item);
    if (!word) return result;
    for (const auto& menuRow : wordMenu(*word))
        result.push_back(QVariantMap{{QStringLiteral("action"), actionName(menuRow.action)},
                                     {QStringLiteral("title"), menuRow.title}});
    return result;
}

void TranscriptColumnModel::menuAction(int row, int item, const QString& action) {
    const Transcript::Word* found = wordAt(row, item);
    if (!found) return;
    const Transcript::Word word = *found;
    // Dividers and unknown names match nothing, so they do nothing.
    for (MenuAction candidate : {MenuAction::fixSpelling, MenuAction::fixSelected, MenuAction::changeBack,
                                 MenuAction::skip, MenuAction::bringBack, MenuAction::startHere, MenuAction::endHere})
        if (actionName(candidate) == action) runMenuAction(word, candidate);
}

void TranscriptColumnModel::runMenuAction(const Transcript::Word& word, MenuAction action) {
    if (!port_) return;
    const Clip clip = port_->clip();
    switch (action) {
    case MenuAction::divider: break;
    case MenuAction::fixSpelling: beginSpelling(word); break;
    case MenuAction::fixSelected:
        if (range_) beginRunSpelling(selectedWords(range_->start, range_->end));
        break;
    case MenuAction::changeBack: changeBack(word); break;
    case MenuAction::skip: skipWords({word}, true); break;
    case MenuAction::bringBack: skipWords({word}, false); break;
    // Start here keeps the clip's end and end here keeps its start; setClipEdges may still refuse
    // the result.
    case MenuAction::startHere: setClipEdges(word.start, clip.end); break;
    case MenuAction::endHere: setClipEdges(clip.start, word.end); break;
    }
    settle();
}

void TranscriptColumnModel::setClipEdges(double start, double end) {
    if (!port_) return;
    const double length = end - start;
    // Refuses clips shorter than 3 s and NaN edges.
    if (std::isnan(length) || length < 3) return;
    Clip edited = port_->clip();
    edited.start = start;
    edited.end = end;
    port_->commit(edited);
}

void TranscriptColumnModel::commitClip(const Clip& edited) {
    port_->commit(edited);
}

// Spelling.

void TranscriptColumnModel::beginSpelling(const Transcript::Word& word) {
    range_.reset();
    anchor_.reset();
    spellingRun_ = false;
    setDraft(QString::fromStdString(word.text));
    draftWasFocused_ = false;
    // The open field is keyed by the word's start time, which itemsOf and commitSpelling compare
    // against.
    spelling_ = word.start;
    touchRows();
    emit spellingFocusRequested();
}

void TranscriptColumnModel::commitSpelling(bool moveOn) {
    if (!spelling_) return;
    const double start = *spelling_;
    // Cleared first, so the field closes even when the commit returns early below.
    spelling_.reset();
    touchRows();
    const auto view = fixedNow();
    if (!view) return;
    const Transcript& loaded = *port_->transcript();
    const auto at = std::find_if(view->words.begin(), view->words.end(),
                                 [&](const Transcript::Word& w) { return w.start == start; });
    if (at == view->words.end()) return;
    const Transcript::Word word = *at;
    const Clip clip = port_->clip();
    std::optional<double> next;
    // The next in-clip word is found before committing, because the fix can change the words.
    for (auto later = at + 1; later != view->words.end(); ++later)
        if (clip.contains(later->midpoint())) {
            next = later->start;
            break;
        }
    const std::string typed = TranscriptTexts::collapseWhitespace(draft_.toStdString());
    // Empty or unchanged text commits nothing, but moving on still happens.
    if (!typed.empty() && typed != word.text) {
        Clip edited = clip;
        edited.fix({word}, typed, loaded);
        commitClip(edited);
        // The fix-all offer appears only when the normal forms differ and at least one word in the
        // edited clip still reads the old text.
        if (wordNormalForm(word.text) != wordNormalForm(typed)) {
            const int count = int(edited.wordsReading(word.text, loaded).size());
            if (count >= 1) offer_ = Offer{TranscriptTexts::trimPunctuation(word.text), typed, count};
        }
    }
    // Moving on reopens the field on the first word starting at or after the recorded next start,
    // with half a millisecond of tolerance.
    if (moveOn && next) {
        if (const auto again = fixedNow())
            for (const Transcript::Word& w : again->words)
                if (w.start >= *next - 0.0005) {
                    beginSpelling(w);
                    break;
                }
    }
    settle();
}

void TranscriptColumnModel::cancelSpelling() {
    if (!spelling_) return;
    spelling_.reset();
    touchRows();
}

void TranscriptColumnModel::draftFocusChanged(bool focused) {
    // Losing focus commits only after the field has held focus, so the moment before it first
    // gains focus does not commit.
    if (focused) draftWasFocused_ = true;
    else if (draftWasFocused_ && spelling_) commitSpelling(false);
}

void TranscriptColumnModel::beginRunSpelling(const std::vector<Transcript::Word>& words) {
    runWords_ = words;
    QStringList texts;
    for (const Transcript::Word& word : words) texts << QString::fromStdString(word.text);
    setRunDraft(texts.join(QLatin1Char(' ')));
    spellingRun_ = true;
    touchRows();
    // The focus request goes out on the next event-loop turn, after touchRows has updated the
    // rows.
    QTimer::singleShot(0, this, [this] { emit runFocusRequested(); });
}

void TranscriptColumnModel::beginRunSpellingSelection() {
    if (range_) beginRunSpelling(selectedWords(range_->start, range_->end));
}

void TranscriptColumnModel::commitRunSpelling() {
    if (!port_ || !port_->transcript()) return;
    Clip edited = port_->clip();
    // The whole run of words is replaced by the run draft as one fix.
    edited.fix(runWords_, runDraft_.toStdString(), *port_->transcript());
    commitClip(edited);
    spellingRun_ = false;
    range_.reset();
    anchor_.reset();
    settle();
}

void TranscriptColumnModel::cancelRunSpelling() {
    spellingRun_ = false;
    touchRows();
}

void TranscriptColumnModel::fixAll() {
    if (!port_ || !port_->transcript() || !offer_) return;
    Clip edited = port_->clip();
    edited.fixEvery(offer_->old, offer_->replacement, *port_->transcript());
    commitClip(edited);
    offer_.reset();
    settle();
}

void TranscriptColumnModel::dismissOffer() {
    offer_.reset();
    touchRows();
}

void TranscriptColumnModel::changeBack(const Transcript::Word& word) {
    if (!port_) return;
    Clip edited = port_->clip();
    edited.unfix(word);
    commitClip(edited);
    settle();
}

// Foot bars.

QString TranscriptColumnModel::footBar() const {
    if (range_) {
        // Shows the run bar only while a run fix is open over words; otherwise a range shows the
        // selection bar. An offer shows only when there is no range.
        if (spellingRun_ && !selectedWords(range_->start, range_->end).empty()) return QStringLiteral("run");
        return QStringLiteral("selection");
    }
    if (offer_) return QStringLiteral("offer");
    return {};
}

TranscriptTexts::SelectionBar TranscriptColumnModel::selectionBarFor() const {
    if (!range_) return {};
    const auto words = selectedWords(range_->start, range_->end);
    const bool allSkipped =
        !words.empty() && std::all_of(words.begin(), words.end(), [&](const auto& w) { return isSkipped(w); });
    return TranscriptTexts::selectionBar(int(words.size()), range_->start, range_->end, allSkipped, editMode(),
                                         clip_.isStory());
}

QString TranscriptColumnModel::selectionCount() const { return selectionBarFor().count; }
bool TranscriptColumnModel::selectionSpelling() const { return selectionBarFor().spellingButton; }
QString TranscriptColumnModel::selectionAction() const { return selectionBarFor().actionTitle; }

QString TranscriptColumnModel::offerText() const {
    return offer_ ? TranscriptTexts::offerText(offer_->count, QString::fromStdString(offer_->old)) : QString();
}

QString TranscriptColumnModel::offerHelp() const {
    return offer_ ? QStringLiteral("Spell them \u201c%1\u201d too").arg(QString::fromStdString(offer_->replacement))
                  : QString();
}

void TranscriptColumnModel::clearSelection() {
    range_.reset();
    anchor_.reset();
    touchRows();
}

void TranscriptColumnModel::selectionBarAction() {
    if (!range_) return;
    const TimeSpan span = *range_;
    const auto bar = selectionBarFor();
    const auto words = selectedWords(span.start, span.end);
    switch (bar.action) {
    case TranscriptTexts::SelectionBar::Action::skip: skipWords(words, true); break;
    case TranscriptTexts::SelectionBar::Action::bringBack: skipWords(words, false); break;
    case TranscriptTexts::SelectionBar::Action::trim: setClipEdges(span.start, span.end); break;
    // With no action, the selection stays as it is.
    case TranscriptTexts::SelectionBar::Action::none: return;
    }
    range_.reset();
    anchor_.reset();
    settle();
}

// Speakers.

void TranscriptColumnModel::beginRename(int row) {
    if (row < 0 || std::size_t(row) >= paragraphs_.size()) return;
    beginRename(paragraphs_[std::size_t(row)].speaker);
}

void TranscriptColumnModel::beginRename(const std::optional<std::string>& speaker) {
    // A paragraph without a speaker can be renamed too; the field starts with the current name, or
    // empty.
    renaming_ = speaker;
    const auto name = speakerName(speaker);
    newName_ = name ? QString::fromStdString(*name) : QString();
    emit stateChanged();
}

void TranscriptColumnModel::commitRename() {
    if (renaming_ && port_) {
        const std::string name = TranscriptTexts::trimBlanks(newName_.toStdString());
        // A blank name is dropped, but the rename ends either way.
        if (!name.empty()) port_->renameSpeaker(*renaming_, name);
    }
    renaming_.reset();
    settle();
}

void TranscriptColumnModel::cancelRename() {
    if (!renaming_) return;
    renaming_.reset();
    emit stateChanged();
}

// Appearing.

void TranscriptColumnModel::appeared() {
    runAutomation();
    if (auto row = clipRow()) emit scrollToRow(int(*row), false, false);
}

void TranscriptColumnModel::runAutomation() {
    // Runs only on automated runs with an environment reader, each step keyed by one variable.
    if (!automatedRun_ || !environment_) return;
    // Forces editing for the run without changing the stored setting.
    if (environment_("VANTREL_TRANSCRIPT") == std::optional<std::string>("edit")) {
        snapshotEditing_ = true;
        touchRows();
    }
    // VANTREL_FIX is parsed into a time and a text; the nearest word is spelled with that text and
    // committed.
    if (const auto value = environment_("VANTREL_FIX"))
        if (const auto fix = TranscriptQueries::parseFix(*value))
            if (const auto nearest = nearestWord(fix->first)) {
                beginSpelling(*nearest);
                setDraft(QString::fromStdString(fix->second));
                commitSpelling(false);
            }
    if (const auto value = environment_("VANTREL_SPELL"))
        if (const auto seconds = secondsFromTimecode(*value))
            if (const auto nearest = nearestWord(*seconds)) beginSpelling(*nearest);
    if (const auto value = environment_("VANTREL_RUN"))
        if (const auto run = TranscriptQueries::parseRun(*value)) {
            // VANTREL_RUN opens a run fix from the word nearest the first time to the word nearest
            // the second.
            const auto from = nearestWord(run->first), to = nearestWord(run->second);
            if (from && to) {
                range_ = TimeSpan{from->start, to->end};
                beginRunSpelling(selectedWords(range_->start, range_->end));
            }
        }
}

} // namespace vantrel
