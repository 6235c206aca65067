/*
 * Turns a video's file name into a readable episode title, or "New episode" when the name looks
 * machine-made, and makes a title unique against a list. fromFileName applies its rejections in
 * order. It rejects UUID text, then names with two or fewer letters after splitting on
 * underscores, hyphens and spaces, then names whose words are all long hex runs, then a
 * camera-style pattern. A name that survives is rejoined with single spaces, and its first code
 * point is upper-cased.
 */
#include "Library/EpisodeTitles.h"

#include <QRegularExpression>

namespace vantrel::EpisodeTitles {
namespace {

const QString fallback = QStringLiteral("New episode");

// The standard 8-4-4-4-12 text form, any case, nothing around it.
bool isUuidText(const QString& name) {
    static const QRegularExpression uuid(QStringLiteral("^[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}$"));
    return uuid.match(name).hasMatch();
}

// Accepts the ASCII hex digits and three further code point ranges.
bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F') ||
           (u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF41 && u <= 0xFF46) || (u >= 0xFF21 && u <= 0xFF26);
}

int letterCount(const QString& text) {
    int letters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        // A surrogate pair is decoded to one code point, so a letter outside the Basic
        // Multilingual Plane counts once.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (QChar::isLetter(code)) ++letters;
    }
    return letters;
}

} // namespace

QString fromFileName(const QString& name) {
    if (isUuidText(name)) return fallback;

    QString spaced = name;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    const QStringList words = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);

    // Example: "_a-b_" gives the words "a" and "b", two letters, so the fallback. An empty name
    // has zero letters, which also keeps title.at(0) below from reading an empty string.
    if (letterCount(words.join(QString())) <= 2) return fallback;

    const bool allHex = std::all_of(words.begin(), words.end(), [](const QString& word) {
        // Every word must be longer than three characters and all hex, so "dead beef" gives the
        // fallback but "dead be" does not.
        return word.size() > 3 && std::all_of(word.begin(), word.end(), isHexDigit);
    });
    if (allHex) return fallback;

    // Tested on the name as given, not on the split words: "IMG_0042" and "DSC 1234" match.
    static const QRegularExpression camera(QStringLiteral("^[A-Za-z]{2,4}[_ -]?\\d{3,}$"));
    if (camera.match(name).hasMatch()) return fallback;

    QString title = words.join(QLatin1Char(' '));
    // Upper-case the first character (a whole code point, not half of a pair).
    const qsizetype firstLength = title.at(0).isHighSurrogate() && title.size() > 1 ? 2 : 1;
    return title.left(firstLength).toUpper() + title.mid(firstLength);
}

QString unique(const QString& title, const QStringList& taken) {
    if (!taken.contains(title)) return title;
    // Counts up from 2 until a candidate is free: with "Talk" and "Talk 2" taken, "Talk" yields
    // "Talk 3". The comparisons are exact and case-sensitive.
    for (int n = 2;; ++n) {
        const QString candidate = title + QLatin1Char(' ') + QString::number(n);
        if (!taken.contains(candidate)) return candidate;
    }
}

} // namespace vantrel::EpisodeTitles
