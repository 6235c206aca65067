/*
 * Picks a Qt platform theme and exports it before Qt reads the environment. apply feeds choose the
 * process environment and the theme plugins found in Qt's plugins folder, then sets
 * QT_QPA_PLATFORMTHEME when choose names one. choose is pure, so it can be tried with any
 * environment and plugin list.
 */
#include "Shell/PlatformTheme.h"

#include <QDir>
#include <QLibraryInfo>

namespace vantrel::PlatformTheme {
namespace {

const QStringList gtkDesktops{QStringLiteral("gnome"),  QStringLiteral("unity"),    QStringLiteral("x-cinnamon"),
                              QStringLiteral("cinnamon"), QStringLiteral("mate"),   QStringLiteral("xfce"),
                              QStringLiteral("budgie"), QStringLiteral("pantheon"), QStringLiteral("lxde")};

bool onGtkDesktop(const QString& currentDesktop) {
    // XDG_CURRENT_DESKTOP is a colon-separated list compared case-insensitively. For example,
    // "ubuntu:GNOME" splits into "ubuntu" and "gnome", and "gnome" matches.
    for (const QString& name : currentDesktop.toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (gtkDesktops.contains(name)) return true;
    return false;
}

} // namespace

QString choose(const QProcessEnvironment& environment, const QStringList& installed) {
    // A theme the user already set is left alone: the empty result makes apply change nothing.
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORMTHEME")).isEmpty()) return {};
    const QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return {};
    const QString gtk = QStringLiteral("gtk3");
    const QString portal = QStringLiteral("xdgdesktopportal");
    const bool sandboxed =
        environment.contains(QStringLiteral("FLATPAK_ID")) || environment.contains(QStringLiteral("SNAP"));
    // GTK needs all three: no sandbox, a GTK desktop and the plugin installed. Otherwise the
    // portal is used if installed, and nothing if not.
    if (!sandboxed && onGtkDesktop(environment.value(QStringLiteral("XDG_CURRENT_DESKTOP"))) && installed.contains(gtk))
        return gtk;
    return installed.contains(portal) ? portal : QString();
}

QStringList installed() {
    QStringList names;
    const QDir folder(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platformthemes"));
    for (const QString& file : folder.entryList({QStringLiteral("libq*.so")}, QDir::Files)) {
        // Worked example: "libqgtk3.so" loses "libq" to become "gtk3.so", then its last three
        // characters to become "gtk3".
        QString name = file.mid(4);
        name.chop(3);
        names << name;
    }
    return names;
}

void apply() {
    const QString theme = choose(QProcessEnvironment::systemEnvironment(), installed());
    if (!theme.isEmpty()) qputenv("QT_QPA_PLATFORMTHEME", theme.toUtf8());
}

} // namespace vantrel::PlatformTheme
