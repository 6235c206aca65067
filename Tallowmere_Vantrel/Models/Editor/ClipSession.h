#pragma once
// The editing state of one clip while the clip editor is open: tool,
// selection, scope, playhead, undo and redo, the reframe tool. It keeps no
// copy of the clip: the clip is read from the episode's plan, and every edit
// is a changed copy that goes down one road (compare, undo snapshot, locked
// save, preview rebuild). A save that fails is shown and leaves no undo step.

#include "EditHistory.h"
#include "EditorTypes.h"
#include "SessionPorts.h"
#include "StyleFields.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class ClipSession final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A clip session is made by the episode screen for the clip it opens.")
    Q_PROPERTY(QString clipID READ clipIDText CONSTANT)
    Q_PROPERTY(QString tool READ toolText WRITE setToolText NOTIFY toolChanged)
    Q_PROPERTY(QString selectionKind READ selectionKindText NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionId READ selectionIdText NOTIFY selectionChanged)
    Q_PROPERTY(int selectionPart READ selectionPart NOTIFY selectionChanged)
    Q_PROPERTY(QString scope READ scopeText WRITE setScopeText NOTIFY scopeChanged)
    Q_PROPERTY(QString lastAsk READ lastAskText WRITE setLastAskText NOTIFY lastAskChanged)
    Q_PROPERTY(double time READ time NOTIFY timeChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY historyChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY historyChanged)
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)
    Q_PROPERTY(bool reframing READ reframing NOTIFY reframingChanged)
    Q_PROPERTY(QImage reframeStill READ reframeStill NOTIFY reframeStillChanged)
    Q_PROPERTY(QRectF reframeCrop READ reframeCropRect WRITE setReframeCropRect NOTIFY reframeCropChanged)
    Q_PROPERTY(bool reframeScreen READ reframeScreen NOTIFY reframingChanged)
    Q_PROPERTY(bool following READ following NOTIFY followingChanged)
    Q_PROPERTY(QString reframeNote READ reframeNoteText NOTIFY reframeNoteChanged)
    // The preview at the playhead as a picture, in automated runs only.
    Q_PROPERTY(QImage still READ still NOTIFY stillChanged)

public:
    // The playhead tick's period.
    static constexpr std::chrono::milliseconds tickEvery{33};
    // The source still under the reframe box fits this square.
    static constexpr int reframeStillSide = 1600;
    static constexpr double followFps = 10;
    // The automated run's still of the preview fits this box.
    static constexpr int stillWidth = 1080;
    static constexpr int stillHeight = 1920;

    // The documents and the player must outlive the session. Opens on the
    // tool another screen asked for (with episode scope), or on captions.
    ClipSession(SessionPorts ports, std::string clipID, QObject* parent = nullptr);
    ~ClipSession() override;

    const std::string& clipID() const { return clipID_; }
    EpisodeDocuments& documents() const { return documents_; }
    // The cut list of the scene on show; none before the first build.
    const CutList* cuts() const { return player_.cuts(); }
    // The clip as stored, or a 0–1 s placeholder when the plan has none with the id.
    Clip clip() const;
    bool hasClip() const;

    // The road of every clip edit: nothing when the copy equals the stored
    // clip or the clip has left the plan; else undo snapshot, save, rebuild.
    // True when the edit reached disk.
    bool commit(const Clip& edited);
    // Records the state before an edit (for callers that save themselves).
    void pushUndo();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    // Undo snapshots pushed in this session, never lowered but by an edit that failed to save.
    int edits() const { return edits_; }
    const EditHistory& history() const { return history_; }

    // The preview from a clip and episode style (the stored ones by default).
    void rebuild(std::optional<Clip> clip = std::nullopt, std::optional<Style> episodeStyle = std::nullopt);
    // Rebuilds when the preview was built from something other than the stored state.
    Q_INVOKABLE void rebuildIfChanged();
    struct BuiltFrom {
        Clip clip;
        Style style;
        bool operator==(const BuiltFrom&) const = default;
    };
    const std::optional<BuiltFrom>& builtFrom() const { return builtFrom_; }
    // The controller reloaded: readers of the clip read it again.
    void documentsReloaded();

    double time() const { return time_; }
    // In an automated run: a new still of the preview at the playhead; a
    // still asked for earlier and not yet made is dropped. Else nothing.
    Q_INVOKABLE void refreshStill();
    const QImage& still() const { return still_; }
    // The playhead in source seconds; the clip's start before the first build.
    double sourceTime() const;

    EditorTool tool() const { return tool_; }
    void setTool(EditorTool tool);
    const EditorSelection& selection() const { return selection_; }
    void setSelection(const EditorSelection& selection);
    EditScope scope() const { return scope_; }
    void setScope(EditScope scope);
    const std::optional<std::string>& lastAsk() const { return lastAsk_; }
    void setLastAsk(std::optional<std::string> text);

    // Content edits.
    void addBRoll(std::optional<std::string> file, BRoll::Mode mode);
    void updateBRoll(const BRoll& item);
    void removeBRoll(const std::string& id);
    Q_INVOKABLE void deletePart(int index);
    Q_INVOKABLE void restorePart(int index);
    void setSkipped(bool skip, double start, double end, const std::vector<double>& wordStarts);
    Q_INVOKABLE void splitAtPlayhead();
    Q_INVOKABLE void keepCut(double anchor);
    void trim(std::optional<double> start, std::optional<double> end, bool snap);
    Q_INVOKABLE void addText();
    void updateText(const TextOverlay& text);
    void deleteText(const std::string& id);
    // Shows the changed overlay without saving it.
    void previewText(const TextOverlay& text);

    // Style edits: the setting changed for this clip (its patch) or for the
    // whole episode, by the scope. False when the value is not of the setting's type.
    bool setStyleField(StyleField field, const StyleValue& value);
    // The change shown in the preview only.
    bool previewStyleField(StyleField field, const StyleValue& value);
    // The same from the interface: the patch field's name and a value (choices by name).
    Q_INVOKABLE bool setStyle(const QString& field, const QVariant& value);
    Q_INVOKABLE bool previewStyle(const QString& field, const QVariant& value);
    // Caption heights the end-to-end run sets and shows.
    static constexpr double fixedCaptionY = 0.22;
    static constexpr double fixedPreviewCaptionY = 0.6;
    Q_INVOKABLE void setCaptionYFixed();
    Q_INVOKABLE void previewCaptionYFixed();

    // Reframing and following.
    Q_INVOKABLE void startReframing();
    NormRect fitCrop(const NormRect& box, std::optional<double> height = std::nullopt) const;
    Q_INVOKABLE void applyReframe();
    Q_INVOKABLE void cancelReframing();
    Q_INVOKABLE void startFollowing();
    Q_INVOKABLE void clearReframe();
    bool isReframedAtPlayhead() const;
    std::vector<LayoutPiece> layoutPieces() const;
    std::optional<LayoutPiece> layoutPieceAtPlayhead() const;

    bool reframing() const { return reframing_; }
    const QImage& reframeStill() const { return reframeStill_; }
    const std::optional<TimeSpan>& reframePart() const { return reframePart_; }
    const NormRect& reframeCrop() const { return reframeCrop_; }
    void setReframeCrop(const NormRect& crop);
    bool reframeScreen() const { return reframeScreen_; }
    const std::vector<Pane>& reframePanes() const { return reframePanes_; }
    bool following() const { return following_; }
    const std::optional<std::string>& reframeNote() const { return reframeNote_; }

    // A save made outside the commit road: its message shown like the session's own ("" when it worked).
    void reportSave(const QString& message);

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    QString saveError() const { return saveError_; }

    // Interface forms of the fields.
    QString clipIDText() const { return QString::fromStdString(clipID_); }
    QString toolText() const;
    void setToolText(const QString& name);
    QString selectionKindText() const;
    QString selectionIdText() const { return QString::fromStdString(selection_.id); }
    int selectionPart() const { return selection_.part; }
    QString scopeText() const;
    void setScopeText(const QString& name);
    QString lastAskText() const { return lastAsk_ ? QString::fromStdString(*lastAsk_) : QString(); }
    void setLastAskText(const QString& text);
    QRectF reframeCropRect() const;
    void setReframeCropRect(const QRectF& rect);
    QString reframeNoteText() const { return reframeNote_ ? QString::fromStdString(*reframeNote_) : QString(); }

