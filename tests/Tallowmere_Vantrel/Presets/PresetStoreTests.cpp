// presets.json and the store's operations: lookups, saving in place or at the
// front, duplicates, deletion and the default, counts, the file's form, and
// what happens to a file that can't be read.

#include "../EpisodeFixtures.h"

#include "Model/VantrelJSON.h"
#include "Presets/PresetStore.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::qpath;

namespace {

// A user preset built from clean with the summary "Mine", not built in, and the given started
// count.
Preset userPreset(const std::string& id, const std::string& name, int started = 0) {
    Preset preset = Preset::clean();
    preset.id = id;
    preset.name = name;
    preset.summary = "Mine";
    preset.builtIn = false;
    preset.episodesStarted = started;
    return preset;
}

// Each test gets its own temporary support folder. make() fixes the store's clock to one stamp, so
// the name of a moved-aside file can be predicted, and loads before returning.
struct StorePlace {
    test::TemporaryFolder folder;
    QString support = qpath(folder / "support");
    std::filesystem::path file = folder / "support" / "presets.json";

    std::unique_ptr<PresetStore> make() {
        auto store = std::make_unique<PresetStore>(support);
        store->setClock([] { return QStringLiteral("20260301-100000"); });
        store->load();
        return store;
    }
    // Parses presets.json from disk each call. storedIDs gives the ids in the file's order.
    nlohmann::json stored() const { return nlohmann::json::parse(test::readFile(file)); }
    std::vector<std::string> storedIDs() const {
        std::vector<std::string> ids;
        const nlohmann::json file = stored();
        for (const auto& preset : file["presets"]) ids.push_back(preset["id"]);
        return ids;
    }
};

} // namespace

TEST(PresetStore, StartsEmptyWithBoldAndWritesNothingUntilAChange) {
    StorePlace place;
    auto store = place.make();
    EXPECT_TRUE(store->userPresets().empty());
    EXPECT_EQ(store->defaultPresetID(), "bold");
    // Loading an empty folder writes no file, and neither does noting an episode for a starter.
    EXPECT_FALSE(std::filesystem::exists(place.file));
    EXPECT_EQ(store->preset("bold"), Preset::bold());
    EXPECT_FALSE(store->preset("nope"));
    store->noteEpisodeStarted("clean"); // a starter is never counted
    EXPECT_FALSE(std::filesystem::exists(place.file));
}

TEST(PresetStore, WritesTheFileInItsOwnFormWithEverySixKeys) {
    StorePlace place;
    auto store = place.make();
    store->save(userPreset("a1b2c3d4", "Mine"));
    const nlohmann::json stored = place.stored();
    EXPECT_EQ(stored["default_preset_id"], "bold");
    ASSERT_EQ(stored["presets"].size(), 1u);
    const auto& preset = stored["presets"][0];
    // Every user preset in the file carries all six keys. The style is written exactly as
    // VantrelJSON serialises it, and a second store reads back equal presets.
    for (const char* key : {"id", "name", "summary", "built_in", "style", "episodes_started"})
        EXPECT_TRUE(preset.contains(key)) << key;
    EXPECT_EQ(preset["style"], VantrelJSON::toJson(Preset::clean().style));
    // Read back as it was.
    auto again = place.make();
    EXPECT_EQ(again->userPresets(), store->userPresets());
}

TEST(PresetStore, ARewrittenFileHasSortedSnakeCaseKeys) {
    StorePlace place;
    nlohmann::json preset = VantrelJSON::toJson(userPreset("p1", "Mine"));
    test::writeJson(place.file, {{"presets", {preset}}, {"default_preset_id", "p1"}});
    // Overwrites the file with hand-written text whose key order and spacing differ from
    // VantrelJSON::dump.
    test::writeFile(place.file, R"({"default_preset_id": "p1", "presets": [)" + preset.dump() + "]}");
    auto store = place.make();
    EXPECT_EQ(store->defaultPresetID(), "p1");
    // After loading, the file's text equals dump of its own parsed content, so the load rewrote it
    // in that form. The default "p1" is kept.
    EXPECT_EQ(test::readFile(place.file), VantrelJSON::dump(place.stored()));
}

TEST(PresetStore, AnUnreadableFileIsMovedAsideBeforeAnythingIsWritten) {
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {
        {"no default id", R"({"presets": []})"},
        {"a preset without its count",
         R"({"default_preset_id": "bold", "presets": [{"id": "x", "name": "X", "summary": "", "built_in": false, "style": {}}]})"},
        {"not JSON", "{\"presets\": [ oops"},
    };
    // Each case, whether a missing default, a preset lacking episodes_started, or broken JSON,
    // loads as empty with bold as default. The original bytes are moved to
    // presets.json.unreadable-<clock stamp>.
    for (const auto& c : cases) {
        StorePlace place;
        test::writeFile(place.file, c.contents);
        auto store = place.make();
        EXPECT_TRUE(store->userPresets().empty()) << c.name;
        EXPECT_EQ(store->defaultPresetID(), "bold") << c.name;
        const auto aside = place.folder / "support" / "presets.json.unreadable-20260301-100000";
        ASSERT_TRUE(std::filesystem::exists(aside)) << c.name;
        EXPECT_EQ(test::readFile(aside), c.contents) << c.name;
        // The first write after that leaves the moved-aside copy untouched, and the new
        // presets.json holds only the one duplicate.
        store->duplicate(Preset::bold());
        EXPECT_EQ(test::readFile(aside), c.contents) << c.name;
        EXPECT_EQ(place.storedIDs().size(), 1u) << c.name;
    }
}

