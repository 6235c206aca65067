/*
 * Exposes the kit's free functions to QML as one singleton, forwarding each call and converting
 * values to forms QML handles. An optional string becomes an empty string, and a plain step number
 * becomes an optional step. Construction registers the Inter font, so the family properties are
 * ready before any QML reads them.
 */
#include "Kit.h"

#include "DesignTokens.h"
#include "HexColor.h"
#include "InterFont.h"
#include "SliderValue.h"
#include "SymbolIcons.h"
#include "TimeLabels.h"

#include <cmath>

namespace vantrel {
namespace {
std::optional<double> stepOf(double step) {
    // NaN, zero and negative steps all mean no step.
    if (std::isnan(step) || step <= 0) return std::nullopt;
    return step;
}
} // namespace

Kit::Kit(QObject* parent) : QObject(parent) { registerInterFont(); }

QString Kit::interFamily() const { return vantrel::interFamily(); }

QString Kit::monoFamily() const { return vantrel::monoFamily(); }

QStringList Kit::tokenNames() const {
    QStringList names;
    for (const ColorToken& token : colorTokens()) names.append(QString::fromLatin1(token.name));
    return names;
}

QColor Kit::token(const QString& name) const {
    // Linear search by exact, case-sensitive name; an unknown name falls through to an invalid
    // QColor.
    for (const ColorToken& token : colorTokens())
        if (name == QLatin1String(token.name)) return token.color();
    return {};
}

QColor Kit::colorFromHex(const QString& text) const { return vantrel::colorFromHex(text); }

QString Kit::hexString(const QColor& color) const { return vantrel::hexString(color); }

QString Kit::normalizedHex(const QString& text) const { return vantrel::normalizedHex(text).value_or(QString()); }

QString Kit::durationLabel(double seconds) const { return vantrel::durationLabel(seconds); }

QString Kit::dayMonthLabel(const QDateTime& date) const { return vantrel::dayMonthLabel(date); }

QString Kit::percentLabel(double value) const {
    const double scaled = value * 100;
    // Truncates toward zero: 0.429 gives "42 percent" and -0.015 gives "-1 percent". NaN or an
    // infinity gives "0 percent".
    const long long whole = std::isfinite(scaled) ? (long long)std::trunc(scaled) : 0;
    return QString::number(whole) + QStringLiteral(" percent");
}

double Kit::sliderValueAt(double x, double width, double lower, double upper, double step) const {
    return SliderValue::at(x, width, lower, upper, stepOf(step));
}

double Kit::sliderFraction(double value, double lower, double upper) const {
    return SliderValue::fraction(value, lower, upper);
}

double Kit::sliderAdjusted(double value, int direction, double lower, double upper, double step) const {
    return SliderValue::adjusted(value, direction, lower, upper, stepOf(step));
}

// Always one decimal place: 3 gives "3.0".
QString Kit::sliderValueText(double value) const { return QString::asprintf("%.1f", value); }

QString Kit::iconName(const QString& symbol) const { return SymbolIcons::iconName(symbol); }

} // namespace vantrel
