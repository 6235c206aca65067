/*
 * Checks PlatformTheme::choose, which picks a Qt platform theme name from an environment and the
 * installed theme names, against a table of cases. GNOME and Cinnamon get gtk3 and other desktops
 * or sandboxes get xdgdesktopportal. An empty name comes back when nothing is installed, when
 * QT_QPA_PLATFORMTHEME is already set, or when the platform is offscreen.
 */
#include "Shell/PlatformTheme.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(PlatformTheme, TheDesktopsOwnFileChooserWhereOneIsInstalled) {
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QString>> environment;
        QStringList installed;
        QString theme;
    };
    const QStringList both{"gtk3", "xdgdesktopportal"};
    const std::vector<Case> cases{
        {"GNOME gets GTK's chooser", {{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}}, both, "gtk3"},
        {"Cinnamon too", {{"XDG_CURRENT_DESKTOP", "X-Cinnamon"}}, both, "gtk3"},
        {"KDE gets the portal's", {{"XDG_CURRENT_DESKTOP", "KDE"}}, both, "xdgdesktopportal"},
        {"an unknown desktop the portal's", {{"XDG_CURRENT_DESKTOP", "sway"}}, both, "xdgdesktopportal"},
        {"GNOME without the GTK theme", {{"XDG_CURRENT_DESKTOP", "GNOME"}}, {"xdgdesktopportal"}, "xdgdesktopportal"},
        {"a sandbox always the portal's", {{"XDG_CURRENT_DESKTOP", "GNOME"}, {"FLATPAK_ID", "x"}}, both,
         "xdgdesktopportal"},
        {"nothing installed", {{"XDG_CURRENT_DESKTOP", "KDE"}}, {}, ""},
        {"the user's choice stands", {{"XDG_CURRENT_DESKTOP", "GNOME"}, {"QT_QPA_PLATFORMTHEME", "kde"}}, both, ""},
        {"no windows, no theme", {{"XDG_CURRENT_DESKTOP", "GNOME"}, {"QT_QPA_PLATFORM", "offscreen"}}, both, ""},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh environment holding only its own variables, so nothing from the
        // process running the test leaks in.
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.environment) environment.insert(name, value);
        EXPECT_EQ(PlatformTheme::choose(environment, c.installed), c.theme) << c.what;
    }
}
