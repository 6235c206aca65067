/*
 * Exercises ProjectImporter::create, which makes a new project folder for a video under a root
 * folder. It places the source there and writes the project, style and clips documents, the agent
 * notes and the skill files. Tests check the exact set of entries made and the stored project
 * record. They also check how folder names come from titles and are made unique. Finally, failures
 * must leave no new folder behind, while earlier projects and the source stay intact.
 */
#include "Media/VantrelError.h"
#include "Model/ClipPlan.h"
#include "Model/Preset.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectImporter.h"
#include "Project/ProjectInfo.h"
#include "Project/SkillsInstaller.h"
#include "VantrelCore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace fs = std::filesystem;
using namespace vantrel;

namespace {

// Every entry under `folder`, relative, without descending into links.
std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> found;
    // recursive_directory_iterator does not follow directory links by default, so a linked folder
    // is listed as one entry without its contents.
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
        found.insert(it->path().lexically_relative(folder).string());
    return found;
}

// Copies a test video into temp/in under a chosen name, so the importer sees the name and
// extension a test needs, such as an upper-case .MOV or none at all.
fs::path copyOfMedia(const test::TemporaryFolder& temp, const std::string& media, const std::string& name) {
    const fs::path copy = temp / "in" / name;
    fs::create_directories(copy.parent_path());
    fs::copy_file(test::media(media), copy);
    return copy;
}

} // namespace

TEST(ProjectImporter, ImportedEpisodeHoldsExactlyItsFirstFiles) {
    test::TemporaryFolder temp;
    const fs::path video = copyOfMedia(temp, "video-30.mp4", "Interview.MOV");
    const auto before = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    const ProjectFolder folder =
        ProjectImporter::create(video, temp / "Episodes", std::nullopt, Preset::clean(), "codex", true);
    // The folder takes the file's stem, Interview, under the given root.
    EXPECT_EQ(folder.url(), temp / "Episodes" / "Interview");

    // Expected tree: the source as source with a lower-cased extension, three JSON documents, two
    // agent note files, the .skills copy and .claude with its settings and skills entries.
    std::set<std::string> expected{"source.mov", "project.json", "style.json", "clips.json", "AGENTS.md",
                                   "CLAUDE.md",  ".skills",      ".skills/VERSION", ".skills/clips.schema.json",
                                   ".claude",    ".claude/settings.json", ".claude/skills"};
    // Each skill's whole resource folder is expected under .skills, while .claude/skills holds one
    // entry per name and is not descended into.
    for (const auto name : SkillsInstaller::names) {
        expected.insert(".claude/skills/" + std::string(name));
        for (const auto& file : fs::recursive_directory_iterator(*SkillsInstaller::resourceFolder() / std::string(name)))
            expected.insert(".skills/" + std::string(name) + "/" +
                            fs::relative(file.path(), *SkillsInstaller::resourceFolder() / std::string(name)).string());
        expected.insert(".skills/" + std::string(name));
    }
    EXPECT_EQ(entries(folder.url()), expected);
    EXPECT_EQ(test::readFile(folder.url() / "source.mov"), test::readFile(video));
    // In this call, with the last argument true, the source is a real copy rather than a link.
    EXPECT_FALSE(fs::is_symlink(folder.url() / "source.mov"));

    const Json stored = Json::parse(test::readFile(folder.projectFile()));
    // Optional keys with no value are left out of project.json instead of being written as null.
    for (const char* key : {"show", "episode_number", "clip_order"}) EXPECT_FALSE(stored.contains(key)) << key;
    const ProjectInfo info = folder.loadInfo();
    EXPECT_EQ(info.version, 1);
    EXPECT_EQ(info.title, "Interview");
    EXPECT_EQ(info.agent, "codex");
    EXPECT_EQ(info.id.size(), 36u);
    // before is truncated to whole seconds, so the check still holds when createdAt is stored
    // without fractions.
    EXPECT_GE(info.createdAt, before);
    EXPECT_EQ(info.updatedAt, info.createdAt);
    EXPECT_EQ(info.source.file, "source.mov");
    EXPECT_EQ(info.source.originalName, "Interview.MOV");
    EXPECT_EQ(info.source.width, 640);
    EXPECT_EQ(info.source.height, 360);
    EXPECT_TRUE(info.source.hasAudio);
    EXPECT_NEAR(info.source.duration, 3.0, 0.1);
    EXPECT_EQ(info.plan, (PlanRequest{30, 90, std::nullopt, "", 15, Aspect::vertical, std::nullopt}));
    ASSERT_EQ(info.steps.size(), 5u);
    // Every step starts pending with zero progress, no message and the creation time.
    for (const Step step : allSteps)
        EXPECT_EQ(info.state(step), (StepState{StepState::Phase::pending, 0, std::nullopt, info.createdAt}));

    EXPECT_EQ(folder.loadStyle(), Preset::clean().style);
    EXPECT_EQ(folder.loadClips(), (ClipPlan{1, Preset::clean().id, {}, {}}));
    EXPECT_EQ(Json::parse(test::readFile(folder.clipsFile())),
              (Json{{"version", 1}, {"preset", Preset::clean().id}, {"clips", Json::array()}}));
    // The VERSION file holds the library's version string.
    EXPECT_EQ(test::readFile(folder.skillsDir() / "VERSION"), VantrelCore::version());
}

