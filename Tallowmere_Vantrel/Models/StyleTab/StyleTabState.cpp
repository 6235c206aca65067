/*
 * Backs the Style tab in QML by reading the episode controller and the preset store and turning
 * them into the tab's texts and rows. All properties share one changed signal. It fires on the
 * controller's own changed signal, on preset store changes, on a new controller and on a new
 * sample index. The sample index is stored raw and held to the clip count only when read, through
 * StyleTabRules. The actions open a tool on the sample clip, reset the style to the base preset,
 * and save the current style as a new user preset.
 */
#include "StyleTab/StyleTabState.h"

#include "App/AppModel.h"
#include "Pipeline/EpisodeController.h"
#include "Presets/PresetStore.h"
#include "Presets/StyleSummaries.h"
#include "StyleTab/StyleTabRules.h"

#include <QLocale>

namespace vantrel {

namespace {
QString styleTabText(const std::string& text) { return QString::fromStdString(text); }

// The user's list form; the untranslated C locale reads as English.
QLocale listLocale() {
    // QLocale() is the default locale, which is the system one unless a default was set.
    const QLocale system;
    return system.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : system;
}
} // namespace

StyleTabState::StyleTabState(QObject* parent) : QObject(parent) {}

QObject* StyleTabState::controllerObject() const { return controller_.data(); }

void StyleTabState::setControllerObject(QObject* object) {
    auto* controller = qobject_cast<EpisodeController*>(object);
    if (controller == controller_) return;
    // Both old connections go first, so a replaced controller or its store stops driving this tab.
    disconnect(controllerChanged_);
    disconnect(presetsChanged_);
    controller_ = controller;
    if (controller_) {
        controllerChanged_ = connect(controller_, &EpisodeController::changed, this, &StyleTabState::changed);
        if (PresetStore* presets = store())
            presetsChanged_ = connect(presets, &PresetStore::presetsChanged, this, &StyleTabState::changed);
    }
    // A new episode starts at its first sample clip.
    sample_ = 0;
    emit controllerChanged();
    emit changed();
}

PresetStore* StyleTabState::store() const {
    return controller_ && controller_->app() ? controller_->app()->presets() : nullptr;
}

void StyleTabState::setSample(int sample) {
    if (sample == sample_) return;
    sample_ = sample;
    emit changed();
}

bool StyleTabState::hasClips() const { return controller_ && !controller_->orderedClips().empty(); }

QString StyleTabState::sampleClipId() const {
    if (!controller_) return {};
    const auto clips = controller_->orderedClips();
    // Goes through shownSample, so a stored index past the last clip still names the last one, and
    // no clips give an empty id.
    const auto shown = StyleTabRules::shownSample(sample_, static_cast<int>(clips.size()));
    return shown ? styleTabText(clips[*shown].id) : QString();
}

QString StyleTabState::sampleLabel() const {
    const int count = controller_ ? static_cast<int>(controller_->orderedClips().size()) : 0;
    const auto shown = StyleTabRules::shownSample(sample_, count);
    // Without clips or a controller this still reads "Sample: clip 1"; with 3 clips and a stored
    // index of 5 it reads "Sample: clip 3".
    return QStringLiteral("Sample: clip ") + QString::number(shown.value_or(0) + 1);
}

std::optional<Preset> StyleTabState::basePreset() const {
    PresetStore* presets = store();
    if (!controller_ || !presets) return std::nullopt;
    // The plan's preset id is looked up in the store, and an id the store no longer knows gives no
    // base.
    return presets->preset(styleTabText(controller_->plan().preset));
}

QString StyleTabState::startedFrom() const {
    const auto base = basePreset();
    return QStringLiteral("Started from ") + (base ? styleTabText(base->name) : QStringLiteral("a preset"));
}

QString StyleTabState::changeLine() const {
    // Without a controller the line reads "No changes since you imported".
    if (!controller_) return StyleTabRules::changeLine({}, listLocale());
    return StyleTabRules::changeLine(changeLabels(controller_->style(), basePreset()), listLocale());
}

bool StyleTabState::hasChanges() const {
    return controller_ && !changeLabels(controller_->style(), basePreset()).empty();
}

// Reset needs both a base to go back to and at least one change from it.
bool StyleTabState::canReset() const { return basePreset() && hasChanges(); }

QString StyleTabState::resetTitle() const {
    const auto base = basePreset();
    return base ? QStringLiteral("Reset to ") + styleTabText(base->name) : QString();
}

QVariantList StyleTabState::rows() const {
    if (!controller_) return {};
    const Style& style = controller_->style();
    std::optional<Aspect> aspect;
    // Aspect stays unset when the controller has no project info, and layoutLine receives it that
    // way.
    if (const auto& info = controller_->info()) aspect = info->plan.aspect;
    auto row = [](const char* tool, const char* title, const char* symbol, const std::string& detail,
                  const QString& button) {
        return QVariantMap{{QStringLiteral("tool"), QString::fromLatin1(tool)},
                           {QStringLiteral("title"), QString::fromLatin1(title)},
                           {QStringLiteral("symbol"), QString::fromLatin1(symbol)},
                           {QStringLiteral("detail"), styleTabText(detail)},
                           {QStringLiteral("button"), button}};
    };
    const QString edit = QStringLiteral("Edit");
    // Five rows in a fixed order; each map gives QML a tool id, a title, a symbol name, a detail
    // line and a button text. The brand row's button reads "Add logo" until a logo path is set.
    return {row("captions", "Captions", "captions.bubble", captionsLine(style.captions), edit),
            row("hook", "Hook", "textformat.size", hookLine(style.hook), edit),
            row("layout", "Layout", "rectangle.split.2x1", layoutLine(style, aspect), edit),
            row("brand", "Brand", "swatchpalette", brandLine(style),
                style.logo.path ? edit : QStringLiteral("Add logo")),
            row("cleanup", "Clean up", "wand.and.stars", cleanupLine(style.cleanup), edit)};
}

QString StyleTabState::clipsNote() const {
    // Without a controller the note speaks of all 0 clips.
    return StyleTabRules::clipsNote(controller_ ? static_cast<int>(controller_->orderedClips().size()) : 0);
}

QString StyleTabState::ownStyleNote() const {
    if (!controller_) return {};
    // The plan's clip list decides which clips have their own style, and the ordered list gives
    // their numbers.
    return StyleTabRules::ownStyleNote(controller_->plan().clips, controller_->orderedClips());
}

void StyleTabState::showPrevious() {
    if (!controller_) return;
    // Steps from the raw stored index, not from the one shown.
    setSample(StyleTabRules::previousSample(sample_, static_cast<int>(controller_->orderedClips().size())));
}

void StyleTabState::showNext() {
    if (!controller_) return;
    setSample(StyleTabRules::nextSample(sample_, static_cast<int>(controller_->orderedClips().size())));
}

void StyleTabState::open(const QString& tool) {
    // An empty id means there is no controller or no clips, so this early return also guards the
    // uses of controller_ below.
    const QString clip = sampleClipId();
    if (clip.isEmpty()) return;
    controller_->requestTool(tool);
    controller_->setRequestedClip(clip);
}

void StyleTabState::resetToBase() {
    // When there is no base preset, the style is left untouched.
    const auto base = basePreset();
    if (!controller_ || !base) return;
    // Clips rendered in the old look would otherwise still count as done.
    if (controller_->saveStyle(base->style)) controller_->markRendersStale();
}

QString StyleTabState::savePreset(const QString& typedName) {
    PresetStore* presets = store();
    // Returns an empty id without a controller or store; otherwise it returns the new preset's id.
    if (!controller_ || !presets) return {};
    std::optional<QString> title;
    if (const auto& info = controller_->info()) title = styleTabText(info->title);
    Preset preset;
    // A fresh id is taken from the store on each call, so saving twice makes two presets.
    preset.id = PresetStore::newPresetID().toStdString();
    // The name follows presetName: the typed text, then the episode title, then the folder name.
    preset.name = StyleTabRules::presetName(typedName, title, controller_->folder()).toStdString();
    preset.summary = captionsLine(controller_->style().captions);
    // Saved as a user preset whose count of started episodes begins at 0.
    preset.builtIn = false;
    preset.style = controller_->style();
    preset.episodesStarted = 0;
    presets->save(preset);
    return styleTabText(preset.id);
}

} // namespace vantrel
