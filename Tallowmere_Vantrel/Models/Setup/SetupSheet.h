#pragma once
// The set-up sheet of a newly imported episode: the user's choices (title,
// preset, clip lengths, layout, agent, the stretch to search) held here until
// "Get clips" hands them to the controller, and what the sheet shows of the
// episode as it goes (source card, transcription status, problem).

#include "Setup/SetupRules.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class AppModel;
class EpisodeController;

class SetupSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* appModel READ appModelObject WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setController NOTIFY controllerChanged)

    // The choices.
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY choicesChanged)
    Q_PROPERTY(QString presetID READ presetID WRITE setPresetID NOTIFY choicesChanged)
    Q_PROPERTY(QVariantList lengths READ lengthList NOTIFY choicesChanged)
    Q_PROPERTY(QString layout READ layoutRaw WRITE setLayoutRaw NOTIFY choicesChanged)
    Q_PROPERTY(QString agent READ agentRaw NOTIFY choicesChanged)
    Q_PROPERTY(double from READ from WRITE setFrom NOTIFY choicesChanged)
    Q_PROPERTY(double to READ to WRITE setTo NOTIFY choicesChanged)
    Q_PROPERTY(QString message READ message NOTIFY choicesChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY choicesChanged)

    // Texts and lists that follow the choices.
    Q_PROPERTY(QString layoutHelp READ layoutHelp NOTIFY choicesChanged)
    Q_PROPERTY(QString agentToolName READ agentToolName NOTIFY choicesChanged)
    Q_PROPERTY(QString agentPlanText READ agentPlanText NOTIFY choicesChanged)
    Q_PROPERTY(QString privacyLine READ privacyLine NOTIFY choicesChanged)
    Q_PROPERTY(QStringList lengthLabels READ lengthLabels CONSTANT)
    Q_PROPERTY(QVariantList layoutOptions READ layoutOptions CONSTANT)
    Q_PROPERTY(QVariantList presetChoices READ presetChoices NOTIFY presetsChanged)
    Q_PROPERTY(QVariantList agentItems READ agentItems NOTIFY agentsChanged)

    // The episode as it goes.
    Q_PROPERTY(QUrl sourceUrl READ sourceUrl NOTIFY episodeChanged)
    Q_PROPERTY(QString sourceName READ sourceName NOTIFY episodeChanged)
    Q_PROPERTY(double sourceDuration READ sourceDuration NOTIFY episodeChanged)
    Q_PROPERTY(QString sourceDetails READ sourceDetails NOTIFY episodeChanged)
    Q_PROPERTY(QString transcription READ transcription NOTIFY episodeChanged)
    Q_PROPERTY(QString transcribingText READ transcribingText NOTIFY episodeChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY episodeChanged)

public:
    explicit SetupSheet(QObject* parent = nullptr);

    QObject* appModelObject() const;
    void setAppModel(QObject* model);
    QObject* controllerObject() const;
    void setController(QObject* controller);

    QString title() const { return choices_.title; }
    void setTitle(const QString& title);
    QString presetID() const { return choices_.presetID; }
    void setPresetID(const QString& id);
    const SetupRules::Lengths& lengths() const { return choices_.lengths; }
    QVariantList lengthList() const;
    LayoutMode layout() const { return choices_.layout; }
    QString layoutRaw() const;
    void setLayoutRaw(const QString& raw);
    AgentKind agent() const { return choices_.agent; }
    QString agentRaw() const { return rawValue(choices_.agent); }
    double from() const { return choices_.from; }
    void setFrom(double seconds);
    double to() const { return choices_.to; }
    void setTo(double seconds);
    QString message() const { return message_.value_or(QString()); }
    bool loaded() const { return loaded_; }

    QString layoutHelp() const { return SetupRules::layoutHelp(choices_.layout); }
    QString agentToolName() const { return displayName(choices_.agent); }
    QString agentPlanText() const;
    QString privacyLine() const;
    QStringList lengthLabels() const;
    QVariantList layoutOptions() const;
    // { value, title }: the user's presets, then the built-in ones.
    QVariantList presetChoices() const;
    // { value, title }: claude, then codex, each with its sign-in word.
    QVariantList agentItems() const;

    QUrl sourceUrl() const;
    QString sourceName() const;
    double sourceDuration() const;
    QString sourceDetails() const;
    // Bytes of the source video, symbolic links followed; 0 when unreadable.
    std::int64_t sourceFileSize() const;
    // "transcribed", "transcribing" or "stopped".
    QString transcription() const;
    QString transcribingText() const;
    QString problem() const;

    // Fills the choices, the first time only: those an earlier sheet of this
    // episode kept, else from the episode.
    Q_INVOKABLE void load();
    Q_INVOKABLE void toggleLength(int index);
    Q_INVOKABLE void chooseAgent(const QString& raw);
    // Refuses an agent that can't run, else stores the choices and lets planning begin.
    Q_INVOKABLE void getClips();
    // Clears the problem and starts the pipeline again.
    Q_INVOKABLE void tryAgain();

signals:
    void appModelChanged();
    void controllerChanged();
    void choicesChanged();
    void presetsChanged();
    void agentsChanged();
    void episodeChanged();

private:
    std::optional<AgentSignIn> signIn(AgentKind kind) const;

    QPointer<AppModel> app_;
    QPointer<EpisodeController> controller_;
    SetupRules::Choices choices_;
    std::optional<QString> message_;
    bool loaded_ = false;
};

} // namespace vantrel
