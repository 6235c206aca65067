#pragma once
// What the main window's sidebar has selected. Never stored.

#include <QString>

namespace vantrel {

struct SidebarItem {
    enum class Kind { library, episode, presets, integrations, settings };
    Kind kind = Kind::library;
    QString episodeFolder; // only for Kind::episode

    static SidebarItem library() { return {}; }
    static SidebarItem episode(const QString& folder) { return {Kind::episode, folder}; }

    bool operator==(const SidebarItem& other) const {
        return kind == other.kind && (kind != Kind::episode || episodeFolder == other.episodeFolder);
    }
};

} // namespace vantrel
