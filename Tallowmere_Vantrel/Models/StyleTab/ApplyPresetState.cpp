/*
 * Backs the apply-preset sheet in QML. It reaches the preset store through the episode controller
 * and its app, and lists user presets and then starters as card maps. It also tracks the pick, the
 * keep-own flag and an error message. Each state change emits the single changed signal, so every
 * property bound to it is read again, and preset store changes are forwarded to that signal too.
 * start resets the sheet, and apply hands the picked preset to the controller.
 */
#include "StyleTab/ApplyPresetState.h"

#include "App/AppModel.h"
#include "Model/VantrelJSON.h"
#include "Pipeline/EpisodeController.h"
#include "Presets/PresetStore.h"
#include "Presets/StyleSample.h"

namespace vantrel {

namespace {
QString q(const std::string& text) { return QString::fromStdString(text); }

// A style that fails to encode gives an empty styleJson, so that card carries no style text.
QString styleText(const Style& style) {
    try {
        return q(VantrelJSON::encode(style));
    } catch (const std::exception&) {
        return {};
    }
}
} // namespace

ApplyPresetState::ApplyPresetState(QObject* parent) : QObject(parent) {}

QObject* ApplyPresetState::controllerObject() const { return controller_.data(); }

void ApplyPresetState::setControllerObject(QObject* object) {
    auto* controller = qobject_cast<EpisodeController*>(object);
    if (controller == controller_) return;
    // Drops the old store's connection before switching, so a previous controller's store no
    // longer triggers refreshes.
    disconnect(presetsChanged_);
    controller_ = controller;
    // The store is looked up only here, and without a controller or app no connection is made.
    if (PresetStore* presets = store())
        presetsChanged_ = connect(presets, &PresetStore::presetsChanged, this, &ApplyPresetState::changed);
    emit controllerChanged();
    emit changed();
}

PresetStore* ApplyPresetState::store() const {
    return controller_ && controller_->app() ? controller_->app()->presets() : nullptr;
}

void ApplyPresetState::setHasChanges(bool changes) {
    if (changes == hasChanges_) return;
    hasChanges_ = changes;
    emit changed();
}

QVariantList ApplyPresetState::cards() const {
    // Without a controller, no card is marked "In use".
    const std::string inUse = controller_ ? controller_->plan().preset : std::string();
    QVariantList cards;
    auto add = [&](const Preset& preset) {
        cards << QVariantMap{{QStringLiteral("id"), q(preset.id)},
                             {QStringLiteral("name"), q(preset.name)},
                             {QStringLiteral("summary"), q(preset.summary)},
                             {QStringLiteral("styleJson"), styleText(preset.style)},
                             {QStringLiteral("meta"), preset.builtIn ? QStringLiteral("Starter") : QStringLiteral("Yours")},
                             {QStringLiteral("badge"), preset.id == inUse ? QStringLiteral("In use") : QString()}};
    };
    // User presets need a store; the starters are listed even without one.
    if (PresetStore* presets = store())
        for (const Preset& preset : presets->userPresets()) add(preset);
    for (const Preset& preset : Preset::starters()) add(preset);
    return cards;
}

void ApplyPresetState::setPick(const QString& id) {
    // Picking the same card again still clears a message that is shown.
    if (id == pick_ && message_.isEmpty()) return;
    pick_ = id;
    message_.clear();
    emit changed();
}

void ApplyPresetState::setKeepOwn(bool keep) {
    if (keep == keepOwn_) return;
    keepOwn_ = keep;
    emit changed();
}

bool ApplyPresetState::showsBanner() const {
    PresetStore* presets = store();
    // Only a pick the store can find shows the banner, so an unknown id or a missing store hides
    // it.
    return presets && !pick_.isEmpty() && presets->preset(pick_).has_value();
}

QString ApplyPresetState::bannerTitle() const {
    PresetStore* presets = store();
    const auto preset = presets && !pick_.isEmpty() ? presets->preset(pick_) : std::nullopt;
    if (!preset) return {};
    return QStringLiteral("Every clip gets the ") + q(preset->name) +
           QStringLiteral(" captions, hook, logo, layout and clean up");
}

QString ApplyPresetState::bannerText() const {
    return hasChanges_ ? QStringLiteral("Your changes to this episode's style are replaced.")
                       : QStringLiteral("Clips render again only when you export or schedule.");
}

QString ApplyPresetState::episodesRoot() const {
    return controller_ && controller_->app() ? controller_->app()->episodesRoot() : QString();
}

bool ApplyPresetState::hasSample() const {
    const QString root = episodesRoot();
    return !root.isEmpty() && StyleSample::latest(root.toStdString()).has_value();
}

void ApplyPresetState::start() {
    pick_.clear();
    message_.clear();
    keepOwn_ = true;
    emit changed();
}

bool ApplyPresetState::apply() {
    PresetStore* presets = store();
    const auto preset = presets && !pick_.isEmpty() ? presets->preset(pick_) : std::nullopt;
    // Fails with a message when there is no controller, no store, nothing picked, or an id the
    // store does not know.
    if (!controller_ || !preset) {
        message_ = QStringLiteral("Pick a preset first.");
        emit changed();
        return false;
    }
    // On success the message is left as it is and no changed signal is sent here.
    controller_->applyPreset(*preset, keepOwn_);
    return true;
}

} // namespace vantrel