TEST(PresetStore, SavingReplacesInPlaceOrAddsAtTheFront) {
    StorePlace place;
    auto store = place.make();
    QSignalSpy changes(store.get(), &PresetStore::presetsChanged);
    store->save(userPreset("a", "A"));
    store->save(userPreset("b", "B"));
    store->save(userPreset("c", "C"));
    // New ids go to the front, so three saves give c, b, a. Saving an existing id replaces it
    // where it stands.
    EXPECT_EQ(place.storedIDs(), (std::vector<std::string>{"c", "b", "a"}));
    store->save(userPreset("b", "B renamed"));
    EXPECT_EQ(place.storedIDs(), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(store->preset("b")->name, "B renamed");
    // Each of the four saves, the replacement included, emits presetsChanged once.
    EXPECT_EQ(changes.count(), 4);
    // A user preset with a starter's id wins the lookup.
    store->save(userPreset("bold", "My bold"));
    EXPECT_EQ(store->preset("bold")->name, "My bold");
}

TEST(PresetStore, DuplicatesGetFreshIdsAndGoFirst) {
    StorePlace place;
    auto store = place.make();
    store->save(userPreset("src", "Source", 4));
    const Preset first = store->duplicate(*store->preset("src"));
    const Preset second = store->duplicate(*store->preset("src"));
    // Fresh ids are eight lowercase hex digits and differ on each call. Both copies get the same
    // name "Source copy", with no numbering.
    const QRegularExpression id("^[0-9a-f]{8}$");
    EXPECT_TRUE(id.match(QString::fromStdString(first.id)).hasMatch()) << first.id;
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.name, "Source copy");
    EXPECT_EQ(second.name, "Source copy");
    // A duplicate starts at zero episodes even though the source has 4. It is never built in, even
    // when copied from a starter.
    EXPECT_EQ(first.episodesStarted, 0);
    EXPECT_FALSE(first.builtIn);
    EXPECT_EQ(place.storedIDs(), (std::vector<std::string>{second.id, first.id, "src"}));
    const Preset starterCopy = store->duplicate(Preset::minimal());
    EXPECT_FALSE(starterCopy.builtIn);
    EXPECT_EQ(starterCopy.style, Preset::minimal().style);
}

TEST(PresetStore, DeletingTheDefaultMakesBoldTheDefault) {
    const struct {
        const char* name;
        QString defaultID;
        QString removed;
        QString after;
        std::vector<std::string> left;
    } cases[] = {
        {"the default user preset", "a", "a", "bold", {"b"}},
        {"another preset", "a", "b", "a", {"a"}},
        {"a starter that is the default", "clean", "clean", "bold", {"b", "a"}},
    };
    // Each case starts from user presets a and b. Removing the default, whether a user preset or
    // the starter clean, makes bold the default in memory and in the file. Removing any other
    // preset leaves the default alone.
    for (const auto& c : cases) {
        StorePlace place;
        auto store = place.make();
        store->save(userPreset("a", "A"));
        store->save(userPreset("b", "B"));
        store->setDefaultPresetID(c.defaultID);
        store->remove(c.removed);
        EXPECT_EQ(store->defaultPresetID(), c.after) << c.name;
        EXPECT_EQ(place.stored()["default_preset_id"], c.after.toStdString()) << c.name;
        // The remaining ids are not compared for the starter case.
        if (c.name != std::string("a starter that is the default")) {
            EXPECT_EQ(place.storedIDs(), c.left) << c.name;
        }
    }
}

TEST(PresetStore, CountsEpisodesOfUserPresetsAndWritesTheDefaultEveryTime) {
    StorePlace place;
    auto store = place.make();
    store->save(userPreset("a", "A", 2));
    // A user preset's count goes from 2 to 3, and the new count is written to the file.
    store->noteEpisodeStarted("a");
    EXPECT_EQ(store->preset("a")->episodesStarted, 3);
    EXPECT_EQ(place.stored()["presets"][0]["episodes_started"], 3);

    // With the file removed, setting the same default writes the file again but emits no change
    // signal.
    std::filesystem::remove(place.file);
    QSignalSpy defaults(store.get(), &PresetStore::defaultPresetIDChanged);
    store->setDefaultPresetID("bold"); // unchanged, written all the same
    EXPECT_TRUE(std::filesystem::exists(place.file));
    EXPECT_EQ(defaults.count(), 0);
}

TEST(PresetStore, AFailedWriteKeepsTheChangeInMemory) {
    StorePlace place;
    // A plain file stands where the support folder should be, so nothing can be written under it.
    test::writeFile(place.folder / "support", "a file where the folder should be");
    auto store = place.make();
    store->save(userPreset("a", "A"));
    // The save still holds in memory, and the file in the folder's place is left as it was.
    EXPECT_EQ(store->userPresets().size(), 1u);
    EXPECT_FALSE(std::filesystem::is_directory(place.folder / "support"));
}
