#pragma once
// The transcript column of the clip editor: its view state (selection,
// search, edit mode, spelling editors, offer, renaming), the paragraphs it
// shows and everything a click, the word menu, the foot bars and the speaker
// editor do. It reads the clip, transcript and preview through a
// TranscriptPort and edits only through the clip session behind it.

#include "TranscriptParagraphs.h"
#include "TranscriptPort.h"
#include "TranscriptTexts.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <unordered_map>

namespace vantrel {

class ClipEditorStack;
class TranscriptColumnModel;

// The paragraphs as rows; a row's words are made when a delegate asks for them.
class TranscriptParagraphRows final : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the transcript column.")
public:
    enum Role { paragraphIdRole = Qt::UserRole + 1, startLabelRole, speakerRole, speakerNameRole, speakerColorRole,
                headerRole, itemsRole };
    explicit TranscriptParagraphRows(TranscriptColumnModel& column);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    friend class TranscriptColumnModel;
    TranscriptColumnModel& column_;
};

class TranscriptColumnModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* stack READ stackObject WRITE setStackObject NOTIFY portChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY portChanged)
    Q_PROPERTY(vantrel::TranscriptParagraphRows* paragraphs READ rows CONSTANT)
    Q_PROPERTY(bool editMode READ editMode NOTIFY stateChanged)
    Q_PROPERTY(QString editHelp READ editHelp NOTIFY stateChanged)
    Q_PROPERTY(QString headerHint READ headerHintText NOTIFY stateChanged)
    Q_PROPERTY(bool headerHintPending READ headerHintPending NOTIFY stateChanged)
    Q_PROPERTY(QString hintRow READ hintRow NOTIFY stateChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY stateChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY stateChanged)
    Q_PROPERTY(bool spellingOpen READ spellingOpen NOTIFY stateChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(QString runDraft READ runDraft WRITE setRunDraft NOTIFY draftChanged)
    Q_PROPERTY(QString footBar READ footBar NOTIFY stateChanged)
    Q_PROPERTY(QString selectionCount READ selectionCount NOTIFY stateChanged)
    Q_PROPERTY(bool selectionSpelling READ selectionSpelling NOTIFY stateChanged)
    Q_PROPERTY(QString selectionAction READ selectionAction NOTIFY stateChanged)
    Q_PROPERTY(QString offerText READ offerText NOTIFY stateChanged)
    Q_PROPERTY(QString offerHelp READ offerHelp NOTIFY stateChanged)
    Q_PROPERTY(QString renaming READ renaming NOTIFY stateChanged)
    Q_PROPERTY(bool renamingOpen READ renamingOpen NOTIFY stateChanged)
    Q_PROPERTY(QString newName READ newName WRITE setNewName NOTIFY stateChanged)
    Q_PROPERTY(int currentRow READ currentRow NOTIFY currentRowChanged)
    Q_PROPERTY(bool automatedRun READ automatedRun WRITE setAutomatedRun NOTIFY portChanged)

public:
    struct Offer {
        std::string old;
        std::string replacement;
        int count = 0;
        bool operator==(const Offer&) const = default;
    };
    struct LastClick {
        double start = 0;
        std::chrono::steady_clock::time_point at{};
        int edits = -1;
    };

    explicit TranscriptColumnModel(QObject* parent = nullptr);
    ~TranscriptColumnModel() override;

    // The editor's stack (a ClipEditorStack); the column reads it through its adapter.
    QObject* stackObject() const { return stack_; }
    void setStackObject(QObject* stack);
    // Reads `port` (not owned) instead of a stack's adapter.
    void setPort(TranscriptPort* port);
    TranscriptPort* port() const { return port_; }
    bool ready() const { return port_ != nullptr; }
    void setClickInput(ClickInput input) { input_ = std::move(input); }
    void setEditingSetting(EditingSetting setting);
    // Where automated runs read their variables; the process environment by default.
    void setEnvironment(std::function<std::optional<std::string>(const char*)> read) { environment_ = std::move(read); }
    bool automatedRun() const { return automatedRun_; }
    void setAutomatedRun(bool on);

    // Builds the paragraphs again from the port (also done after every change it reports).
    Q_INVOKABLE void refresh();
    TranscriptParagraphRows* rows() const { return rows_.get(); }
    const std::vector<TranscriptLayout::Paragraph>& paragraphList() const { return paragraphs_; }
    // The fixed transcript the paragraphs were built from (none without a transcript).
    const Transcript* fixedTranscript() const { return fixed_ ? &*fixed_ : nullptr; }
    const TranscriptLayout::SpanEdges& spanEdges() const { return edges_; }
    const CutList* cutList() const;

    // View state.
    bool editMode() const { return editingSetting_ || snapshotEditing_; }
    bool editingSetting() const { return editingSetting_; }
    bool snapshotEditing() const { return snapshotEditing_; }
    const std::optional<double>& anchor() const { return anchor_; }
    const std::optional<TimeSpan>& range() const { return range_; }
    const std::optional<double>& spelling() const { return spelling_; }
    bool spellingRun() const { return spellingRun_; }
    const std::optional<Offer>& offer() const { return offer_; }
    const std::optional<LastClick>& lastClick() const { return lastClick_; }
    TranscriptTexts::Hint headerHint() const;
    QString headerHintText() const { return headerHint().text; }
    bool headerHintPending() const { return headerHint().pending; }
    QString hintRow() const;
    QString editHelp() const { return TranscriptTexts::editSwitchHelp(editMode()); }
    bool searching() const { return searching_; }
    QString query() const { return query_; }
    void setQuery(const QString& query);
    bool spellingOpen() const { return spelling_.has_value(); }
    QString draft() const { return draft_; }
    void setDraft(const QString& draft);
    QString runDraft() const { return runDraft_; }
    void setRunDraft(const QString& draft);
    // "selection", "run", "offer" or empty.
    QString footBar() const;
    QString selectionCount() const;
    bool selectionSpelling() const;
    QString selectionAction() const;
    TranscriptTexts::SelectionBar selectionBarFor() const;
    QString offerText() const;
    QString offerHelp() const;
    QString renaming() const { return renaming_ ? QString::fromStdString(*renaming_) : QString(); }
    bool renamingOpen() const { return renaming_.has_value(); }
    QString newName() const { return newName_; }
    void setNewName(const QString& name);
    int currentRow() const { return currentRow_ ? int(*currentRow_) : -1; }

    // Derived lookups.
    std::vector<Transcript::Word> selectedWords(double from, double to) const;
    bool isSkipped(const Transcript::Word& word) const;
    // The word of the whole fixed transcript whose start is nearest t.
    std::optional<Transcript::Word> nearestWord(double t) const;

    // The header and search.
    Q_INVOKABLE void toggleEditing();
    Q_INVOKABLE void toggleSearch();

    // Clicks (by row and item of the paragraphs).
    Q_INVOKABLE void clickItem(int row, int item);
    void click(const Transcript::Word& word);
    void clickPause(const TimeSpan& pause, bool removed);
    void skipWords(const std::vector<Transcript::Word>& words, bool skip);

    // The word menu and the clip's edges.
    std::vector<TranscriptTexts::MenuRow> wordMenu(const Transcript::Word& word) const;
    Q_INVOKABLE QVariantList menuRows(int row, int item) const;
    Q_INVOKABLE void menuAction(int row, int item, const QString& action);
    void runMenuAction(const Transcript::Word& word, TranscriptTexts::MenuRow::Action action);
    void setClipEdges(double start, double end);

    // Spelling.
    void beginSpelling(const Transcript::Word& word);
    Q_INVOKABLE void commitSpelling(bool moveOn);
    Q_INVOKABLE void cancelSpelling();
    Q_INVOKABLE void draftFocusChanged(bool focused);
    void beginRunSpelling(const std::vector<Transcript::Word>& words);
    Q_INVOKABLE void beginRunSpellingSelection();
    Q_INVOKABLE void commitRunSpelling();
    Q_INVOKABLE void cancelRunSpelling();
    Q_INVOKABLE void fixAll();
    Q_INVOKABLE void dismissOffer();
    void changeBack(const Transcript::Word& word);

    // The selection bar.
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void selectionBarAction();

    // Speakers.
    Q_INVOKABLE void beginRename(int row);
    void beginRename(const std::optional<std::string>& speaker);
    Q_INVOKABLE void commitRename();
    Q_INVOKABLE void cancelRename();
    std::optional<std::string> speakerName(const std::optional<std::string>& speaker) const;

    // Shown: the automation of automated runs, then the clip scrolled to.
    Q_INVOKABLE void appeared();
    void runAutomation();
    // The rows a scroll goes to.
    std::optional<std::size_t> clipRow() const;
    std::optional<std::size_t> firstHitRow() const;

    // A row's items as the view draws them.
    QVariantList itemsOf(std::size_t row) const;

signals:
    void portChanged();
    void stateChanged();
    void draftChanged();
    void currentRowChanged();
    // Scroll requests for the list: to the clip (top), to a hit (centre), following playback (centre, animated).
    void scrollToRow(int row, bool centre, bool animated);
    // The inline spelling field is to take focus.
    void spellingFocusRequested();
    void runFocusRequested();

private:
    void attach(TranscriptPort* port);
    void playheadMoved();
    void scheduleRefresh();
    // Builds the rows again when what they show changed; false when nothing did.
    bool rebuild();
    // After a user's action: the rows rebuilt, or at least redrawn for the changed view state.
    void settle();
    // Whether the clip, transcript, preview cuts or style differ from what the rows were built from.
    bool paragraphsStale() const;
    void touchRows();
    void setState();
    // The fixed transcript around the clip as the port holds it now.
    std::optional<Transcript> fixedNow() const;
    const Transcript::Word* wordAt(int row, int item) const;
    void resetForClip();
    void commitClip(const Clip& edited);

    std::unique_ptr<TranscriptParagraphRows> rows_;
    QPointer<QObject> stack_;
    std::unique_ptr<TranscriptPort> ownPort_;
    TranscriptPort* port_ = nullptr;
    ClickInput input_ = ClickInput::system();
    EditingSetting setting_;
    std::function<std::optional<std::string>(const char*)> environment_;
    bool automatedRun_ = false;
    bool refreshPending_ = false;

    // What the rows were built from.
    std::optional<Clip> seenClip_;
    std::optional<Transcript> seenTranscript_; // the part near the clip
    std::optional<CutList> seenCuts_;
    Style seenStyle_;

    // Built from the port.
    Clip clip_;
    std::optional<Transcript> fixed_;
    std::optional<CutList> madeCuts_; // when the preview has none
    bool sceneCuts_ = false;
    std::vector<TranscriptLayout::Paragraph> paragraphs_;
    std::unordered_map<std::size_t, std::size_t> rowOfWord_;
    TranscriptLayout::SpanEdges edges_;
    std::optional<std::size_t> currentWord_;
    std::optional<std::size_t> currentRow_;

    // View state.
    std::optional<double> anchor_;
    std::optional<TimeSpan> range_;
    std::optional<std::string> renaming_;
    QString newName_;
    bool searching_ = false;
    QString query_;
    bool editingSetting_ = false;
    bool snapshotEditing_ = false;
    std::optional<double> spelling_;
    QString draft_;
    bool draftWasFocused_ = false;
    bool spellingRun_ = false;
    QString runDraft_;
    std::vector<Transcript::Word> runWords_;
    std::optional<Offer> offer_;
    std::optional<LastClick> lastClick_;
};

} // namespace vantrel
