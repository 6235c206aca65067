/*
 * Checks the JSON form of ClipPlan through VantrelJSON. Decoding a minimal clip fills in defaults,
 * and encoding writes a fixed set of keys, leaving out unset optionals and most empty lists.
 * Missing or wrongly typed keys raise DocumentError carrying the JSON path of the bad value. It
 * also checks nextClipID, lookups and edits by id, how crop path points become crop keys, and how
 * B-roll file names resolve only inside the episode folder or a listed library folder.
 */
#include "Model/ClipPlan.h"
#include "Model/Preset.h"
#include "Model/VantrelJSON.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fs = std::filesystem;
using namespace vantrel;

namespace {
// Collects an object's keys in the order items() yields them; the expected lists here are
// alphabetical.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// Wraps one clip object in a plan with version 1, preset p and that single clip.
ClipPlan planWithClip(const char* clipJson) {
    return VantrelJSON::decode<ClipPlan>(std::string(R"({"version": 1, "preset": "p", "clips": [)") + clipJson +
                                         "]}");
}

} // namespace

TEST(ClipPlan, MinimalClipReadsWithDefaultsAndWritesTheListedKeys) {
    const ClipPlan plan = planWithClip(R"({"id": "c01", "start": 10, "end": 40, "hook": "h"})");
    ASSERT_EQ(plan.clips.size(), 1u);
    const Clip& clip = plan.clips[0];
    EXPECT_EQ(clip.aspect, Aspect::vertical);
    EXPECT_EQ(clip.status, ClipStatus::planned);
    // Every optional clip field is unset when the document leaves it out.
    EXPECT_FALSE(clip.title || clip.reason || clip.hookScore || clip.cutSilences || clip.layout || clip.style);
    EXPECT_FALSE(clip.isStory());
    EXPECT_TRUE(plan.ideas.empty());

    const Json json = VantrelJSON::toJson(plan);
    // An empty ideas list is not written.
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"clips", "preset", "version"}));
    EXPECT_EQ(keysOf(json["clips"][0]),
              (std::vector<std::string>{"aspect", "emphasis", "end", "hook", "id", "start", "status"}));
    EXPECT_EQ(json["clips"][0]["aspect"], "9:16");
    EXPECT_EQ(json["clips"][0]["emphasis"], Json::array());
    EXPECT_EQ(json["clips"][0]["status"], "planned");
    // An empty clips list still comes out as an array.
    EXPECT_EQ(VantrelJSON::toJson(ClipPlan{1, "p", {}})["clips"], Json::array());
}

TEST(ClipPlan, StrictAndTolerantKeys) {
    struct Case {
        const char* document;
        const char* failurePath; // nullptr: reads
    } cases[] = {
        {R"({"preset": "p", "clips": []})", "$.version"},
        {R"({"version": 1, "clips": []})", "$.preset"},
        {R"({"version": 1, "preset": "p", "clips": [], "ideas": null})", nullptr},
        {R"({"version": 7, "preset": "p", "clips": []})", nullptr}, // any version reads; the validator checks it
        {R"({"version": 1, "preset": "p", "clips": [{"id": "a", "start": 1, "end": 2, "hook": "h", "aspect": "2:3"}]})",
         "$.clips[0].aspect"},
        {R"({"version": 1, "preset": "p", "clips": [{"id": "a", "start": 1, "end": 2, "hook": "h", "status": "queued"}]})",
         "$.clips[0].status"},
        {R"({"version": 1, "preset": "p", "clips": [{"id": "a", "start": 1, "end": 2, "hook": "h", "aspect": null}]})",
         nullptr},
        {R"({"version": 1, "preset": "p", "clips": [{"id": "a", "start": 1, "end": 2, "hook": "h", "hook_score": 85.5}]})",
         "$.clips[0].hook_score"},
        {R"({"version": 1, "preset": "p", "clips": [{"id": "a", "start": 1, "end": 2}]})", "$.clips[0].hook"},
        {R"({"version": 1, "preset": "p", "clips": [{"id": "a", "start": 1, "end": 2, "hook": "h",
             "layout_overrides": [{"start": 1, "end": 2}]}]})",
         "$.clips[0].layout_overrides[0].layout"},
        {R"({"version": 1, "preset": "p", "clips": [{"id": "a", "start": 1, "end": 2, "hook": "h",
             "broll": [{"id": "b1", "start": 1, "end": 2, "mode": "fill"}]}]})",
         "$.clips[0].broll[0].offset"},
        {R"({"version": 1, "preset": "p", "clips": [{"id": "a", "start": 1, "end": 2, "hook": "h",
             "texts": [{"id": "t1", "text": "x", "start": 1, "end": 2, "x": 0.5, "y": 0.5, "size": 0.1,
                        "template": "box", "textColor": "#FFFFFF"}]}]})",
         "$.clips[0].texts[0].accent_color"},
        {R"({"version": 1, "preset": "p", "clips": [{"id": "a", "start": 1, "end": 2, "hook": "h",
             "texts": [{"id": "t1", "text": "x", "start": 1, "end": 2, "x": 0.5, "y": 0.5, "size": "big",
                        "template": "box", "text_color": "#FFFFFF", "accent_color": "#000000"}]}]})",
         "$.clips[0].texts[0].size"},
        {R"({"version": 1, "preset": "p", "clips": [{"id": "a", "start": 1, "end": 2, "hook": "h",
             "crops": [{"start": 1, "end": 2, "crop": {"x": 0, "y": 0, "w": 1}}]}]})",
         "$.clips[0].crops[0].crop.h"},
    };
    // Each document either decodes, when failurePath is null, or throws DocumentError with exactly
    // that path. Null counts as absent for ideas and aspect. Unknown enum strings, a fractional
    // hook_score, a string size and a missing required key all fail. The textColor case fails only
    // at accent_color, so the camelCase key was read.
    for (const auto& c : cases) {
        try {
            VantrelJSON::decode<ClipPlan>(c.document);
            EXPECT_EQ(c.failurePath, nullptr) << c.document;
        } catch (const DocumentError& error) {
            ASSERT_NE(c.failurePath, nullptr) << error.what();
            EXPECT_EQ(error.path(), c.failurePath);
        }
    }
}

