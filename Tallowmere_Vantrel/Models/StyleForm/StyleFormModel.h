#pragma once
// The style form's state: the style being edited, the optional base its
// changes are measured against and the tool that chooses the group of
// sections. Every control writes one setting by its key path at once; the
// host decides when to store the style (it listens to `styleChanged`).

#include "Editor/EditorTypes.h"
#include "Model/Style.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantrel {

class StyleFormModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The style document as nested maps: values.captions.text_color.
    Q_PROPERTY(QVariantMap values READ values NOTIFY styleChanged)
    Q_PROPERTY(QString styleJson READ styleJson WRITE setStyleJson NOTIFY styleChanged)
    Q_PROPERTY(bool hasBase READ hasBase NOTIFY baseChanged)
    Q_PROPERTY(QString tool READ toolText WRITE setToolText NOTIFY toolChanged)
    // "captions", "hook", "layout", "brand" or "cleanup".
    Q_PROPERTY(QString group READ group NOTIFY toolChanged)
    // Section id -> whether its mark (and reset) shows.
    Q_PROPERTY(QVariantMap marks READ marks NOTIFY marksChanged)
    // The controls' derived texts and values (notes, hints, held choices).
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY styleChanged)
    Q_PROPERTY(QString changedLabel READ changedLabel WRITE setChangedLabel NOTIFY changedLabelChanged)
    // Where chosen logos and bumpers are copied.
    Q_PROPERTY(QStringList imageFilters READ imageFilters CONSTANT)
    Q_PROPERTY(QStringList videoFilters READ videoFilters CONSTANT)
    Q_PROPERTY(QString supportFolder READ supportFolder WRITE setSupportFolder NOTIFY supportFolderChanged)

public:
    explicit StyleFormModel(QObject* parent = nullptr);

    const Style& style() const { return style_; }
    void setStyle(const Style& style);
    const std::optional<Style>& base() const { return base_; }
    void setBase(std::optional<Style> base);
    EditorTool tool() const { return tool_; }
    void setTool(EditorTool tool);

    QVariantMap values() const;
    QString styleJson() const;
    void setStyleJson(const QString& json);
    bool hasBase() const { return base_.has_value(); }
    QString toolText() const;
    void setToolText(const QString& name);
    QString group() const;
    QVariantMap marks() const { return marks_; }
    QVariantMap texts() const;
    QString changedLabel() const { return changedLabel_; }
    void setChangedLabel(const QString& label);
    // The folder whose Brand folder takes chosen files; empty: the application's.
    QString supportFolder() const { return supportFolder_; }
    void setSupportFolder(const QString& folder);
    // The file chooser's filters: what chooseFile can import.
    QStringList imageFilters() const;
    QStringList videoFilters() const;

    // Writes one setting; false (nothing changes) when the value does not fit.
    // An empty value removes an optional setting.
    Q_INVOKABLE bool set(const QString& path, const QVariant& value);
    // Whether any setting under the prefix differs from the base.
    Q_INVOKABLE bool isChanged(const QString& prefix) const;
    // Puts the section's reset path back to the base; only where a base exists.
    Q_INVOKABLE void reset(const QString& sectionID);
    // A template tile: the template, then capital letters to match it.
    Q_INVOKABLE void pickTemplate(const QString& name);
    Q_INVOKABLE void addWord(const QString& path, const QString& typed);
    Q_INVOKABLE void removeWord(const QString& path, const QString& word);
    // Copies the chosen file into the Brand folder and stores its path; "" on
    // success, else the row's message.
    Q_INVOKABLE QString chooseFile(const QString& path, const QString& file, bool video);

signals:
    void styleChanged();
    void baseChanged();
    void toolChanged();
    void marksChanged();
    void changedLabelChanged();
    void supportFolderChanged();

private:
    void updateMarks();

    Style style_;
    std::optional<Style> base_;
    EditorTool tool_ = EditorTool::captions;
    QVariantMap marks_;
    QString changedLabel_ = QStringLiteral("Changed");
    QString supportFolder_;
};

} // namespace vantrel
