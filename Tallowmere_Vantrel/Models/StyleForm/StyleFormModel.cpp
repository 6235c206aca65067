/*
 * Bridges the QML style form and the style document. Controls write settings by key path through
 * set, which shapes the interface value like the current one and keeps the result only when it
 * decodes; every accepted change then goes through setStyle. setStyle and setBase recompute the
 * per-section marks, emitting marksChanged only when the map differs. The tool picks only which
 * group of sections shows. The derived texts and the values map are rebuilt from the current style
 * on each read.
 */
#include "StyleForm/StyleFormModel.h"

#include "App/AppFolders.h"
#include "Model/VantrelJSON.h"
#include "Episode/BrandFiles.h"
#include "StyleForm/FormSections.h"
#include "StyleForm/PickerRules.h"
#include "StyleForm/StyleChanges.h"
#include "StyleForm/StyleFormTexts.h"

#include <QDir>
#include <QJsonDocument>
#include <QUrl>

#include <cmath>

namespace vantrel {

namespace {

// A value from the interface as the document's JSON, shaped like the value it
// replaces: QML numbers are doubles, so a whole number over a whole-number
// setting stays whole.
nlohmann::json jsonOf(const QVariant& value, const nlohmann::json& current) {
    // Invalid or null variants become JSON null, which set turns into removing the setting.
    if (!value.isValid() || value.isNull()) return nullptr;
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong: return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // For example, a slider's 3.0 over an integer setting becomes 3, while 3.5, or 3.0 over a
        // double setting, stays a double.
        if (current.is_number_integer() && std::isfinite(number) && number == std::floor(number))
            return static_cast<long long>(number);
        return number;
    }
    case QMetaType::QStringList: {
        nlohmann::json list = nlohmann::json::array();
        for (const QString& text : value.toStringList()) list.push_back(text.toStdString());
        return list;
    }
    case QMetaType::QVariantList: {
        nlohmann::json list = nlohmann::json::array();
        // Items get a null current value, so their doubles stay doubles and their empty texts
        // become null.
        for (const QVariant& item : value.toList()) list.push_back(jsonOf(item, nullptr));
        return list;
    }
    default: {
        // Every other type, QString included, is written as its text.
        const QString text = value.toString();
        // An empty text clears an optional setting; a required text setting keeps it empty.
        if (text.isEmpty() && current.is_null()) return nullptr;
        return text.toStdString();
    }
    }
}

// Missing paths, non-arrays and non-string items give no words, so a malformed list is edited as
// if empty.
QStringList wordsAt(const Style& style, const std::string& path) {
    QStringList words;
    const nlohmann::json list = styleValueAt(style, path);
    if (list.is_array())
        for (const auto& word : list)
            if (word.is_string()) words << QString::fromStdString(word.get<std::string>());
    return words;
}

} // namespace

StyleFormModel::StyleFormModel(QObject* parent) : QObject(parent) {
    // Fills the marks for the default style with no base, so the view has an entry for every
    // section from the start.
    updateMarks();
}

void StyleFormModel::setStyle(const Style& style) {
    // A write that changes nothing emits no signal and leaves the marks as they are.
    if (style == style_) return;
    style_ = style;
    emit styleChanged();
    updateMarks();
}

void StyleFormModel::setBase(std::optional<Style> base) {
    if (base == base_) return;
    base_ = std::move(base);
    emit baseChanged();
    updateMarks();
}

// Marks depend only on the style and the base, so a tool change leaves them alone.
void StyleFormModel::setTool(EditorTool tool) {
    if (tool == tool_) return;
    tool_ = tool;
    emit toolChanged();
}

QString StyleFormModel::styleJson() const {
    try {
        return QString::fromStdString(VantrelJSON::encode(style_));
    } catch (const std::exception&) {
        // A style that cannot be encoded gives empty text, which values turns into an empty map.
        return {};
    }
}

void StyleFormModel::setStyleJson(const QString& json) {
    try {
        setStyle(VantrelJSON::decode<Style>(json.toStdString()));
    } catch (const std::exception&) {
        // Not a style: the form keeps what it has.
    }
}

QVariantMap StyleFormModel::values() const {
    return QJsonDocument::fromJson(styleJson().toUtf8()).toVariant().toMap();
}

QString StyleFormModel::toolText() const { return QString::fromUtf8(toolName(tool_).data(), toolName(tool_).size()); }

