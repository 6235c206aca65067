/*
 * Pure helpers behind the form's pickers. Word lists are edited by returning new lists, colour
 * texts compare without regard to case, and font names are built, picked and split using only the
 * family lists passed in.
 */
#include "StyleForm/PickerRules.h"

namespace vantrel {

namespace {
// Only spaces and tabs count as blanks, so a tab, "Um" and a space give "Um", while a line break
// stays.
QString trimmedBlanks(const QString& text) {
    qsizetype start = 0, end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.mid(start, end - start);
}
} // namespace

QStringList addedWord(const QStringList& words, const QString& typed) {
    const QString word = trimmedBlanks(typed).toLower();
    // The duplicate test uses the lowered word, so typing "Um" when "um" is listed returns the
    // list unchanged.
    if (word.isEmpty() || words.contains(word)) return words;
    QStringList result = words;
    result << word;
    return result;
}

QStringList removedWord(const QStringList& words, const QString& word) {
    QStringList result;
    for (const QString& each : words)
        if (each != word) result << each;
    return result;
}

bool sameColourText(const QString& a, const QString& b) { return a.toUpper() == b.toUpper(); }

bool isCustomColour(const QStringList& presets, const QString& hex) {
    for (const QString& preset : presets)
        if (sameColourText(preset, hex)) return false;
    return true;
}

// The weights are the Rec. 709 luminance weights. Yellow (1, 1, 0) gives 0.9278 and gets black,
// pure red gives 0.2126 and gets white, and an invalid colour is taken as white, so it gets black.
QColor contrastColor(const QColor& color) {
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(Qt::white);
    const double luminance = 0.2126 * rgb.redF() + 0.7152 * rgb.greenF() + 0.0722 * rgb.blueF();
    return luminance > 0.6 ? QColor(Qt::black) : QColor(Qt::white);
}

QStringList visibleFontFamilies(const QStringList& families, const QStringList& privateFamilies) {
    QStringList visible;
    for (const QString& family : families)
        if (!family.startsWith(QLatin1Char('.')) && !privateFamilies.contains(family)) visible << family;
    return visible;
}

QString fontMemberName(const QString& family, const QString& style) {
    static const QStringList regular{QStringLiteral("Regular"), QStringLiteral("Normal"), QStringLiteral("Book"),
                                     QStringLiteral("Roman"), QString()};
    // The null entry also matches an empty style, so ("Inter", "") gives "Inter", while ("Inter",
    // "Bold") gives "Inter Bold".
    if (regular.contains(style)) return family;
    return family + QLatin1Char(' ') + style;
}

QString pickedFontName(const QString& family, const QStringList& members) {
    for (const QString& member : members)
        if (member.contains(QStringLiteral("Bold")) || member.contains(QStringLiteral("Heavy"))) return member;
    return members.isEmpty() ? family : members.first();
}

QString guessFontFamily(const QString& name, const QStringList& families) {
    QString best;
    for (const QString& family : families)
        if (name.startsWith(family) && family.size() > best.size()) best = family;
    return best.isEmpty() ? name : best;
}

QString memberLabel(const QString& member, const QString& family) {
    if (member == family) return member;
    QString label = member;
    label.remove(family + QLatin1Char(' '));
    return label;
}

} // namespace vantrel
