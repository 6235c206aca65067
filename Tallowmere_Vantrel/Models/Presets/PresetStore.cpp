#include "Presets/PresetStore.h"

#include "Model/VantrelJSON.h"
#include "Support/AtomicFile.h"

#include <QDir>
#include <QFile>

namespace vantrel {

namespace {
std::optional<nlohmann::json> readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    nlohmann::json parsed = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}
} // namespace

const QStringList& PresetStore::starterIDs() {
    static const QStringList ids{QStringLiteral("bold"), QStringLiteral("clean"), QStringLiteral("minimal")};
    return ids;
}

PresetStore::PresetStore(QString applicationSupport, QObject* parent)
    : QObject(parent), applicationSupport_(std::move(applicationSupport)) {}

QString PresetStore::file() const { return QDir(applicationSupport_).filePath(QStringLiteral("presets.json")); }

QStringList PresetStore::userPresetIDs() const {
    QStringList ids;
    for (const auto& preset : userPresets_)
        if (preset.is_object() && preset.contains("id") && preset["id"].is_string())
            ids << QString::fromStdString(preset["id"].get<std::string>());
    return ids;
}

void PresetStore::load() {
    const auto document = readJson(file());
    if (!document || !document->is_object()) return;
    const auto presets = document->find("user_presets");
    const auto defaultID = document->find("default_preset_id");
    if (presets == document->end() || !presets->is_array() || defaultID == document->end() ||
        !defaultID->is_string())
        return;
    userPresets_ = *presets;
    const QString id = QString::fromStdString(defaultID->get<std::string>());
    if (id != defaultPresetID_) {
        defaultPresetID_ = id;
        emit defaultPresetIDChanged();
    }
}

bool PresetStore::hasPreset(const QString& id) const {
    return userPresetIDs().contains(id) || starterIDs().contains(id);
}

std::optional<Preset> PresetStore::preset(const QString& id) const {
    const std::string wanted = id.toStdString();
    for (const auto& user : userPresets_) {
        if (!user.is_object() || user.value("id", std::string()) != wanted) continue;
        try {
            return VantrelJSON::fromJson<Preset>(user);
        } catch (const std::exception&) {
            break; // a damaged user preset reads as missing
        }
    }
    for (const Preset& starter : Preset::starters())
        if (starter.id == wanted) return starter;
    return std::nullopt;
}

void PresetStore::setDefaultPresetID(const QString& id) {
    const bool changed = id != defaultPresetID_;
    defaultPresetID_ = id;
    if (changed) emit defaultPresetIDChanged();
    const nlohmann::json document = {{"user_presets", userPresets_}, {"default_preset_id", defaultPresetID_.toStdString()}};
    try {
        QDir().mkpath(applicationSupport_);
        writeFileAtomically(file().toStdString(), document.dump(2) + "\n");
    } catch (const std::exception&) {
        // The choice holds for this session; the next start reads the last saved one.
    }
}

void PresetStore::noteEpisodeStarted(const QString& presetID) {
    for (auto& preset : userPresets_) {
        if (!preset.is_object() || preset.value("id", std::string()) != presetID.toStdString()) continue;
        const auto started = preset.find("episodes_started");
        const int count = started != preset.end() && started->is_number_integer() ? started->get<int>() : 0;
        preset["episodes_started"] = count + 1;
        nlohmann::json document = {{"user_presets", userPresets_},
                                   {"default_preset_id", defaultPresetID_.toStdString()}};
        try {
            writeFileAtomically(file().toStdString(), document.dump(2) + "\n");
        } catch (const std::exception&) {
            // The count is a statistic; a failed save loses nothing else.
        }
        return;
    }
}

} // namespace vantrel
