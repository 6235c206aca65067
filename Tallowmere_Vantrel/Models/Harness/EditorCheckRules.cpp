/*
 * Formats an editor check's findings as readable lines. Style patches are listed field by field,
 * each value quoted, numbered or named by type, and missing fields show as "nil". The other
 * functions build on that text, or turn counts, times and positions into fixed report sentences.
 */
#include "Harness/EditorCheckRules.h"

#include <QLocale>
#include <QStringList>

#include <type_traits>

namespace vantrel::EditorCheckRules {

namespace {

QString quoted(const std::string& text) {
    QString escaped = QString::fromStdString(text);
    // Backslashes are escaped first, so the backslashes added for quotes and newlines are not
    // doubled again. For example, a"b becomes "a\"b".
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

template <class T>
QString valueText(const T& value) {
    // The type picks the branch at compile time. Any type that is not bool, int, double or
    // std::string goes through enumText.
    if constexpr (std::is_same_v<T, bool>)
        return value ? QStringLiteral("true") : QStringLiteral("false");
    else if constexpr (std::is_same_v<T, int>)
        return QString::number(value);
    else if constexpr (std::is_same_v<T, double>)
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    else if constexpr (std::is_same_v<T, std::string>)
        return quoted(value);
    else
        return QString::fromUtf8(enumText(value));
}

template <class T>
QString fieldText(const char* name, const std::optional<T>& value) {
    // An empty optional prints as "nil", for example "hookY: nil".
    return QString::fromLatin1(name) + QStringLiteral(": ") + (value ? valueText(*value) : QStringLiteral("nil"));
}

QString checkBoolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

QString stylePatchText(const StylePatch& patch) {
    QStringList fields;
#define VANTREL_PATCH_FIELD_TEXT(name, type, member) fields << fieldText(#name, patch.name);
    // The X-macro adds one "name: value" entry per plain field. The three fields after it are
    // added by hand, so they always come last.
    VANTREL_STYLE_PATCH_PLAIN_FIELDS(VANTREL_PATCH_FIELD_TEXT)
#undef VANTREL_PATCH_FIELD_TEXT
    fields << fieldText("captionY", patch.captionY) << fieldText("hookY", patch.hookY)
           << fieldText("introOutroEnabled", patch.introOutroEnabled);
    return QStringLiteral("StylePatch(") + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString clipStylesText(const ClipPlan& plan) {
    QStringList entries;
    // Clips without a style patch are skipped. With none styled, the result is an empty string.
    for (const Clip& clip : plan.clips)
        if (clip.style) entries << QString::fromStdString(clip.id) + QLatin1Char(' ') + stylePatchText(*clip.style);
    return entries.join(QStringLiteral("; "));
}

QString captionsHeightText(const std::vector<OverlayFrame>& frames) {
    // Only the first captions frame counts. Its vertical centre has two decimals, so y 0.6 with h
    // 0.1 gives "0.65".
    for (const OverlayFrame& frame : frames)
        if (frame.kind == OverlayKind::captions) return QString::number(frame.rect.y + frame.rect.h / 2, 'f', 2);
    return QStringLiteral("none");
}

QString afterEditsLine(const Clip* clip, bool playing) {
    // A null clip reads "no style, 0 text, 0 cut".
    const QString style = clip && clip->style ? stylePatchText(*clip->style) : QStringLiteral("no style");
    const qsizetype texts = clip ? qsizetype(clip->texts.size()) : 0;
    const qsizetype cuts = clip ? qsizetype(clip->removed.size()) : 0;
    return QStringLiteral("After edits: ") + style + QStringLiteral(", ") + QString::number(texts) +
           QStringLiteral(" text, ") + QString::number(cuts) + QStringLiteral(" cut, still playing ") +
           checkBoolText(playing);
}

QString playButtonLine(bool clicked, bool playing, double time) {
    if (!clicked) return QStringLiteral("Play button: not shown");
    // The time has one decimal, so 3.46 s prints as "3.5 s".
    return QStringLiteral("Play button: playing ") + checkBoolText(playing) + QStringLiteral(" at ") +
           QString::number(time, 'f', 1) + QStringLiteral(" s");
}

QString wordCutLine(const std::optional<QString>& word) {
    return word ? QStringLiteral("Cut the word \"") + *word + QStringLiteral("\" in the transcript")
                : QStringLiteral("Cut no word: none shown inside the clip");
}

QString liveDragLine(const QString& before, const QString& during, const QString& after) {
    return QStringLiteral("Live drag: captions at ") + before + QStringLiteral(", ") + during +
           QStringLiteral(" while dragging, ") + after + QStringLiteral(" after letting go without saving");
}

QString reframeLine(const Clip* clip, const std::optional<std::string>& note) {
    const qsizetype crops = clip ? qsizetype(clip->crops.size()) : 0;
    // Points are counted from the first crop only, and are 0 when there is no clip or no crop.
    const qsizetype points = clip && !clip->crops.empty() ? qsizetype(clip->crops.front().path.size()) : 0;
    return QStringLiteral("Reframe: ") + QString::number(crops) + QStringLiteral(" hand-set framing, ") +
           QString::number(points) + QStringLiteral(" points followed. ") +
           (note ? QString::fromStdString(*note) : QString());
}

QString followLimitLine(double seconds) {
    // Rounded to whole seconds, so 29.6 prints as "30 s".
    return QStringLiteral("Following still going after ") + QString::number(seconds, 'f', 0) +
           QStringLiteral(" s, stopped");
}

QString editorClosedLine(const QString& id) { return QStringLiteral("Editor closed during the edits of ") + id; }

} // namespace vantrel::EditorCheckRules
