#pragma once
// The tool panel's view-model: what each panel shows, read afresh from the
// clip session and the episode on every change, and the panels' actions,
// each one going through the session (clip edits, scoped style setters) or,
// for episode-wide files and words, straight into style.json without an
// undo step.

#include "Editor/ClipSession.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vantrel {

class EpisodeController;

class ToolPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantrel::ClipSession* session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setControllerObject NOTIFY sessionChanged)
    // The editor stack: its new players mean a new preview scene.
    Q_PROPERTY(QObject* stack READ stack WRITE setStack NOTIFY sessionChanged)
    // Where chosen logos and bumpers are copied ("Brand" inside it); empty: the application's data folder.
    Q_PROPERTY(QString supportFolder READ supportFolder WRITE setSupportFolder NOTIFY sessionChanged)

    Q_PROPERTY(QString tool READ tool NOTIFY changed)
    Q_PROPERTY(QString header READ header NOTIFY changed)
    Q_PROPERTY(bool hasScope READ hasScope NOTIFY changed)
    Q_PROPERTY(QString scope READ scope NOTIFY changed)
    Q_PROPERTY(QVariantMap marks READ marks NOTIFY changed)

    Q_PROPERTY(QVariantMap captions READ captions NOTIFY changed)
    Q_PROPERTY(QStringList emphasis READ emphasis NOTIFY changed)
    Q_PROPERTY(QVariantMap hookLook READ hookLook NOTIFY changed)
    Q_PROPERTY(QString clipHook READ clipHook NOTIFY changed)

    Q_PROPERTY(QVariantList texts READ texts NOTIFY changed)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY changed)

    Q_PROPERTY(QString aspect READ aspect NOTIFY changed)
    Q_PROPERTY(QString framing READ framing NOTIFY changed)
    Q_PROPERTY(QVariantMap piece READ piece NOTIFY changed)
    Q_PROPERTY(QString framingHint READ framingHint NOTIFY changed)
    Q_PROPERTY(bool reframedAtPlayhead READ reframedAtPlayhead NOTIFY changed)
    Q_PROPERTY(QVariantList crops READ crops NOTIFY changed)
    Q_PROPERTY(QString reframeNote READ reframeNote NOTIFY changed)

    Q_PROPERTY(QVariantMap brand READ brand NOTIFY changed)

    Q_PROPERTY(bool removeFillers READ removeFillers NOTIFY changed)
    Q_PROPERTY(bool removePauses READ removePauses NOTIFY changed)
    Q_PROPERTY(QString cleanupHint READ cleanupHint NOTIFY changed)
    Q_PROPERTY(int keptCount READ keptCount NOTIFY changed)
    Q_PROPERTY(QStringList censorWords READ censorWords NOTIFY changed)

    Q_PROPERTY(QString agentName READ agentName NOTIFY changed)
    Q_PROPERTY(QString askHint READ askHint NOTIFY changed)
    Q_PROPERTY(QString askPlaceholder READ askPlaceholder NOTIFY changed)
    Q_PROPERTY(QStringList suggestions READ suggestions CONSTANT)

