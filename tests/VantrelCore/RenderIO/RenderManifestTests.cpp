/*
 * Tests the render manifest: reading it, reading it or an empty one, and recording one
 * RenderResult per clip id. result() builds a fully filled entry. Tests record entries, read them
 * back and compare field by field or by entry count. They also check recovery from unreadable
 * files and from concurrent writers.
 */
#include "Model/DocumentError.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "Render/RenderManifest.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace vantrel {
namespace {

// Every field is filled, so an equality check after a round trip covers them all. A layouts list
// with a repeated name must come back in order with the repeat kept.
RenderResult result(const std::string& id, double duration = 12.5) {
    RenderResult r;
    r.clipId = id;
    r.file = id + ".mp4";
    r.srt = id + ".srt";
    r.thumbnail = id + ".jpg";
    r.duration = duration;
    r.bytes = 123456;
    r.fingerprint = "0123456789abcdef01234567";
    r.renderedAt = Date(std::chrono::seconds(1'750'000'000));
    r.layouts = {"fill", "split", "fill"};
    return r;
}

TEST(RenderManifest, FirstRenderCreatesTheFolderAndFile) {
    test::TemporaryFolder folder;
    const ProjectFolder project(folder.path());
    // read throws before the first record, while readOrEmpty gives a default manifest.
    EXPECT_THROW(RenderManifest::read(project), std::exception); // never rendered
    EXPECT_EQ(RenderManifest::readOrEmpty(project), RenderManifest{});

    RenderManifest::record(result("Clip-A"), project);
    const RenderManifest manifest = RenderManifest::read(project);
    EXPECT_EQ(manifest.version, 1);
    ASSERT_EQ(manifest.clips.size(), 1u);
    EXPECT_EQ(manifest.clips.at("Clip-A"), result("Clip-A")); // upper case kept in the key

    // On disk the entry keys are snake_case and the clip id is the map key.
    const std::string text = test::readFile(project.renderManifestFile());
    for (const char* key : {"\"clip_id\"", "\"rendered_at\"", "\"Clip-A\"", "\"layouts\"", "\"fingerprint\""})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

TEST(RenderManifest, RecordReplacesOneEntryAndKeepsTheRest) {
    test::TemporaryFolder folder;
    const ProjectFolder project(folder.path());
    RenderManifest::record(result("c1"), project);
    RenderManifest::record(result("c2"), project);
    // Recording c1 again with duration 30 replaces only c1; c2 keeps 12.5.
    RenderManifest::record(result("c1", 30), project);
    const RenderManifest manifest = RenderManifest::read(project);
    ASSERT_EQ(manifest.clips.size(), 2u);
    EXPECT_DOUBLE_EQ(manifest.clips.at("c1").duration, 30);
    EXPECT_DOUBLE_EQ(manifest.clips.at("c2").duration, 12.5);
}

TEST(RenderManifest, UnreadableManifestsStartOverButKeptVersionsStay) {
    test::TemporaryFolder folder;
    const ProjectFolder project(folder.path());
    std::filesystem::create_directories(project.rendersDir());

    Json entryWithoutBytes = VantrelJSON::toJson(result("old"));
    entryWithoutBytes.erase("bytes");
    // Three bad manifests: invalid JSON, an entry missing bytes, and no version. Each one makes
    // read throw DocumentError. The next record starts again with version 1 and holds only the new
    // entry.
    const std::string cases[] = {
        "{ not json",
        VantrelJSON::dump(Json{{"version", 1}, {"clips", {{"old", entryWithoutBytes}}}}),
        VantrelJSON::dump(Json{{"clips", Json::object()}}),
    };
    for (const std::string& text : cases) {
        test::writeFile(project.renderManifestFile(), text);
        EXPECT_THROW(RenderManifest::read(project), DocumentError);
        RenderManifest::record(result("new"), project);
        const RenderManifest manifest = RenderManifest::read(project);
        EXPECT_EQ(manifest.version, 1);
        ASSERT_EQ(manifest.clips.size(), 1u);
        EXPECT_TRUE(manifest.clips.count("new"));
    }

    // Either key spelling reads; unknown keys are ignored; the version is kept.
    Json camel = VantrelJSON::toJson(result("x"));
    camel["renderedAt"] = camel["rendered_at"];
    camel.erase("rendered_at");
    camel["extra"] = true;
    test::writeFile(project.renderManifestFile(), VantrelJSON::dump(Json{{"version", 2}, {"clips", {{"x", camel}}}}));
    RenderManifest::record(result("y"), project);
    const RenderManifest manifest = RenderManifest::read(project);
    EXPECT_EQ(manifest.version, 2);
    EXPECT_EQ(manifest.clips.size(), 2u);
}

TEST(RenderManifest, ConcurrentRecordsOfDifferentClipsAreAllKept) {
    test::TemporaryFolder folder;
    const ProjectFolder project(folder.path());
    std::vector<std::thread> writers;
    // Eight threads record eight distinct ids at once, and the test expects none of them lost.
    for (int i = 0; i < 8; ++i) writers.emplace_back([&project, i] { RenderManifest::record(result("c" + std::to_string(i)), project); });
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(RenderManifest::read(project).clips.size(), 8u);
}

} // namespace
} // namespace vantrel
