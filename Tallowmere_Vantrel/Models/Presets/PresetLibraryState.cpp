/*
 * Turns the preset store of an app model into QVariant rows for the library screen and forwards
 * the cards' actions to that store. Rows are rebuilt on every read. The store's presetsChanged and
 * defaultPresetIDChanged signals are relayed as rowsChanged, so the view reads again. Without an
 * app model, reads give empty or starter-only results, the default reports the bold preset's id,
 * and actions do nothing. The intro flag lives in the app model's defaults under its own key.
 */
#include "Presets/PresetLibraryState.h"

#include "App/AppModel.h"
#include "Model/VantrelJSON.h"
#include "Presets/PresetStore.h"
#include "Presets/StyleSample.h"
#include "Presets/StyleSummaries.h"

namespace vantrel {

namespace {
const QString keyIntroSeen = QStringLiteral("presetsIntroSeen");

QString styleText(const Style& style) {
    try {
        return QString::fromStdString(VantrelJSON::encode(style));
    } catch (const std::exception&) {
        return {};
    }
}
} // namespace

PresetLibraryState::PresetLibraryState(QObject* parent) : QObject(parent) {}

QObject* PresetLibraryState::appModelObject() const { return model_.data(); }

void PresetLibraryState::setAppModelObject(QObject* model) {
    auto* app = qobject_cast<AppModel*>(model);
    if (app == model_) return;
    // Drops every connection from the old store to this object, so its signals stop reaching this
    // state.
    if (model_) disconnect(model_->presets(), nullptr, this, nullptr);
    model_ = app;
    if (model_) {
        connect(model_->presets(), &PresetStore::presetsChanged, this, &PresetLibraryState::rowsChanged);
        connect(model_->presets(), &PresetStore::defaultPresetIDChanged, this, &PresetLibraryState::rowsChanged);
    }
    emit appModelChanged();
    // Every dependent property is announced, since each one reads through the model.
    emit rowsChanged();
    emit introSeenChanged();
}

QVariantMap PresetLibraryState::rowOf(const Preset& preset) const {
    // A row is the default when its id equals the store's default id; with no model, no row is the
    // default.
    const bool isDefault = model_ && model_->presets()->defaultPresetID() == QString::fromStdString(preset.id);
    return {{QStringLiteral("id"), QString::fromStdString(preset.id)},
            {QStringLiteral("name"), QString::fromStdString(preset.name)},
            {QStringLiteral("summary"), QString::fromStdString(preset.summary)},
            {QStringLiteral("builtIn"), preset.builtIn},
            {QStringLiteral("meta"), QString::fromStdString(presetUsageLine(preset))},
            {QStringLiteral("badge"), isDefault ? QStringLiteral("Default") : QString()},
            {QStringLiteral("isDefault"), isDefault},
            {QStringLiteral("styleJson"), styleText(preset.style)}};
}

QVariantList PresetLibraryState::userRows() const {
    QVariantList rows;
    if (model_)
        for (const Preset& preset : model_->presets()->userPresets()) rows << rowOf(preset);
    return rows;
}

QVariantList PresetLibraryState::starterRows() const {
    QVariantList rows;
    for (const Preset& preset : Preset::starters()) rows << rowOf(preset);
    return rows;
}

QVariantList PresetLibraryState::defaultOptions() const {
    QVariantList options;
    // Each option pairs the preset's id as value with its name as title for the chooser.
    auto add = [&](const Preset& preset) {
        options << QVariantMap{{QStringLiteral("value"), QString::fromStdString(preset.id)},
                               {QStringLiteral("title"), QString::fromStdString(preset.name)}};
    };
    if (model_)
        for (const Preset& preset : model_->presets()->userPresets()) add(preset);
    for (const Preset& preset : Preset::starters()) add(preset);
    return options;
}

QString PresetLibraryState::defaultPresetID() const {
    // Without a model the bold preset's id is reported.
    return model_ ? model_->presets()->defaultPresetID() : PresetStore::boldID();
}

void PresetLibraryState::setDefaultPresetID(const QString& id) {
    if (model_) model_->presets()->setDefaultPresetID(id);
}

bool PresetLibraryState::introSeen() const {
    // A missing key reads as false, so the banner shows until setIntroSeen(true) is called.
    return model_ && model_->defaults().value(keyIntroSeen).toBool();
}

void PresetLibraryState::setIntroSeen(bool seen) {
    if (!model_) return;
    model_->defaults().setValue(keyIntroSeen, seen);
    // Emitted even when the stored value does not change.
    emit introSeenChanged();
}

QString PresetLibraryState::episodesRoot() const { return model_ ? model_->episodesRoot() : QString(); }

bool PresetLibraryState::hasSample() const {
    // Looks for a sample under the episodes root on every read.
    return model_ && StyleSample::latest(model_->episodesRoot().toStdString()).has_value();
}

QString PresetLibraryState::newPreset() {
    if (!model_) return {};
    PresetStore* store = model_->presets();
    // The default id may name a preset that no longer exists; the copy is then made from
    // Preset::bold().
    const Preset source = store->preset(store->defaultPresetID()).value_or(Preset::bold());
    // The store's duplicate saves the copy under a fresh id, placing it at the front of the user
    // list.
    return QString::fromStdString(store->duplicate(source).id);
}

QString PresetLibraryState::duplicate(const QString& id) {
    if (!model_) return {};
    const auto source = model_->presets()->preset(id);
    if (!source) return {};
    // Starters can be duplicated as well, because preset() searches them after the user presets.
    return QString::fromStdString(model_->presets()->duplicate(*source).id);
}

void PresetLibraryState::makeDefault(const QString& id) { setDefaultPresetID(id); }

void PresetLibraryState::remove(const QString& id) {
    // When the removed preset was the default, the store switches the default to bold.
    if (model_) model_->presets()->remove(id);
}

QString PresetLibraryState::nameOf(const QString& id) const {
    if (!model_) return {};
    const auto preset = model_->presets()->preset(id);
    return preset ? QString::fromStdString(preset->name) : QString();
}

} // namespace vantrel