void StyleFormModel::setToolText(const QString& name) {
    // Unknown tool names are ignored.
    if (auto tool = toolNamed(name.toStdString())) setTool(*tool);
}

QString StyleFormModel::group() const { return QString::fromStdString(formGroup(tool_)); }

void StyleFormModel::setChangedLabel(const QString& label) {
    if (label == changedLabel_) return;
    changedLabel_ = label;
    emit changedLabelChanged();
}

QStringList StyleFormModel::imageFilters() const { return BrandFiles::brandImageFilters(); }
QStringList StyleFormModel::videoFilters() const { return BrandFiles::brandVideoFilters(); }

void StyleFormModel::setSupportFolder(const QString& folder) {
    if (folder == supportFolder_) return;
    supportFolder_ = folder;
    emit supportFolderChanged();
}

QVariantMap StyleFormModel::texts() const {
    const auto q = [](const std::string& text) { return QString::fromStdString(text); };
    return {
        {QStringLiteral("hookDuration"), q(hookDurationNote(style_.hook.duration))},
        {QStringLiteral("logoSize"), q(logoSizeNote(style_.logo.scale))},
        {QStringLiteral("logoOpacity"), q(logoOpacityNote(style_.logo.opacity))},
        {QStringLiteral("layoutHint"), q(layoutHint(style_.layout))},
        {QStringLiteral("accentName"), q(accentSwatchName(style_.captions.templateKind))},
        {QStringLiteral("wordsPerLine"), wordsPerLineShown(style_.captions.maxWordsPerLine)},
        {QStringLiteral("captionsSummary"), q(captionsSummary(style_))},
    };
}

bool StyleFormModel::set(const QString& path, const QVariant& value) {
    const std::string key = path.toStdString();
    // The current value is passed so that a whole QML number stays whole. A failed decode leaves
    // the style untouched and returns false.
    const auto changed = settingStylePath(style_, key, jsonOf(value, styleValueAt(style_, key)));
    if (!changed) return false;
    setStyle(*changed);
    return true;
}

bool StyleFormModel::isChanged(const QString& prefix) const {
    return isStyleChanged(style_, base_ ? &*base_ : nullptr, prefix.toStdString());
}

void StyleFormModel::reset(const QString& sectionID) {
    const FormSection* section = formSection(sectionID.toStdString());
    // Unknown section ids and a missing base do nothing.
    if (!section || !base_) return;
    setStyle(resettingStylePath(style_, section->resetPath, *base_));
}

void StyleFormModel::pickTemplate(const QString& name) {
    const auto kind = enumFromText<CaptionStyle::Template>(name.toStdString());
    if (!kind) return;
    Style changed = style_;
    changed.captions.templateKind = *kind;
    // The template and the capitals change in one setStyle, so the view sees one styleChanged.
    changed.captions.uppercase = uppercaseForTemplate(*kind);
    setStyle(changed);
}

void StyleFormModel::addWord(const QString& path, const QString& typed) {
    // The new list replaces the whole array at the path; whether set accepted it is not reported.
    const std::string key = path.toStdString();
    set(path, addedWord(wordsAt(style_, key), typed));
}

void StyleFormModel::removeWord(const QString& path, const QString& word) {
    const std::string key = path.toStdString();
    set(path, removedWord(wordsAt(style_, key), word));
}

QString StyleFormModel::chooseFile(const QString& path, const QString& file, bool video) {
    // QML hands over file: URLs; plain paths pass through unchanged.
    const QString local = file.startsWith(QLatin1String("file:")) ? QUrl(file).toLocalFile() : file;
    const auto copy = video ? BrandFiles::importBrandFile(local, supportFolder_)
                            : BrandFiles::importBrandImage(local, supportFolder_);
    // A failed copy and a rejected path both give the message for the chosen kind of file.
    if (!copy.path || !set(path, *copy.path))
        return video ? QStringLiteral("That video couldn't be copied. Check it opens in a video player, then try again.")
                     : QStringLiteral("That file isn't an image Vantrel can read. Use a PNG, SVG or PDF.");
    return {};
}

void StyleFormModel::updateMarks() {
    QVariantMap marks;
    const Style* base = base_ ? &*base_ : nullptr;
    for (const FormSection& section : markedFormSections())
        marks.insert(QString::fromStdString(section.id), sectionMarked(section, style_, base));
    // marksChanged fires only when some section's mark actually flips.
    if (marks == marks_) return;
    marks_ = marks;
    emit marksChanged();
}

} // namespace vantrel