public:
    explicit ToolPanelModel(QObject* parent = nullptr);

    ClipSession* session() const { return session_; }
    void setSession(ClipSession* session);
    QObject* controllerObject() const;
    void setControllerObject(QObject* controller);
    QObject* stack() const { return stack_; }
    void setStack(QObject* stack);
    QString supportFolder() const { return supportFolder_; }
    void setSupportFolder(const QString& folder);
    // How a change request reaches the agent (the controller's by default).
    void setRequester(std::function<void(const QString& request, const QString& clipID)> requester);

    QString tool() const;
    QString header() const;
    bool hasScope() const;
    QString scope() const;
    QVariantMap marks() const;

    QVariantMap captions() const;
    QStringList emphasis() const;
    QVariantMap hookLook() const;
    QString clipHook() const;
    // The hook duration the preview shows (the effective one before the first build).
    double shownHookDuration() const;

    QVariantList texts() const;
    QString selectedText() const;
    // A text's size as the preview shows it, else as stored.
    double shownTextSize(const std::string& id) const;

    QString aspect() const;
    QString framing() const;
    QVariantMap piece() const;
    QString framingHint() const;
    bool reframedAtPlayhead() const;
    QVariantList crops() const;
    QString reframeNote() const;

    QVariantMap brand() const;

    bool removeFillers() const;
    bool removePauses() const;
    QString cleanupHint() const;
    int keptCount() const;
    QStringList censorWords() const;

    QString agentName() const;
    QString askHint() const;
    QString askPlaceholder() const;
    QStringList suggestions() const;

    // --- The shell and the look sections ------------------------------------------
    // Written only when it differs.
    Q_INVOKABLE void setScope(const QString& name);
    // Drops the section's overrides from the clip; one undo step when something changed.
    Q_INVOKABLE void resetSection(const QString& section);

    // --- Captions -------------------------------------------------------------------
    Q_INVOKABLE void addEmphasis(const QString& typed);
    Q_INVOKABLE void removeEmphasis(const QString& word);

    // --- Hook ---------------------------------------------------------------------------
    Q_INVOKABLE QString cappedHook(const QString& text) const;
    Q_INVOKABLE QString hookCounter(const QString& text) const;
    Q_INVOKABLE bool hookCounterWarns(const QString& text) const;
    Q_INVOKABLE QString durationNote(double seconds) const;
    // The line as typed (not trimmed) into the clip.
    Q_INVOKABLE void saveHook(const QString& text);
    Q_INVOKABLE void askForMoreHooks();
    Q_INVOKABLE void previewHookDuration(double seconds);
    // One commit of the duration the preview shows, when a drag ends.
    Q_INVOKABLE void commitHookDuration();

    // --- Text overlays ----------------------------------------------------------------------
    Q_INVOKABLE void addText();
    // Selects the text; answers the output time to seek to, or -1 to stay.
    Q_INVOKABLE double selectText(const QString& id);
    Q_INVOKABLE void deleteText(const QString& id);
    Q_INVOKABLE void previewTextWording(const QString& id, const QString& text);
    Q_INVOKABLE void commitTextWording(const QString& id, const QString& text);
    // "template", "textColor" or "accentColor".
    Q_INVOKABLE void setTextField(const QString& id, const QString& field, const QString& value);
    Q_INVOKABLE void previewTextSize(const QString& id, double size);
    Q_INVOKABLE void commitTextSize(const QString& id);
    Q_INVOKABLE void startTextHere(const QString& id);
    Q_INVOKABLE void endTextHere(const QString& id);

    // --- Layout ----------------------------------------------------------------------------------
    Q_INVOKABLE void setAspect(const QString& raw);
    Q_INVOKABLE void setFraming(const QString& raw);
    Q_INVOKABLE void setPieceLayout(const QString& raw);
    Q_INVOKABLE void pieceAutomatic();

    // --- Brand ------------------------------------------------------------------------------------
    // "logo", "intro" or "outro"; "" when it worked, else the message to show.
    Q_INVOKABLE QString useBrandFile(const QString& kind, const QString& file);
    // "" when it worked, else the message to show.
    Q_INVOKABLE QString removeLogo();
    Q_INVOKABLE QString removeBumper(const QString& kind);
    Q_INVOKABLE void setIntroOutroOn(bool on);

    // --- Clean-up -----------------------------------------------------------------------------------
    Q_INVOKABLE void cutKeptAgain();
    Q_INVOKABLE void addCensorWord(const QString& typed);
    Q_INVOKABLE void removeCensorWord(const QString& word);

    // --- Ask --------------------------------------------------------------------------------------------
    // False (nothing sent) for a blank request.
    Q_INVOKABLE bool send(const QString& typed);

signals:
    void sessionChanged();
    void changed();

private:
    bool ready() const { return session_ && session_->hasClip(); }
    Clip clip() const { return session_->clip(); }
    const Style& episodeStyle() const { return session_->documents().style(); }
    Style effective() const { return clip().effectiveStyle(episodeStyle()); }
    std::optional<TextOverlay> textOf(const QString& id) const;
    // The episode style changed with no undo step: saved, shown, the preview rebuilt.
    // "" when style.json was written, else the message to show.
    QString saveEpisodeStyle(const Style& style, bool staleRenders);
    void request(const QString& text);
    // Why the episode's intro or outro at `path` is passed over; "" when it plays or none is set.
    QString bumperNote(const QString& kind, const std::optional<std::string>& path) const;

    QPointer<ClipSession> session_;
    QPointer<EpisodeController> controller_;
    QPointer<QObject> stack_;
    QString supportFolder_;
    std::function<void(const QString&, const QString&)> requester_;
    std::vector<QMetaObject::Connection> connections_;
    void reconnect();
};

} // namespace vantrel
