#pragma once
// Colours as "#RRGGBB" text, the form the style documents store.

#include <QColor>
#include <QString>
#include <optional>

namespace vantrel {

// Reads any text as an opaque colour; unreadable text gives white. Only the
// first six digits count and shorter texts are not expanded ("#FFF" is 0x000FFF).
QColor colorFromHex(const QString& text);

// "#RRGGBB" with upper-case digits; components are truncated, not rounded.
QString hexString(const QColor& color);

// The strict form the colour picker's field accepts: blanks trimmed, one "#"
// optional, three digits doubled, six digits kept; nothing otherwise.
std::optional<QString> normalizedHex(const QString& text);

} // namespace vantrel
