#pragma once
// Symbol names used by the screens, mapped to freedesktop icon names. The
// icons are drawn from the desktop's theme when it has them, else from the
// copies shipped with the application, tinted to the requested colour.

#include <QImage>
#include <QString>
#include <QStringList>

namespace vantrel {

namespace SymbolIcons {

// The freedesktop icon name for a symbol name, or an empty text if unknown.
QString iconName(const QString& symbol);

// Every symbol name the table knows.
QStringList symbols();

// The icon as an alpha mask of the given pixel size, filled with colour.
// Unknown names and missing icons give a small dot, never an empty image.
QImage render(const QString& symbol, int pixelSize, const QColor& color);

} // namespace SymbolIcons

} // namespace vantrel
