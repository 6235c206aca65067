/*
 * Keeps a working copy of one preset for the editor, mirrors its style through a child style form,
 * and writes changes to the store after a 300 ms single-shot pause that each new change restarts.
 * Edits arrive through styleEdited (wired to the form's styleChanged) and setName; both update
 * working_, emit presetChanged and plan a save. original_ holds the preset as it was opened, which
 * undoChanges restores and canUndo compares against. The app model must be set before opening by
 * id, saving or gathering samples.
 */
#include "Presets/PresetEditorState.h"

#include "App/AppModel.h"
#include "Presets/PresetStore.h"
#include "Presets/StyleSample.h"
#include "StyleForm/StyleChanges.h"
#include "StyleForm/StyleFormTexts.h"

#include <QFileInfo>

#include <algorithm>

namespace vantrel {

PresetEditorState::PresetEditorState(QObject* parent) : QObject(parent), form_(new StyleFormModel(this)) {
    // Single shot plus restart on each change makes a debounce: edits arriving 100 ms apart save
    // once, 300 ms after the last one.
    pause_.setSingleShot(true);
    pause_.setInterval(300);
    connect(&pause_, &QTimer::timeout, this, [this] {
        // By now the timer is no longer active, so savePending already reads false when this
        // fires.
        emit savePendingChanged();
        saveNow();
    });
    connect(form_, &StyleFormModel::styleChanged, this, &PresetEditorState::styleEdited);
}

PresetEditorState::~PresetEditorState() {
    // A change still waiting is not lost when the editor goes away.
    if (pause_.isActive()) saveNow();
}

QObject* PresetEditorState::appModelObject() const { return model_.data(); }

void PresetEditorState::setAppModelObject(QObject* model) {
    auto* app = qobject_cast<AppModel*>(model);
    // qobject_cast gives null for anything that is not an AppModel, so passing such an object
    // clears the model.
    if (app == model_) return;
    model_ = app;
    // Brand files live beside presets.json, in the application's data folder.
    if (model_) form_->setSupportFolder(QFileInfo(model_->presets()->file()).absolutePath());
    emit appModelChanged();
}

std::string PresetEditorState::summaryOf(const Style& style) { return captionsSummary(style); }

bool PresetEditorState::open(const QString& id) {
    if (!model_) return false;
    const auto preset = model_->presets()->preset(id);
    if (!preset) return false;
    open(*preset);
    return true;
}

void PresetEditorState::open(const Preset& preset) {
    // Closing first flushes a pending save of the previous preset before working_ is overwritten.
    if (opened_) close();
    working_ = preset;
    original_ = preset;
    opened_ = true;
    // Base and style are both set to the opened preset, so the form starts with nothing marked as
    // changed.
    form_->setBase(preset.style);
    form_->setStyle(preset.style);
    form_->setTool(EditorTool::captions);
    gatherSamples();
    emit presetChanged();
    emit toolChanged();
    planSave(); // a preset opened is written once, with its summary brought up to date
}

void PresetEditorState::close() {
    if (pause_.isActive()) {
        // The timer is stopped before saving so savePending reads false when the signal fires and
        // the timer cannot save a second time.
        pause_.stop();
        emit savePendingChanged();
        saveNow();
    }
    opened_ = false;
}

void PresetEditorState::styleEdited() {
    // Ignores the form while nothing is open, and when the form's style already matches working_.
    // The second case covers the form echoing back the style that undoChanges sets.
    if (!opened_ || form_->style() == working_.style) return;
    working_.style = form_->style();
    emit presetChanged();
    planSave();
}

void PresetEditorState::setName(const QString& name) {
    if (!opened_ || name.toStdString() == working_.name) return;
    working_.name = name.toStdString();
    emit presetChanged();
    planSave();
}

void PresetEditorState::planSave() {
    pause_.start(); // a newer change restarts the pause
    emit savePendingChanged();
}

void PresetEditorState::saveNow() {
    // Saves without a model, without an open preset, or for a built-in preset are dropped
    // silently. The summary is recomputed on every save and is not kept in working_.
    if (!model_ || !opened_ || working_.builtIn) return;
    Preset stored = working_;
    stored.summary = summaryOf(stored.style);
    model_->presets()->save(stored);
}

void PresetEditorState::undoChanges() {
    if (!original_) return;
    working_ = *original_;
    form_->setStyle(working_.style);
    emit presetChanged();
    planSave();
}

bool PresetEditorState::canUndo() const {
    // Only the style is compared, so a changed name alone does not make canUndo true.
    return original_ && !changedStylePaths(working_.style, original_->style).empty();
}

QString PresetEditorState::tool() const { return form_->toolText(); }

void PresetEditorState::setTool(const QString& tool) {
    form_->setToolText(tool);
    emit toolChanged();
}

QString PresetEditorState::toolTitle() const {
    switch (form_->tool()) {
    case EditorTool::hook: return QStringLiteral("Hook");
    case EditorTool::layout: return QStringLiteral("Layout");
    case EditorTool::brand: return QStringLiteral("Brand");
    case EditorTool::cleanup: return QStringLiteral("Clean up");
    default: return QStringLiteral("Captions");
    }
}

void PresetEditorState::gatherSamples() {
    samples_.clear();
    sampleIndex_ = 0;
    if (model_) {
        std::vector<std::filesystem::path> folders;
        // Episode urls are used as folder paths for the sample search.
        for (const EpisodeSummary& episode : model_->episodes()) folders.push_back(episode.url.toStdString());
        samples_ = editorSampleClips(folders);
    }
    emit samplesChanged();
}

void PresetEditorState::previousSample() {
    sampleIndex_ = std::max(sampleIndex_ - 1, 0);
    emit samplesChanged();
}

void PresetEditorState::nextSample() {
    // Clamps to the last sample; with no samples the upper bound is 0, so the index stays 0.
    sampleIndex_ = std::min(sampleIndex_ + 1, std::max(int(samples_.size()) - 1, 0));
    emit samplesChanged();
}

QString PresetEditorState::sampleFolder() const {
    if (samples_.empty()) return {};
    // The index is clamped against the list size again before it is used.
    return QString::fromStdString(samples_[std::min<size_t>(sampleIndex_, samples_.size() - 1)].first.string());
}

QString PresetEditorState::sampleClipId() const {
    if (samples_.empty()) return {};
    return QString::fromStdString(samples_[std::min<size_t>(sampleIndex_, samples_.size() - 1)].second.id);
}

} // namespace vantrel
