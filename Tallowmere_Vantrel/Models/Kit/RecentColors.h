#pragma once
// The colours last used in the colour picker: up to eight "#RRGGBB" texts,
// newest first, kept in the settings under "recentColors".

#include <QString>
#include <QStringList>

class QSettings;

namespace vantrel {

namespace RecentColors {

inline constexpr int limit = 8;
inline constexpr const char* settingsKey = "recentColors";

// The picker's fixed palette, in display order.
const QStringList& palette();

// The stored text split at "," keeping only pieces of exactly 7 characters.
QStringList parse(const QString& stored);

// The stored text after using a colour: palette colours and texts that are
// not 7 characters leave it as it was.
QString remember(const QString& stored, const QString& hex);

// Reading and writing the settings (the default QSettings when none is given).
QStringList load(QSettings* settings = nullptr);
void add(const QString& hex, QSettings* settings = nullptr);

} // namespace RecentColors

} // namespace vantrel