signals:
    void clipChanged();
    void toolChanged();
    void selectionChanged();
    void scopeChanged();
    void lastAskChanged();
    void timeChanged();
    void historyChanged();
    void saveErrorChanged();
    void reframingChanged();
    void reframeStillChanged();
    void reframeCropChanged();
    void followingChanged();
    void reframeNoteChanged();
    void stillChanged();
    // The preview on show changed after the edit that asked for it returned.
    void previewChanged();

private:
    void previewShown();
    // A save's outcome: shown when it failed, cleared when one worked.
    bool saved(const std::optional<std::string>& failure);
    void updateHistoryFlags(bool couldUndo, bool couldRedo);
    // Takes back the undo step of an edit whose save failed.
    void forgetFailedEdit();
    void step(bool undoing);
    void tick();
    void setTime(double seconds);
    void setReframing(bool open);
    void setFollowing(bool on);
    void setReframeNote(std::optional<std::string> note);
    void setReframeStill(QImage still);
    // The first built preview opens where an automated run asks, with the reframe tool when asked.
    void openFirstPreview();
    void setStill(QImage still);
    std::optional<std::filesystem::path> sourceFile() const;
    double currentSourceAspect() const;
    void followEnded(int run, const TimeSpan& part, const NormRect& box, double from, FollowResult result);
    // Drops a follow run that is going.
    void supersedeFollow();

    EpisodeDocuments& documents_;
    SessionPlayer& player_;
    TickSource* ticks_;
    SubjectFollower* follower_;
    StillSource* stills_;
    std::string clipID_;
    bool automated_;
    Automation::Environment environment_;

    EditorTool tool_ = EditorTool::captions;
    EditorSelection selection_{};
    EditScope scope_ = EditScope::episode;
    std::optional<std::string> lastAsk_;
    double time_ = 0;
    std::optional<BuiltFrom> builtFrom_;
    bool opened_ = false; // the first built preview has opened
    QImage still_;
    int stillRun_ = 0; // only the newest still asked for is kept
    EditHistory history_;
    int edits_ = 0;
    QString saveError_;

    bool reframing_ = false;
    QImage reframeStill_;
    std::optional<TimeSpan> reframePart_;
    NormRect reframeCrop_{0.3, 0, 0.3, 1};
    bool reframeScreen_ = false;
    std::vector<Pane> reframePanes_;
    bool following_ = false;
    std::optional<std::string> reframeNote_;
    int followRun_ = 0; // a result from an earlier run is dropped
};

} // namespace vantrel
