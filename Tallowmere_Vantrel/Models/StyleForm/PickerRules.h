#pragma once
// The rules of the form's small pickers: word lists, colour dots and fonts.
// Font lookups take the families as lists so the rules can be tested apart
// from the fonts installed on the machine.

#include <QColor>
#include <QString>
#include <QStringList>

namespace vantrel {

// The typed word with spaces and tabs trimmed (line breaks kept) and in lower
// case, appended when it is not empty and not yet in the list.
QStringList addedWord(const QStringList& words, const QString& typed);
// Every copy of the word removed; the rest keep their order.
QStringList removedWord(const QStringList& words, const QString& word);

// Colour texts compared as the dots do: equal once both are upper-cased.
bool sameColourText(const QString& a, const QString& b);
// The current colour is none of the row's presets.
bool isCustomColour(const QStringList& presets, const QString& hex);
// Black on light colours (luminance above 0.6), white otherwise.
QColor contrastColor(const QColor& color);

// Visible families: names starting with "." and private families left out.
QStringList visibleFontFamilies(const QStringList& families, const QStringList& privateFamilies);
// A member's display name: the family alone for its regular style, else
// "Family Style".
QString fontMemberName(const QString& family, const QString& style);
// The name a family pick stores: its first member containing "Bold" or
// "Heavy", else its first member, else the family itself.
QString pickedFontName(const QString& family, const QStringList& members);
// The longest family the name begins with (the first of equal ones), else the name.
QString guessFontFamily(const QString& name, const QStringList& families);
// A member as the member menu shows it: every "Family " removed; the
// family name alone stays whole.
QString memberLabel(const QString& member, const QString& family);

} // namespace vantrel
