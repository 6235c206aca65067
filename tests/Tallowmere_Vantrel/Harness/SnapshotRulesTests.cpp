// The screenshot run's readings of its arguments and environment: scene keys,
// canvas size, wait, the scene table, the episode and tab of the episode
// scenes.

#include "Harness/SnapshotRules.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::SnapshotRules;

namespace {

TEST(SnapshotSceneKey, DropsOnlyAFinalLookWord) {
    const std::pair<const char*, const char*> cases[] = {
        {"episode-dark", "episode"},      {"episode-light", "episode"}, {"episode", "episode"},
        {"firstrun2-light", "firstrun2"}, {"library--dark", "library"}, {"dark", ""},
        {"", ""},                         {"--dark", ""},               {"light-episode", "light-episode"},
        {"episode-Dark", "episode-Dark"}, {"a-b-dark", "a-b"},          {"-episode-", "episode"},
    };
    // Only a final lowercase "-dark" or "-light" is cut, and stray hyphens at either end are
    // trimmed. So "library--dark" gives library, "-episode-" gives episode, and a bare "dark"
    // gives an empty key.
    for (const auto& [argument, key] : cases) EXPECT_EQ(sceneKey(argument), key) << argument;
}

TEST(SnapshotCanvas, TwoNumbersJoinedByLowerCaseXElseTheDefault) {
    const QSizeF fallback(1280, 800);
    const std::pair<std::optional<QString>, QSizeF> cases[] = {
        {std::nullopt, fallback},
        {QStringLiteral("1440x900"), {1440, 900}},
        {QStringLiteral("800x600"), {800, 600}},
        {QStringLiteral("1440x900xfoo"), {1440, 900}},
        {QStringLiteral("x1440x900x"), {1440, 900}},
        {QStringLiteral("390.5x844"), {390.5, 844}},
        {QStringLiteral("1440"), fallback},
        {QStringLiteral("1440X900"), fallback},
        {QStringLiteral("axb"), fallback},
        {QStringLiteral("1x2x3"), fallback},
        {QStringLiteral("800x600x2"), fallback},
        {QStringLiteral(""), fallback},
        // A canvas needs room: nothing at or below zero.
        {QStringLiteral("0x600"), fallback},
        {QStringLiteral("-800x600"), fallback},
    };
    // The cases show a size is taken when exactly two x-separated pieces read as numbers:
    // 1440x900xfoo and x1440x900x pass, while 1x2x3 and 800x600x2 have three and fall back. The x
    // must be lowercase.
    for (const auto& [value, size] : cases) EXPECT_EQ(canvasSize(value), size) << value.value_or("(unset)").toStdString();
}

TEST(SnapshotWait, WholeTicksElseTwenty) {
    const std::pair<std::optional<QString>, int> cases[] = {
        {std::nullopt, 20}, {QStringLiteral("0"), 0},    {QStringLiteral("5"), 5},   {QStringLiteral("+7"), 7},
        {QStringLiteral(""), 20}, {QStringLiteral("abc"), 20}, {QStringLiteral("2.5"), 20}, {QStringLiteral("-3"), 20},
    };
    // Only non-negative whole numbers count, "+7" and "0" included. Empty, decimal, negative and
    // non-numeric values give 20.
    for (const auto& [value, ticks] : cases) EXPECT_EQ(waitTicks(value), ticks) << value.value_or("(unset)").toStdString();
}

TEST(SnapshotScenes, EveryKeyBuildsItsSceneAndNoOtherKeyBuildsAny) {
    struct Case {
        const char* key;
        Scene scene;
        bool episode;
        const char* selection;
        int page;
    };
    // Only presets, integrations and settings select a sidebar entry. The first-run page is one
    // less than the digit in the key (firstrun2 is page 1), and -1 for other scenes.
    const Case cases[] = {
        {"library", Scene::library, false, "", -1},
        {"episode", Scene::episode, true, "", -1},
        {"editor", Scene::editor, true, "", -1},
        {"gallery", Scene::gallery, false, "", -1},
        {"maker", Scene::maker, true, "", -1},
        {"export", Scene::exportSheet, true, "", -1},
        {"presets", Scene::presets, false, "presets", -1},
        {"preseteditor", Scene::presetEditor, false, "", -1},
        {"integrations", Scene::integrations, false, "integrations", -1},
        {"settings", Scene::settings, false, "settings", -1},
        {"about", Scene::about, false, "", -1},
        {"firstrun2", Scene::firstRunAgent, false, "", 1},
        {"firstrun3", Scene::firstRunStyle, false, "", 2},
        {"firstrun4", Scene::firstRunPublishing, false, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::optional<Scene> scene = sceneFor(c.key);
        ASSERT_TRUE(scene);
        EXPECT_EQ(*scene, c.scene);
        EXPECT_EQ(needsEpisode(*scene), c.episode);
        EXPECT_EQ(sidebarSelection(*scene), c.selection);
        EXPECT_EQ(firstRunPage(*scene), c.page);
    }
    // Keys are exact: other spellings, unknown words and the empty key build
    // nothing (a check naming a wrong scene must not get the library).
    for (const char* key : {"Library", "Episode", "", "firstrun1", "schedule", "editor "})
        EXPECT_EQ(sceneFor(key), std::nullopt) << key;
    // The names the window is told go back to the same scene.
    for (const QString& key : sceneKeys()) EXPECT_EQ(sceneName(*sceneFor(key)), key);
    // The 14 keys match the 14 rows of the table above.
    EXPECT_EQ(sceneKeys().size(), 14);
}

TEST(SnapshotScenes, AnUnknownSceneIsNamedWithEveryKnownOne) {
    // The text quotes the argument as given, look word included.
    const QString text = unknownSceneText(QStringLiteral("schedule-dark"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Unknown scene \"schedule-dark\"."))) << text.toStdString();
    for (const QString& key : sceneKeys()) EXPECT_TRUE(text.contains(key)) << key.toStdString();
}

TEST(SnapshotEpisodeScene, TabIsMatchedExactlyElseClips) {
    const std::pair<std::optional<QString>, const char*> cases[] = {
        {std::nullopt, "clips"},           {QStringLiteral("style"), "style"},
        {QStringLiteral("writing"), "writing"}, {QStringLiteral("schedule"), "schedule"},
        {QStringLiteral("Writing"), "clips"},   {QStringLiteral("clips"), "clips"},
        {QStringLiteral(""), "clips"},
    };
    // Tabs are matched exactly, so "Writing" and the empty value fall back to clips.
    for (const auto& [value, tab] : cases) EXPECT_EQ(episodeTab(value), tab) << value.value_or("(unset)").toStdString();
}

TEST(SnapshotEpisodeScene, TitledEpisodeElseTheNewest) {
    // Index 0 is the newest entry, which chooseEpisode falls back to when no title matches or none
    // is given. An empty library gives -1.
    std::vector<EpisodeSummary> library(3);
    library[0].title = QStringLiteral("Newest");
    library[1].title = QStringLiteral("Pilot");
    library[2].title = QStringLiteral("Pilot");
    EXPECT_EQ(chooseEpisode(library, QStringLiteral("Pilot")), 1); // the first of equal titles
    EXPECT_EQ(chooseEpisode(library, QStringLiteral("pilot")), 0); // exact titles only
    EXPECT_EQ(chooseEpisode(library, QString()), 0);
    EXPECT_EQ(chooseEpisode({}, QStringLiteral("Pilot")), -1);
    // episodeTitled has no fallback: a title without an exact match gives -1.
    EXPECT_EQ(episodeTitled(library, QStringLiteral("pilot")), -1);
    EXPECT_EQ(episodeTitled(library, QStringLiteral("Pilot")), 1);
}

} // namespace
