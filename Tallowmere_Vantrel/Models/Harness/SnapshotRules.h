#pragma once
// The screenshot run's readings of its command line and environment: the
// scene key, the canvas size, the wait, the scene each key builds, the
// episode and tab the episode scenes show, and which library changes the run
// may make.

#include "Library/EpisodeSummary.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel::SnapshotRules {

// The scene argument without a final "dark" or "light" word: split at "-"
// with empty pieces dropped, the last piece dropped when it is one of those
// two, the rest joined with "-". Every capture is dark whatever it said.
QString sceneKey(const QString& argument);

// VANTREL_SIZE: "<width>x<height>" in points. Exactly two numbers must read
// (pieces split at a lower-case "x", empty ones dropped); anything else, and
// a width or height that is not above zero, gives 1280 x 800.
QSizeF canvasSize(const std::optional<QString>& value);

// VANTREL_WAIT: whole 100-ms ticks before the capture; 20 when unset, empty,
// unreadable or negative.
int waitTicks(const std::optional<QString>& value);

// What each scene key builds. An unknown key (the empty one too) builds
// nothing: a check that names a scene wrongly must fail, not picture the
// library.
enum class Scene {
    library,
    episode,
    editor,
    gallery,
    maker,
    exportSheet,
    presets,
    presetEditor,
    integrations,
    settings,
    about,
    firstRunAgent,
    firstRunStyle,
    firstRunPublishing,
};
std::optional<Scene> sceneFor(const QString& key);
// The error for a scene argument whose key is not in the table, with every
// key the table knows.
QString unknownSceneText(const QString& argument);
// The name the scene view is told ("library", "episode", "export", …).
QString sceneName(Scene scene);
// Every key the table knows, in table order.
QStringList sceneKeys();
// Scenes that show one episode of the library ("editor" shows it with a
// clip open in the clip editor).
bool needsEpisode(Scene scene);
// The root-view scenes that select a sidebar item when shown: "presets",
// "integrations" or "settings"; empty for the others.
QString sidebarSelection(Scene scene);
// The first-run page a first-run scene opens at (1 "AI agent", 2 "Style",
// 3 "Publishing"); -1 for the others.
int firstRunPage(Scene scene);

// VANTREL_TAB: "style", "writing" and "schedule" as they stand; anything
// else (other spellings included) is the clips tab.
QString episodeTab(const std::optional<QString>& value);

// The library row whose title equals `title` exactly, else the newest row;
// -1 for an empty library.
int chooseEpisode(const std::vector<EpisodeSummary>& episodes, const QString& title);
// The first row whose title equals `title` exactly; -1 when none does.
int episodeTitled(const std::vector<EpisodeSummary>& episodes, const QString& title);

// VANTREL_NEW_FROM and VANTREL_DELETE change real folders: they are honoured
// only when the run was pointed at an episodes folder of its own.
bool libraryChangesAllowed(bool episodesRootGiven);

} // namespace vantrel::SnapshotRules
