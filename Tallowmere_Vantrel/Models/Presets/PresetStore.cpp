/*
 * Holds the user's presets and the default preset id in memory and mirrors both to presets.json in
 * the application support folder. load reads the file once. Each mutating call replaces the user
 * list through setUserPresets, which signals only on a real change, and then persist rewrites the
 * whole file. Lookups search user presets before starters, so a user preset with a starter's id
 * shadows that starter. A file that fails to decode is renamed aside with a UTC timestamp instead
 * of being overwritten.
 */
#include "Presets/PresetStore.h"

#include "Model/VantrelJSON.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <filesystem>

namespace vantrel {

namespace {

// The file as a whole: both keys are required.
struct StoredPresets {
    std::vector<Preset> presets;
    std::string defaultPresetId;

    void encode(JsonWriter& out) const {
        out.field("presets", presets);
        out.field("defaultPresetId", defaultPresetId);
    }
    static StoredPresets decode(const JsonReader& in) {
        return {in.field<std::vector<Preset>>("presets"), in.field<std::string>("defaultPresetId")};
    }
};

// The store's own row form adds episodesStarted to the basic preset fields.
QVariantMap rowOf(const Preset& preset) {
    return {{QStringLiteral("id"), QString::fromStdString(preset.id)},
            {QStringLiteral("name"), QString::fromStdString(preset.name)},
            {QStringLiteral("summary"), QString::fromStdString(preset.summary)},
            {QStringLiteral("builtIn"), preset.builtIn},
            {QStringLiteral("episodesStarted"), preset.episodesStarted}};
}

} // namespace

const QStringList& PresetStore::starterIDs() {
    static const QStringList ids{QStringLiteral("bold"), QStringLiteral("clean"), QStringLiteral("minimal")};
    return ids;
}

PresetStore::PresetStore(QString applicationSupport, QObject* parent)
    : QObject(parent), applicationSupport_(std::move(applicationSupport)),
      clock_([] { return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss")); }) {}

QString PresetStore::file() const { return QDir(applicationSupport_).filePath(QStringLiteral("presets.json")); }

// The first eight hex digits of a random UUID, lowercased.
QString PresetStore::newPresetID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower(); }

void PresetStore::setUserPresets(std::vector<Preset> presets) {
    if (presets == userPresets_) return;
    userPresets_ = std::move(presets);
    emit presetsChanged();
}

void PresetStore::setDefaultPresetID(const QString& id) {
    // persist runs even when the id is unchanged. During load this rewrites the file that was just
    // read.
    const bool changed = id != defaultPresetID_;
    defaultPresetID_ = id;
    if (changed) emit defaultPresetIDChanged();
    persist();
}

QStringList PresetStore::userPresetIDs() const {
    QStringList ids;
    for (const Preset& preset : userPresets_) ids << QString::fromStdString(preset.id);
    return ids;
}

QVariantList PresetStore::rows() const {
    QVariantList list;
    for (const Preset& preset : userPresets_) list << rowOf(preset);
    for (const Preset& starter : Preset::starters()) list << rowOf(starter);
    return list;
}

QVariantMap PresetStore::row(const QString& id) const {
    const auto found = preset(id);
    return found ? rowOf(*found) : QVariantMap();
}

void PresetStore::load() {
    const std::filesystem::path path = file().toStdString();
    std::string bytes;
    try {
        bytes = VantrelJSON::readBytes(path);
    } catch (const std::exception&) {
        // Any read failure, not only a missing file, leaves the in-memory state as it was.
        return; // no file yet
    }
    StoredPresets stored;
    try {
        stored = VantrelJSON::decode<StoredPresets>(bytes);
    } catch (const std::exception&) {
        // Kept aside so the next change can't write an empty list over the user's presets.
        const QString aside = file() + QStringLiteral(".unreadable-") + clock_();
        // Removes an older aside file of the same name first, since QFile::rename does not replace
        // an existing file.
        QFile::remove(aside);
        QFile::rename(file(), aside);
        return;
    }
    // The presets are set before the default id, because that setter persists both.
    setUserPresets(std::move(stored.presets));
    setDefaultPresetID(QString::fromStdString(stored.defaultPresetId));
}

void PresetStore::persist() {
    try {
        VantrelJSON::write(StoredPresets{userPresets_, defaultPresetID_.toStdString()}, file().toStdString());
    } catch (const std::exception&) {
        // Kept in memory; the next change writes again.
    }
}

bool PresetStore::hasPreset(const QString& id) const { return preset(id).has_value(); }

std::optional<Preset> PresetStore::preset(const QString& id) const {
    const std::string wanted = id.toStdString();
    for (const Preset& user : userPresets_)
        if (user.id == wanted) return user;
    for (const Preset& starter : Preset::starters())
        if (starter.id == wanted) return starter;
    return std::nullopt;
}

void PresetStore::noteEpisodeStarted(const QString& presetID) {
    std::vector<Preset> presets = userPresets_;
    for (Preset& preset : presets) {
        // Only userPresets_ is searched, so starters are never counted.
        if (preset.id != presetID.toStdString()) continue;
        ++preset.episodesStarted;
        // Returns after the first match, so at most one preset is counted.
        setUserPresets(std::move(presets));
        persist();
        return;
    }
}

void PresetStore::save(const Preset& preset) {
    std::vector<Preset> presets = userPresets_;
    bool replaced = false;
    for (Preset& held : presets)
        if (held.id == preset.id) {
            held = preset;
            replaced = true;
            break;
        }
    // A new preset goes to the front, so the newest appears first.
    if (!replaced) presets.insert(presets.begin(), preset);
    setUserPresets(std::move(presets));
    persist();
}

Preset PresetStore::duplicate(const Preset& preset) {
    Preset copy = preset;
    copy.id = newPresetID().toStdString();
    // For example, "Bold" becomes "Bold copy", and duplicating that gives "Bold copy copy".
    copy.name = preset.name + " copy";
    copy.builtIn = false;
    copy.episodesStarted = 0;
    save(copy);
    return copy;
}

void PresetStore::remove(const QString& id) {
    std::vector<Preset> presets;
    for (const Preset& preset : userPresets_)
        if (preset.id != id.toStdString()) presets.push_back(preset);
    // Signals only if something was actually removed; the file is written either way.
    setUserPresets(std::move(presets));
    // Removing the default falls back to bold. Its setter also persists, so the file can be
    // written twice here.
    if (defaultPresetID_ == id) setDefaultPresetID(boldID());
    persist();
}

} // namespace vantrel
