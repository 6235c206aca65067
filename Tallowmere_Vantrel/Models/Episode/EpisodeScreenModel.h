#pragma once
// The episode screen's view-model: its own state (tab, open clip, a clip made
// by hand, the export sheet and the discard confirmation), the layout that
// state and the episode pick, and the header's words read from the episode's
// controller. The menu's actions go through the app model.

#include "Episode/EpisodeScreenRules.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantrel {

class AppModel;
class ClipEditorStack;
class EpisodeController;

class EpisodeScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* appModel READ appModelObject WRITE setAppModel NOTIFY bindingChanged)
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setController NOTIFY bindingChanged)
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY stateChanged)
    Q_PROPERTY(QString openClip READ openClip WRITE setOpenClip NOTIFY stateChanged)
    Q_PROPERTY(bool making READ making NOTIFY stateChanged)
    Q_PROPERTY(double makingStart READ makingStart NOTIFY stateChanged)
    Q_PROPERTY(double makingEnd READ makingEnd NOTIFY stateChanged)
    Q_PROPERTY(bool showExport READ showExport WRITE setShowExport NOTIFY stateChanged)
    Q_PROPERTY(bool confirmDiscard READ confirmDiscard WRITE setConfirmDiscard NOTIFY stateChanged)
    Q_PROPERTY(QString layout READ layout NOTIFY episodeChanged)
    Q_PROPERTY(QString title READ title NOTIFY episodeChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY episodeChanged)
    Q_PROPERTY(int statusTone READ statusTone NOTIFY episodeChanged)
    Q_PROPERTY(QString details READ details NOTIFY episodeChanged)
    Q_PROPERTY(QString exportLine READ exportLine NOTIFY episodeChanged)
    Q_PROPERTY(QString projectProblem READ projectProblem NOTIFY episodeChanged)
    Q_PROPERTY(QString suggestedTitle READ suggestedTitle NOTIFY episodeChanged)
    Q_PROPERTY(QString suggestionAgent READ suggestionAgent NOTIFY episodeChanged)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY episodeChanged)
    Q_PROPERTY(bool showsExport READ showsExport NOTIFY episodeChanged)
    Q_PROPERTY(bool showsScheduleClips READ showsScheduleClips NOTIFY episodeChanged)
    Q_PROPERTY(vantrel::ClipEditorStack* editor READ editor NOTIFY editorChanged)

public:
    using Clock = std::function<QDateTime()>;

    explicit EpisodeScreenModel(QObject* parent = nullptr);
    ~EpisodeScreenModel() override;

    QObject* appModelObject() const;
    void setAppModel(QObject* model);
    QObject* controllerObject() const;
    void setController(QObject* controller);

    // The screen's own state.
    QString tab() const { return EpisodeScreen::tabName(tab_); }
    void setTab(const QString& tab);
    QString openClip() const { return openClip_.value_or(QString()); }
    void setOpenClip(const QString& clipID); // empty: none
    bool making() const { return making_.has_value(); }
    double makingStart() const;
    double makingEnd() const;
    bool showExport() const { return showExport_; }
    void setShowExport(bool on);
    bool confirmDiscard() const { return confirmDiscard_; }
    void setConfirmDiscard(bool on);

    // "setup", "making", "editor" or "episode".
    QString layout() const;
    QString title() const;
    QString statusText() const;
    int statusTone() const;
    QString details() const;
    // The episode's export, going or ended, while no export sheet shows it; empty without one.
    QString exportLine() const;
    // Why project.json can't be used (which file, where it breaks); empty while it reads.
    QString projectProblem() const;
    // Empty while no title is offered.
    QString suggestedTitle() const;
    // "Codex" for an episode of codex, else "Claude Code".
    QString suggestionAgent() const;
    // { value, title, badge } for the tab bar.
    QVariantList tabs() const;
    bool showsExport() const;
    bool showsScheduleClips() const;
    // The open clip's editor while the editor layout shows; none otherwise.
    ClipEditorStack* editor() const { return editor_.get(); }

    // The user's moves.
    Q_INVOKABLE void chooseTab(const QString& tab);        // also closes the open clip
    Q_INVOKABLE void scheduleClips();                      // schedule tab, no open clip
    Q_INVOKABLE void makeClip(bool hasSpan, double start = 0, double end = 0);
    Q_INVOKABLE void madeClip(const QString& clipID);      // back to the clips tab with it open
    Q_INVOKABLE void stopMaking();
    // The title to store after an edit, or empty when nothing is to be stored.
    Q_INVOKABLE QString titleToStore(const QString& typed) const;
    // The episode menu.
    Q_INVOKABLE void newEpisodeFromThisVideo();
    Q_INVOKABLE void showInFileManager();
    Q_INVOKABLE void askToDelete();
    Q_INVOKABLE void backToLibrary();

    void setClock(Clock clock) { clock_ = std::move(clock); }
    void setShowItem(std::function<void(const QString&)> show) { showItem_ = std::move(show); }

signals:
    void bindingChanged();
    void stateChanged();
    void episodeChanged();
    void editorChanged();

private:
    void changedState();
    // Makes the open clip's editor, or lets it go, to match the layout.
    void updateEditor();
    // Another screen asked the controller to have a clip opened.
    void answerClipRequest();
    bool openClipInPlan() const;
    // Where the hand clip maker starts, for the span asked for.
    TimeSpan makingSpanNow() const;

    QPointer<AppModel> app_;
    QPointer<EpisodeController> controller_;
    QMetaObject::Connection changedConnection_;
    QMetaObject::Connection requestConnection_;
    QMetaObject::Connection exportConnection_;
    EpisodeScreen::Tab tab_ = EpisodeScreen::Tab::clips;
    std::optional<QString> openClip_;
    std::optional<std::optional<TimeSpan>> making_;
    bool showExport_ = false;
    bool confirmDiscard_ = false;
    Clock clock_;
    std::function<void(const QString&)> showItem_;
    std::unique_ptr<ClipEditorStack> editor_;
};

} // namespace vantrel
