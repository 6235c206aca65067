/*
 * Reads the screenshot run's scene argument and environment values into typed settings. One table
 * of scene rows drives key lookup, scene naming, the key list and the unknown-scene message. The
 * parsers fall back to a default on unreadable input, except the scene lookup, which returns
 * nothing so the caller can fail.
 */
#include "Harness/SnapshotRules.h"

#include <array>
#include <utility>

namespace vantrel::SnapshotRules {

namespace {

// These are the fallbacks for canvasSize and waitTicks. An unset size parses the literal
// "1280x800", which gives the same size.
constexpr QSizeF defaultCanvas{1280, 800};
constexpr int defaultTicks = 20;

struct SceneRow {
    const char* key;
    Scene scene;
};
// The array size must equal the row count. A Scene with no row is never returned by sceneFor, and
// sceneName gives it "library". Row order is the order sceneKeys and the unknown-scene message
// list.
constexpr std::array<SceneRow, 14> sceneTable{{
    {"library", Scene::library},
    {"episode", Scene::episode},
    {"editor", Scene::editor},
    {"gallery", Scene::gallery},
    {"maker", Scene::maker},
    {"export", Scene::exportSheet},
    {"presets", Scene::presets},
    {"preseteditor", Scene::presetEditor},
    {"integrations", Scene::integrations},
    {"settings", Scene::settings},
    {"about", Scene::about},
    {"firstrun2", Scene::firstRunAgent},
    {"firstrun3", Scene::firstRunStyle},
    {"firstrun4", Scene::firstRunPublishing},
}};

} // namespace

// Only the last word is removed: "firstrun2-dark" gives "firstrun2", "--library--" gives
// "library", "dark-dark" gives "dark" (unknown), and "light" alone gives "", which sceneFor
// rejects.
QString sceneKey(const QString& argument) {
    QStringList pieces = argument.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (!pieces.isEmpty() && (pieces.last() == QLatin1String("dark") || pieces.last() == QLatin1String("light")))
        pieces.removeLast();
    return pieces.join(QLatin1Char('-'));
}

// For example, "1440x900" gives 1440 x 900. "1440X900" is a single unreadable piece, "0x900" has a
// zero width, and "1x2x3" reads three numbers; each of these gives the default.
QSizeF canvasSize(const std::optional<QString>& value) {
    const QStringList pieces =
        value.value_or(QStringLiteral("1280x800")).split(QLatin1Char('x'), Qt::SkipEmptyParts);
    std::vector<double> numbers;
    for (const QString& piece : pieces) {
        bool ok = false;
        const double number = piece.toDouble(&ok);
        if (ok) numbers.push_back(number);
    }
    // Written as !(n > 0) so that a NaN also fails the test.
    if (numbers.size() != 2 || !(numbers[0] > 0) || !(numbers[1] > 0)) return defaultCanvas;
    return {numbers[0], numbers[1]};
}

// For example, "15" gives 15, while "" or "-3" gives 20. Zero is accepted and grabs at once.
int waitTicks(const std::optional<QString>& value) {
    if (!value) return defaultTicks;
    bool ok = false;
    const int ticks = value->toInt(&ok, 10);
    return ok && ticks >= 0 ? ticks : defaultTicks;
}

// The match is exact and case-sensitive.
std::optional<Scene> sceneFor(const QString& key) {
    for (const SceneRow& row : sceneTable)
        if (key == QLatin1String(row.key)) return row.scene;
    return std::nullopt;
}

QString unknownSceneText(const QString& argument) {
    return QStringLiteral("Unknown scene \"%1\". The scenes are: %2.")
        .arg(argument, sceneKeys().join(QStringLiteral(", ")));
}

// This is the reverse of sceneFor: exportSheet maps to "export".
QString sceneName(Scene scene) {
    for (const SceneRow& row : sceneTable)
        if (row.scene == scene) return QLatin1String(row.key);
    return QStringLiteral("library");
}

QStringList sceneKeys() {
    QStringList keys;
    for (const SceneRow& row : sceneTable) keys << QLatin1String(row.key);
    return keys;
}

// Only these four scenes get a controller, a tab and an open clip in capture.
bool needsEpisode(Scene scene) {
    return scene == Scene::episode || scene == Scene::editor || scene == Scene::maker ||
           scene == Scene::exportSheet;
}

QString sidebarSelection(Scene scene) {
    switch (scene) {
    case Scene::presets: return QStringLiteral("presets");
    case Scene::integrations: return QStringLiteral("integrations");
    case Scene::settings: return QStringLiteral("settings");
    default: return {};
    }
}

int firstRunPage(Scene scene) {
    switch (scene) {
    case Scene::firstRunAgent: return 1;
    case Scene::firstRunStyle: return 2;
    case Scene::firstRunPublishing: return 3;
    default: return -1;
    }
}

// An unset value (nullopt) compares unequal to every tab name. "Style" also falls to clips.
QString episodeTab(const std::optional<QString>& value) {
    for (const char* tab : {"style", "writing", "schedule"})
        if (value == QLatin1String(tab)) return QLatin1String(tab);
    return QStringLiteral("clips");
}

// When titles repeat, the lowest index wins.
int episodeTitled(const std::vector<EpisodeSummary>& episodes, const QString& title) {
    for (std::size_t i = 0; i < episodes.size(); ++i)
        if (episodes[i].title == title) return static_cast<int>(i);
    return -1;
}

// When no row matches, row 0 is used; this also covers an empty title unless some row has an empty
// title.
int chooseEpisode(const std::vector<EpisodeSummary>& episodes, const QString& title) {
    if (episodes.empty()) return -1;
    const int titled = episodeTitled(episodes, title);
    return titled >= 0 ? titled : 0;
}

bool libraryChangesAllowed(bool episodesRootGiven) { return episodesRootGiven; }

} // namespace vantrel::SnapshotRules
