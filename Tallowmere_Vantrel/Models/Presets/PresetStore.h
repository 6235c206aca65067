#pragma once
// The user's style presets and the id of the default preset (the one a new
// episode starts from), kept in presets.json in the application-support
// folder. The built-in presets are never stored: lookups offer them behind
// the user's. Every change writes the file at once, atomically; a file that
// can't be read is moved aside before anything is written over it.

#include "Model/Preset.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace vantrel {

class PresetStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString defaultPresetID READ defaultPresetID WRITE setDefaultPresetID NOTIFY defaultPresetIDChanged)
    // The user's presets then the starters, each {id, name, summary, builtIn, episodesStarted}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY presetsChanged)

public:
    // The built-in presets, in their order; "bold" is the fallback of a new episode.
    static const QStringList& starterIDs();
    static QString boldID() { return QStringLiteral("bold"); }

    explicit PresetStore(QString applicationSupport, QObject* parent = nullptr);

    QString file() const;
    const std::vector<Preset>& userPresets() const { return userPresets_; }
    // Stores the list and tells observers when it differs; writes nothing.
    void setUserPresets(std::vector<Preset> presets);
    QString defaultPresetID() const { return defaultPresetID_; }
    // Stores the id and writes presets.json, also when it is unchanged.
    void setDefaultPresetID(const QString& id);
    QStringList userPresetIDs() const;
    QVariantList rows() const;

    // Reads presets.json. A missing file changes nothing; a file that does not
    // decode is renamed presets.json.unreadable-<time> and the store stays empty.
    void load();
    // Writes presets.json from the current state; a failed write is dropped.
    void persist();
    // Whether a user preset or a starter has the id.
    bool hasPreset(const QString& id) const;
    // The first preset with the id among the user's presets, then the starters.
    std::optional<Preset> preset(const QString& id) const;
    // Counts one more episode for a user preset and saves; starters and unknown ids are left alone.
    void noteEpisodeStarted(const QString& presetID);
    // Replaces the user preset with the same id in place, or adds it at the front; saves.
    void save(const Preset& preset);
    // A user copy under a new id at the front ("<name> copy", no episodes); saves.
    Preset duplicate(const Preset& preset);
    // Removes the user presets with the id; the default falls back to bold when it was that id.
    void remove(const QString& id);

    Q_INVOKABLE QVariantMap row(const QString& id) const;

    // A new preset id: eight lower-case hexadecimal digits. Swappable in tests.
    static QString newPresetID();
    using Clock = std::function<QString()>;
    // The time text of an unreadable file's new name; tests fix it.
    void setClock(Clock clock) { clock_ = std::move(clock); }

signals:
    void defaultPresetIDChanged();
    void presetsChanged();

private:
    QString applicationSupport_;
    QString defaultPresetID_ = boldID();
    std::vector<Preset> userPresets_;
    Clock clock_;
};

} // namespace vantrel
