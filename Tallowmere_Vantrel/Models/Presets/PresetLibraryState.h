#pragma once
// The preset library screen's state: the user's presets and the starters as
// card rows, the default chooser, the intro banner's flag, and the actions of
// the cards (new, duplicate, make default, delete). The editor is opened by
// the view with the id these actions hand back.

#include "Model/Preset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class AppModel;

class PresetLibraryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* appModel READ appModelObject WRITE setAppModelObject NOTIFY appModelChanged)
    // Each {id, name, summary, builtIn, meta, badge, isDefault, styleJson}.
    Q_PROPERTY(QVariantList userRows READ userRows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList starterRows READ starterRows NOTIFY rowsChanged)
    // {value: id, title: name} for every preset, the user's first.
    Q_PROPERTY(QVariantList defaultOptions READ defaultOptions NOTIFY rowsChanged)
    Q_PROPERTY(QString defaultPresetID READ defaultPresetID WRITE setDefaultPresetID NOTIFY rowsChanged)
    Q_PROPERTY(bool introSeen READ introSeen WRITE setIntroSeen NOTIFY introSeenChanged)
    // Where the posters' sample episode is looked for.
    Q_PROPERTY(QString episodesRoot READ episodesRoot NOTIFY appModelChanged)
    // Whether the latest episode gives a sample (else the cards show their mock-up).
    Q_PROPERTY(bool hasSample READ hasSample NOTIFY rowsChanged)

public:
    explicit PresetLibraryState(QObject* parent = nullptr);

    QObject* appModelObject() const;
    void setAppModelObject(QObject* model);

    QVariantList userRows() const;
    QVariantList starterRows() const;
    QVariantList defaultOptions() const;
    QString defaultPresetID() const;
    void setDefaultPresetID(const QString& id);
    bool introSeen() const;
    void setIntroSeen(bool seen);
    QString episodesRoot() const;
    bool hasSample() const;

    // A copy of the default preset (bold when the default names none), stored
    // at the front; its id, for the editor.
    Q_INVOKABLE QString newPreset();
    // A stored copy of the preset; its id.
    Q_INVOKABLE QString duplicate(const QString& id);
    Q_INVOKABLE void makeDefault(const QString& id);
    Q_INVOKABLE void remove(const QString& id);
    Q_INVOKABLE QString nameOf(const QString& id) const;

signals:
    void appModelChanged();
    void rowsChanged();
    void introSeenChanged();

private:
    QVariantMap rowOf(const Preset& preset) const;

    QPointer<AppModel> model_;
};

} // namespace vantrel
