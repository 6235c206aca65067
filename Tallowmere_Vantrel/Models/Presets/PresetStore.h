#pragma once
// The style presets as the app shell needs them: the user's presets and the
// default preset id from presets.json in the application-support folder, and
// the count of episodes started with each user preset.

#include "Model/Preset.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace vantrel {

class PresetStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString defaultPresetID READ defaultPresetID NOTIFY defaultPresetIDChanged)

public:
    // The built-in presets, in their order; "bold" is the fallback of a new episode.
    static const QStringList& starterIDs();
    static QString boldID() { return QStringLiteral("bold"); }

    explicit PresetStore(QString applicationSupport, QObject* parent = nullptr);

    QString defaultPresetID() const { return defaultPresetID_; }
    // Makes the preset every new episode starts from and saves presets.json,
    // also when the id is already the default.
    void setDefaultPresetID(const QString& id);
    QStringList userPresetIDs() const;

    // Reads presets.json; a missing or unreadable file leaves the store as it was.
    void load();
    // Whether a user preset or a starter has the id.
    bool hasPreset(const QString& id) const;
    // The preset with the id, user presets first, then the starters; none when no preset has it.
    std::optional<Preset> preset(const QString& id) const;
    // Counts one more episode for a user preset and saves; starters and unknown ids are left alone.
    void noteEpisodeStarted(const QString& presetID);

signals:
    void defaultPresetIDChanged();

private:
    QString file() const;

    QString applicationSupport_;
    QString defaultPresetID_ = boldID();
    nlohmann::json userPresets_ = nlohmann::json::array();
};

} // namespace vantrel