TEST(ProjectImporter, FolderNames) {
    test::TemporaryFolder temp;
    const fs::path root = temp / "Episodes";
    const fs::path interview = copyOfMedia(temp, "video-30.mp4", "Interview.mp4");
    fs::create_directories(root);
    // A plain file named Taken makes that name unavailable, so the title Taken leads to Taken 2.
    test::writeFile(root / "Taken", "a file counts as taken too");

    // hundred is 60 + 1 + 19 + 3 + 17 = 100 characters; the expected folder name is its first 80,
    // ending before the dots.
    const std::string hundred = std::string(60, 'a') + " " + std::string(19, 'b') + "..." + std::string(17, 'c');
    const std::string wide = [] {
        std::string text;
        // 100 three-byte characters make 300 bytes; the expected name keeps 66 characters, 198
        // bytes, so the cut falls on a character boundary.
        for (int i = 0; i < 100; ++i) text += "\xE6\xBC\xA2"; // three bytes each
        return text;
    }();
    struct Case {
        std::optional<std::string> title;
        std::string folder;
    };
    // Cases run in order against one root, so repeats see the folders made by earlier cases:
    // Interview, then Interview 2 and 3. Slashes and colons become hyphens, and a title of only
    // dots and spaces, or an empty one, falls back to Episode.
    const Case cases[] = {
        {std::nullopt, "Interview"},
        {std::nullopt, "Interview 2"},
        {std::nullopt, "Interview 3"},
        {"Ep 12: Part 1/2", "Ep 12- Part 1-2"},
        {" . .. ", "Episode"},
        {"", "Episode 2"},
        {"New episode", "New episode"}, // what the application makes of camera-style names
        {"New episode", "New episode 2"},
        {"Taken", "Taken 2"},
        {hundred, std::string(60, 'a') + " " + std::string(19, 'b')},
        {wide, wide.substr(0, 66 * 3)},
    };
    for (const auto& c : cases) {
        const ProjectFolder folder = ProjectImporter::create(interview, root, c.title, Preset::bold(), "claude", false);
        EXPECT_EQ(folder.url(), root / c.folder) << c.folder;
        // The stored title keeps the given text even where the folder name was changed; without a
        // title it is the source stem.
        EXPECT_EQ(folder.loadInfo().title, c.title.value_or("Interview")) << c.folder;
    }
}

TEST(ProjectImporter, SourceLinkAndMissingExtension) {
    test::TemporaryFolder temp;
    // The copy has no extension, yet the link made for it is named source.mp4.
    const fs::path video = copyOfMedia(temp, "video-25.mp4", "clip");
    // A path relative to the working directory is given with false as the last argument, and a
    // link is made in place of a copy.
    const ProjectFolder folder = ProjectImporter::create(fs::relative(video, fs::current_path()), temp / "Episodes",
                                                         "Linked", Preset::minimal(), "claude", false);
    const fs::path source = folder.url() / "source.mp4";
    ASSERT_TRUE(fs::is_symlink(source));
    EXPECT_EQ(fs::read_symlink(source), video); // the full path, though a relative one was given
    EXPECT_EQ(folder.loadInfo().source.originalName, "clip");
    EXPECT_EQ(folder.sourceFile(folder.loadInfo()), source);
    // Linking leaves the original video's contents untouched.
    EXPECT_EQ(test::readFile(video), test::readFile(test::media("video-25.mp4")));
}

TEST(ProjectImporter, BadVideosLeaveNothingBehind) {
    test::TemporaryFolder temp;
    const fs::path root = temp / "Episodes";
    try {
        ProjectImporter::create(temp / "gone.mp4", root, std::nullopt, Preset::bold(), "claude", true);
        FAIL() << "a missing video was imported";
    } catch (const VantrelError& error) {
        EXPECT_EQ(error.kind(), VantrelError::Kind::missingFile);
        // The message names only the file, not its folder.
        EXPECT_EQ(std::string(error.what()), "gone.mp4 is missing.");
    }
    try {
        ProjectImporter::create(test::media("audio-only.m4a"), root, std::nullopt, Preset::bold(), "claude", true);
        FAIL() << "a file without video was imported";
    } catch (const VantrelError& error) {
        EXPECT_EQ(std::string(error.what()), "audio-only.m4a has no video track.");
    }
    EXPECT_ANY_THROW(ProjectImporter::create(test::media("not-media.mp4"), root, std::nullopt, Preset::bold(), "claude", true));
    // None of the three failures (missing file, no video track, unreadable media) creates even the
    // root folder.
    EXPECT_FALSE(fs::exists(root));
}

TEST(ProjectImporter, FailureAfterTheFolderWasMadeRemovesOnlyThatFolder) {
    test::TemporaryFolder temp;
    const fs::path root = temp / "Episodes";
    const fs::path video = copyOfMedia(temp, "video-30.mp4", "Talk.mp4");
    ProjectImporter::create(video, root, std::nullopt, Preset::bold(), "claude", false);

    Preset broken = Preset::bold();
    // A NaN duration makes writing style.json fail after Talk 2 was made. Only that folder must
    // go; Talk from the earlier run and the source video must stay.
    broken.style.hook.duration = std::nan(""); // style.json cannot be written
    EXPECT_ANY_THROW(ProjectImporter::create(video, root, std::nullopt, broken, "claude", true));
    EXPECT_FALSE(fs::exists(root / "Talk 2"));
    EXPECT_TRUE(fs::exists(root / "Talk" / "project.json"));
    EXPECT_TRUE(fs::exists(video));
}