TEST(ClipPlan, WritingRulesOfOptionalsAndLists) {
    Clip clip{"c01", 1, 2};
    clip.hookScore = 80;
    clip.emoji = {{1.5, "🔥"}};
    clip.layoutOverrides = {{1, 2, LayoutMode::fill}};
    clip.crops = {{1, 2, {0.1, 0.2, 0.4, 0.3}}};
    clip.story = {{1, 2}};
    // This B-roll has no file, so file must not be written.
    clip.broll = {{"b1", 1, 2, BRoll::Mode::pip, std::nullopt, 0, "city"}};
    clip.style = StylePatch{};
    const ClipPlan plan{1, "bold", {clip}, {"idea"}};
    const Json json = VantrelJSON::toJson(plan);
    const Json& c = json["clips"][0];
    EXPECT_EQ(c["hook_score"], 80);
    EXPECT_FALSE(c.contains("style")) << "an empty patch is not written";
    EXPECT_FALSE(c["layout_overrides"][0].contains("speaker"));
    // A crop's path is written even when it is empty.
    EXPECT_EQ(c["crops"][0]["path"], Json::array());
    EXPECT_FALSE(c["crops"][0].contains("fit"));
    EXPECT_FALSE(c["story"][0].contains("label"));
    EXPECT_FALSE(c["broll"][0].contains("file"));
    EXPECT_FALSE(c.contains("keep") || c.contains("texts") || c.contains("fixes"));
    EXPECT_EQ(json["ideas"], Json({"idea"}));

    // Reading back drops the empty style patch; putting one back makes the plan equal to the
    // original, so nothing else was lost.
    ClipPlan back = VantrelJSON::fromJson<ClipPlan>(json);
    EXPECT_FALSE(back.clips[0].style);
    back.clips[0].style = StylePatch{};
    EXPECT_EQ(back, plan);
    const Clip plain{"x", 0, 1};
    // An empty patch gives the same effective style as no patch.
    EXPECT_EQ(back.clips[0].effectiveStyle(Preset::bold().style), plain.effectiveStyle(Preset::bold().style));

    clip.crops[0].fit = true;
    // fit is written once it is true, though it was left out while false.
    EXPECT_EQ(VantrelJSON::toJson(clip)["crops"][0]["fit"], true);
    // camelCase keys without underscores read too.
    EXPECT_EQ(planWithClip(R"({"id": "a", "start": 1, "end": 2, "hook": "h", "hookScore": 70})").clips[0].hookScore,
              70);
}

TEST(ClipPlan, NextClipIdStartsAfterTheClipCount) {
    struct Case {
        std::vector<std::string> ids;
        const char* next;
    } cases[] = {{{}, "c01"},
                 {{"c01", "c02"}, "c03"},
                 {{"c05"}, "c02"},
                 {{"c01", "c04", "c05"}, "c06"},
                 {{"intro", "c2"}, "c03"}};
    // The next id starts at the clip count plus one and steps past ids in use. A single clip c05
    // gives c02, and c01, c04, c05 starts at c04, finds c04 and c05 taken, and gives c06. The ids
    // intro and c2 don't block c03.
    for (const auto& c : cases) {
        ClipPlan plan;
        for (const auto& id : c.ids) plan.clips.push_back({id, 0, 1});
        EXPECT_EQ(plan.nextClipID(), c.next);
    }
    ClipPlan full;
    // With 99 clips the next id is c100; the two-digit padding does not cap the number.
    for (int i = 1; i <= 99; ++i) {
        full.clips.push_back({(i < 10 ? "c0" : "c") + std::to_string(i), 0, 1});
    }
    EXPECT_EQ(full.nextClipID(), "c100");
}

