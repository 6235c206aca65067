/*
 * Exposes SetupRules' slider, shade and layout-tile functions to QML through one singleton,
 * passing each call straight through and holding no state.
 */
#include "Setup/SetupKit.h"

#include "Setup/SetupRules.h"

namespace vantrel {

SetupKit::SetupKit(QObject* parent) : QObject(parent) {}

double SetupKit::sliderValue(double x, double width, double lo, double hi) const {
    return SetupRules::sliderValue(x, width, lo, hi);
}

double SetupKit::dragLower(double value, double lo, double hi, double upper, double span) const {
    return SetupRules::dragLower(value, lo, hi, upper, span);
}

double SetupKit::dragUpper(double value, double lo, double hi, double lower, double span) const {
    return SetupRules::dragUpper(value, lo, hi, lower, span);
}

double SetupKit::leftShade(double width, double from, double to, double duration) const {
    // Both shades are computed on each call, and only the side asked for is returned.
    return SetupRules::shadeWidths(width, from, to, duration).first;
}

double SetupKit::rightShade(double width, double from, double to, double duration) const {
    return SetupRules::shadeWidths(width, from, to, duration).second;
}

QVariantList SetupKit::layoutTiles(const QStringList& modes) const {
    QVariantList tiles;
    for (const QString& raw : modes) {
        // The raw text is kept as the tile's value, so QML gets back exactly the string it passed.
        // Text that isn't a known LayoutMode is skipped, and the rest keep their order.
        const auto mode = enumFromText<LayoutMode>(raw.toStdString());
        if (!mode) continue;
        const SetupRules::LayoutTile tile = SetupRules::layoutTile(*mode);
        tiles << QVariantMap{{QStringLiteral("value"), raw},
                             {QStringLiteral("title"), tile.title},
                             {QStringLiteral("description"), tile.description},
                             {QStringLiteral("symbol"), tile.symbol}};
    }
    return tiles;
}

} // namespace vantrel
