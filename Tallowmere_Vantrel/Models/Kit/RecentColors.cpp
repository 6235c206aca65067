/*
 * Keeps a short, newest-first list of colour texts as one comma-joined setting. parse splits the
 * stored text, and remember puts a used colour at the front of it. load and add wrap those two
 * around a QSettings, and use a default one for the call when given null. add writes only when
 * remember changed the text, so palette colours and malformed input never touch the settings.
 */
#include "RecentColors.h"

#include <QSettings>
#include <memory>

namespace vantrel::RecentColors {

const QStringList& palette() {
    static const QStringList colours = {
        QStringLiteral("#FFFFFF"), QStringLiteral("#111113"), QStringLiteral("#8A8A94"), QStringLiteral("#FF6A3D"),
        QStringLiteral("#FF3B30"), QStringLiteral("#FF9F0A"), QStringLiteral("#FFD23F"), QStringLiteral("#3DDC84"),
        QStringLiteral("#2DD4BF"), QStringLiteral("#4DA3FF"), QStringLiteral("#5856D6"), QStringLiteral("#A855F7"),
        QStringLiteral("#FF5FA2"), QStringLiteral("#8B5E3C"), QStringLiteral("#F4E9D8"), QStringLiteral("#0B3D2E"),
    };
    return colours;
}

QStringList parse(const QString& stored) {
    QStringList colours;
    for (const QString& piece : stored.split(u',', Qt::SkipEmptyParts))
        if (piece.size() == 7) colours.append(piece);
    return colours;
}

QString remember(const QString& stored, const QString& hex) {
    const QString used = hex.toUpper();
    // Case is folded first, so a lowercase entry matches both the palette and earlier uppercase
    // copies.
    if (used.size() != 7 || palette().contains(used)) return stored;
    QStringList colours{used};
    for (const QString& colour : parse(stored))
        if (colour != used) colours.append(colour);
    // Example: eight entries are stored and a new colour arrives. It leads, the old ones follow
    // with any equal copy dropped, and mid cuts the list back to limit entries.
    return colours.mid(0, limit).join(u',');
}

namespace {
template <typename F> auto withSettings(QSettings* settings, F&& use) {
    std::unique_ptr<QSettings> owned;
    // The default QSettings lives in owned until use has returned, and is destroyed when this
    // function ends.
    if (!settings) settings = (owned = std::make_unique<QSettings>()).get();
    return use(*settings);
}
} // namespace

QStringList load(QSettings* settings) {
    return withSettings(settings, [](QSettings& s) { return parse(s.value(settingsKey).toString()); });
}

void add(const QString& hex, QSettings* settings) {
    withSettings(settings, [&](QSettings& s) {
        const QString stored = s.value(settingsKey).toString();
        const QString updated = remember(stored, hex);
        if (updated != stored) s.setValue(settingsKey, updated);
        return 0;
    });
}

} // namespace vantrel::RecentColors
