/*
 * Converts between colour text and QColor. A lenient reader turns any text into an opaque colour,
 * a strict normaliser checks typed fields, and a formatter writes upper-case #RRGGBB. Both readers
 * trim only spaces and tabs and accept one optional leading '#'.
 */
#include "HexColor.h"

#include <cmath>

namespace vantrel {
namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString trimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

int hexDigit(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// An unsigned hexadecimal number with an optional sign; "-" only for zero.
std::optional<unsigned> readHexNumber(const QString& digits) {
    QStringView rest(digits);
    bool negative = false;
    if (!rest.isEmpty() && (rest[0] == u'+' || rest[0] == u'-')) {
        negative = rest[0] == u'-';
        rest = rest.mid(1);
    }
    if (rest.isEmpty()) return std::nullopt;
    unsigned value = 0;
    for (QChar c : rest) {
        const int d = hexDigit(c);
        if (d < 0) return std::nullopt;
        // From colorFromHex at most six characters arrive, so value stays within 24 bits.
        value = value * 16 + unsigned(d);
    }
    // "-0" reads as 0; any other negative number counts as unreadable.
    if (negative && value != 0) return std::nullopt;
    return value;
}

} // namespace

QColor colorFromHex(const QString& text) {
    QString s = trimBlanks(text);
    if (s.startsWith(u'#')) s.remove(0, 1);
    // Truncation comes before parsing: "#1234567" reads as 0x123456, and a sign takes one of the
    // six places.
    s.truncate(6);
    unsigned value = 0xFFFFFF;
    if (!s.isEmpty())
        value = readHexNumber(s).value_or(0xFFFFFFu);
    return QColor::fromRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

QString hexString(const QColor& color) {
    QColor rgb = color.isValid() ? color.toRgb() : QColor(Qt::white);
    if (!rgb.isValid()) rgb = QColor(Qt::white);
    // Truncating, with a margin for the float storage of the components so
    // that k/255 always comes back as k.
    auto component = [](float f) {
        // When the stored float makes k/255 times 255 land just below k, the margin lifts it back
        // before flooring. A true midpoint such as 0.5 gives 127.5 and still truncates to 127.
        const int v = int(std::floor(double(f) * 255.0 + 1e-4));
        return v < 0 ? 0 : (v > 255 ? 255 : v);
    };
    return QStringLiteral("#%1%2%3")
        .arg(component(rgb.redF()), 2, 16, QChar(u'0'))
        .arg(component(rgb.greenF()), 2, 16, QChar(u'0'))
        .arg(component(rgb.blueF()), 2, 16, QChar(u'0'))
        .toUpper();
}

std::optional<QString> normalizedHex(const QString& text) {
    QString s = trimBlanks(text).toUpper();
    if (s.startsWith(u'#')) s.remove(0, 1);
    if (s.size() == 3) {
        QString doubled;
        // After upper-casing, "#abc" becomes "AABBCC".
        for (QChar c : s) doubled += QString(2, c);
        s = doubled;
    }
    // Any other length is rejected, for example "#ABCD" or an empty string.
    if (s.size() != 6) return std::nullopt;
    for (QChar c : s)
        if (hexDigit(c) < 0) return std::nullopt;
    return QStringLiteral("#") + s;
}

} // namespace vantrel
