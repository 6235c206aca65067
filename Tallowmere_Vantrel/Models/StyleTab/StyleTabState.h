#pragma once
// The episode's Style tab: the sample clip and its switcher, the preset the
// episode started from with what changed since, the five summary rows whose
// buttons open the sample in the clip editor on a tool, the notes, and the
// card's actions (reset to the preset, save the look as a new preset). The
// tab edits no setting itself.

#include "Model/Preset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantrel {

class EpisodeController;
class PresetStore;

class StyleTabState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setControllerObject NOTIFY controllerChanged)
    Q_PROPERTY(int sample READ sample WRITE setSample NOTIFY changed)
    Q_PROPERTY(bool hasClips READ hasClips NOTIFY changed)
    Q_PROPERTY(QString sampleClipId READ sampleClipId NOTIFY changed)
    Q_PROPERTY(QString sampleLabel READ sampleLabel NOTIFY changed)
    Q_PROPERTY(QString startedFrom READ startedFrom NOTIFY changed)
    Q_PROPERTY(QString changeLine READ changeLine NOTIFY changed)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)
    Q_PROPERTY(bool canReset READ canReset NOTIFY changed)
    Q_PROPERTY(QString resetTitle READ resetTitle NOTIFY changed)
    // Each {tool, title, symbol, detail, button}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString clipsNote READ clipsNote NOTIFY changed)
    Q_PROPERTY(QString ownStyleNote READ ownStyleNote NOTIFY changed)

public:
    explicit StyleTabState(QObject* parent = nullptr);

    QObject* controllerObject() const;
    void setControllerObject(QObject* controller);

    int sample() const { return sample_; }
    void setSample(int sample);
    bool hasClips() const;
    QString sampleClipId() const;
    QString sampleLabel() const;
    QString startedFrom() const;
    QString changeLine() const;
    bool hasChanges() const;
    bool canReset() const;
    QString resetTitle() const;
    QVariantList rows() const;
    QString clipsNote() const;
    QString ownStyleNote() const;

    // The preset the episode's clips were planned with, when the store still has it.
    std::optional<Preset> basePreset() const;

    Q_INVOKABLE void showPrevious();
    Q_INVOKABLE void showNext();
    // Asks the episode screen to open the shown sample on the tool; nothing without clips.
    Q_INVOKABLE void open(const QString& tool);
    // Puts the base preset's style back into style.json; rendered clips go stale.
    Q_INVOKABLE void resetToBase();
    // Stores the episode's style as a new user preset; its id.
    Q_INVOKABLE QString savePreset(const QString& typedName);

signals:
    void controllerChanged();
    void changed();

private:
    PresetStore* store() const;

    QPointer<EpisodeController> controller_;
    QMetaObject::Connection controllerChanged_;
    QMetaObject::Connection presetsChanged_;
    int sample_ = 0;
};

} // namespace vantrel
