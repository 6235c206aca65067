/*
 * Exposes colour and text rules to QML as one singleton. It forwards the colour checks to the free
 * functions of PickerRules and handles file names and capitals itself.
 */
#include "StyleForm/StyleRules.h"

#include "StyleForm/PickerRules.h"

#include <QFileInfo>

namespace vantrel {

StyleRules::StyleRules(QObject* parent) : QObject(parent) {}

QColor StyleRules::contrastColor(const QColor& color) const { return vantrel::contrastColor(color); }

bool StyleRules::sameColour(const QString& a, const QString& b) const { return sameColourText(a, b); }

bool StyleRules::isCustomColour(const QStringList& presets, const QString& hex) const {
    return vantrel::isCustomColour(presets, hex);
}

QString StyleRules::fileName(const QString& path) const {
    // An empty path shows "None"; otherwise "/a/logo.png" gives "logo.png".
    return path.isEmpty() ? QStringLiteral("None") : QFileInfo(path).fileName();
}

QString StyleRules::capitalised(const QString& word) const {
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

} // namespace vantrel