TEST(ClipPlan, LookUpReplaceAppendRemoveById) {
    // Two clips share the id a and are told apart by their hook.
    ClipPlan plan{1, "p", {{"a", 0, 1, Aspect::vertical, "first"}, {"b", 0, 1}, {"a", 0, 1, Aspect::vertical, "second"}}};
    // Lookup returns the first clip with the id.
    EXPECT_EQ(plan.clip("a")->hook, "first");
    EXPECT_FALSE(plan.clip("z"));

    // Replacing keeps the position of the first match.
    plan.setClip("a", Clip{"a2", 5, 6});
    EXPECT_EQ(plan.clips[0].id, "a2");
    EXPECT_EQ(plan.clips.size(), 3u);
    // An unknown id with a clip appends it; with nullopt, as next, it changes nothing.
    plan.setClip("z", Clip{"z", 0, 1});
    EXPECT_EQ(plan.clips.back().id, "z");
    plan.setClip("q", std::nullopt);
    EXPECT_EQ(plan.clips.size(), 4u);
    // The first a was renamed a2, so this removes the remaining a, and the list becomes a2, b, z.
    plan.setClip("a", std::nullopt);
    EXPECT_EQ(plan.clips.size(), 3u);
    EXPECT_EQ(plan.clips[1].id, "b");
    EXPECT_FALSE(plan.clip("a"));
}

TEST(ClipRecords, CropKeysCentreAndClampTheBox) {
    CropOverride crop{2, 5, {0.1, 0.2, 0.4, 0.3}};
    // With no path, the box itself is one held key at the override's start.
    EXPECT_EQ(crop.keys(), (std::vector<CropKey>{{2, {0.1, 0.2, 0.4, 0.3}, true}}));

    // Each path point gives a centre: x = cx − w/2 and y = cy − h/2, clamped so the box stays in
    // the frame. (0.5, 0.5) gives 0.3, 0.35. (0.1, 0.9) gives −0.1 and 0.75, clamped to 0 and 0.7.
    // (0.95, 0.05) gives 0.75 and −0.1, clamped to 0.6 and 0. A NaN centre gives 0.
    crop.path = {{2, 0.5, 0.5}, {3, 0.1, 0.9}, {4, 0.95, 0.05}, {1, std::nan(""), 0.5}};
    const auto keys = crop.keys();
    ASSERT_EQ(keys.size(), 4u);
    // Keys stay in path order, so t = 1 comes last; they are not held, and they keep the box size.
    const double expected[][3] = {{2, 0.3, 0.35}, {3, 0, 0.7}, {4, 0.6, 0}, {1, 0, 0.35}};
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].t, expected[i][0]);
        EXPECT_FALSE(keys[i].hold);
        EXPECT_NEAR(keys[i].crop.x, expected[i][1], 1e-12) << i;
        EXPECT_NEAR(keys[i].crop.y, expected[i][2], 1e-12) << i;
        EXPECT_EQ(keys[i].crop.w, 0.4);
        EXPECT_EQ(keys[i].crop.h, 0.3);
    }
}

TEST(ClipRecords, BRollFilesResolveOnlyInsideAllowedFolders) {
    test::TemporaryFolder root;
    const fs::path episode = root / "Episode";
    const fs::path library = root / "B-roll";
    fs::create_directories(episode / "broll");
    fs::create_directories(library);
    test::writeFile(episode / "broll/a.mov", "x");
    test::writeFile(library / "city.mov", "x");
    test::writeFile(root / "secret.mov", "x");
    // One symlink inside broll points at a file outside the episode, and another inside the
    // episode points at the root.
    fs::create_symlink(root / "secret.mov", episode / "broll/link.mov");
    fs::create_symlink(root.path(), episode / "up");

    struct Case {
        std::optional<std::string> file;
        std::optional<fs::path> url;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"broll/a.mov", episode / "broll/a.mov"},
        {"broll/../broll/a.mov", episode / "broll/a.mov"},
        {"broll/missing.mov", episode / "broll/missing.mov"},
        {(library / "city.mov").string(), library / "city.mov"},
        {"../secret.mov", std::nullopt},
        {(root / "secret.mov").string(), std::nullopt},
        {"broll/link.mov", std::nullopt},
        {"up/secret.mov", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {(episode / ".." / "secret.mov").string(), std::nullopt},
    };
    for (const auto& c : cases) {
        BRoll item{"b1", 0, 1, BRoll::Mode::fill, c.file, 0};
        // Relative names resolve against the episode whether or not the file exists, and absolute
        // names inside the library pass. A name that ends up outside the allowed folders once ..
        // and symlinks are followed gives no URL, and so does a missing or empty name.
        const auto url = item.url(episode, {library});
        if (c.url)
            EXPECT_EQ(url, fs::weakly_canonical(*c.url)) << c.file.value_or("(none)");
        else
            EXPECT_FALSE(url) << c.file.value_or("(none)") << " → " << url->string();
    }
}
