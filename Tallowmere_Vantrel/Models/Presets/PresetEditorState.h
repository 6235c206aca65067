#pragma once
// The preset editor's state: the working copy of one preset (its name and,
// through the style form, its style), the preset as it was when the editor
// opened (the base of the marks and of "Undo changes"), the tool shown and
// the sample clips of the preview. Changes are saved to the store 0.3 s after
// the last one; closing the editor saves a change still waiting. Built-in
// presets are never saved.

#include "Editor/EditorTypes.h"
#include "Model/Clip.h"
#include "Model/Preset.h"
#include "StyleForm/StyleFormModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace vantrel {

class AppModel;

class PresetEditorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* appModel READ appModelObject WRITE setAppModelObject NOTIFY appModelChanged)
    Q_PROPERTY(vantrel::StyleFormModel* form READ form CONSTANT)
    Q_PROPERTY(QString presetId READ presetId NOTIFY presetChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY presetChanged)
    Q_PROPERTY(QString tool READ tool WRITE setTool NOTIFY toolChanged)
    Q_PROPERTY(QString toolTitle READ toolTitle NOTIFY toolChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY presetChanged)
    Q_PROPERTY(int sampleCount READ sampleCount NOTIFY samplesChanged)
    Q_PROPERTY(int sampleIndex READ sampleIndex NOTIFY samplesChanged)
    Q_PROPERTY(QString sampleFolder READ sampleFolder NOTIFY samplesChanged)
    Q_PROPERTY(QString sampleClipId READ sampleClipId NOTIFY samplesChanged)
    Q_PROPERTY(bool savePending READ savePending NOTIFY savePendingChanged)

public:
    explicit PresetEditorState(QObject* parent = nullptr);
    ~PresetEditorState() override;

    QObject* appModelObject() const;
    void setAppModelObject(QObject* model);
    StyleFormModel* form() const { return form_; }

    // Opens the preset with that id (a user preset or a starter): the base is
    // taken now, the samples are gathered, and one save is planned.
    Q_INVOKABLE bool open(const QString& id);
    // Opens a preset not (yet) in the store; its first save stores it.
    void open(const Preset& preset);
    // Saves a change still waiting, then forgets the preset.
    Q_INVOKABLE void close();
    // The whole preset back to how it was when the editor opened.
    Q_INVOKABLE void undoChanges();
    Q_INVOKABLE void previousSample();
    Q_INVOKABLE void nextSample();

    const Preset& working() const { return working_; }
    QString presetId() const { return QString::fromStdString(working_.id); }
    QString name() const { return QString::fromStdString(working_.name); }
    void setName(const QString& name);
    QString tool() const;
    void setTool(const QString& tool);
    QString toolTitle() const;
    bool canUndo() const;
    int sampleCount() const { return int(samples_.size()); }
    int sampleIndex() const { return sampleIndex_; }
    QString sampleFolder() const;
    QString sampleClipId() const;
    bool savePending() const { return pause_.isActive(); }

    // The stored summary of a saved preset: "Karaoke · XL · middle", or "Off".
    static std::string summaryOf(const Style& style);

signals:
    void appModelChanged();
    void presetChanged();
    void toolChanged();
    void samplesChanged();
    void savePendingChanged();

private:
    void styleEdited();
    void planSave();
    void saveNow();
    void gatherSamples();

    QPointer<AppModel> model_;
    StyleFormModel* form_;
    Preset working_;
    std::optional<Preset> original_;
    bool opened_ = false;
    QTimer pause_;
    std::vector<std::pair<std::filesystem::path, Clip>> samples_;
    int sampleIndex_ = 0;
};

} // namespace vantrel
