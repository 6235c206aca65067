#pragma once
// Which Qt platform theme gives this desktop its own file chooser. Chosen
// before the application object exists, and only when the user set none.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vantrel::PlatformTheme {

// The theme to use: the user's own choice when given; on GTK desktops
// (GNOME and its kin) the GTK theme; elsewhere (KDE and the rest, or in a
// sandbox) the XDG desktop portal, whose chooser is the desktop's own.
// Empty leaves Qt's default; nothing is chosen for windowless platforms or
// a theme that is not installed.
QString choose(const QProcessEnvironment& environment, const QStringList& installed);
// The themes installed beside Qt ("gtk3", "xdgdesktopportal", …).
QStringList installed();
// Sets QT_QPA_PLATFORMTHEME for this process when `choose` names one.
void apply();

} // namespace vantrel::PlatformTheme
