// The own-footage folder: where it is, which files it lists in which order,
// which file answers a query, and how a file is copied into an episode.
#include "QtPath.h"
#include "BRoll/OwnFootage.h"
#include "TestSupport.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::TemporaryFolder;

using test::qpath;

// A file with the given bytes, modified `age` minutes ago.
fs::path footage(const fs::path& folder, const std::string& name, int age, const std::string& bytes = "video") {
    const fs::path path = folder / name;
    test::writeFile(path, bytes);
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(age));
    return path;
}

std::vector<std::string> names(const std::vector<QString>& files) {
    std::vector<std::string> list;
    for (const QString& file : files) list.push_back(fs::path(file.toStdString()).filename().string());
    return list;
}

TEST(OwnFootage, FolderComesFromTheSettingAndIsMadeWithItsParents) {
    TemporaryFolder place;
    QSettings settings(qpath(place / "settings.ini"), QSettings::IniFormat);
    const fs::path wanted = place / "deep" / "er" / "Footage";
    settings.setValue("brollFolder", qpath(wanted));
    EXPECT_EQ(BRollLibrary::folder(settings), qpath(wanted));
    EXPECT_TRUE(fs::is_directory(wanted));
    // A file in the way: the path all the same, and an empty list.
    test::writeFile(place / "blocked", "x");
    settings.setValue("brollFolder", qpath(place / "blocked"));
    EXPECT_EQ(BRollLibrary::folder(settings), qpath(place / "blocked"));
    EXPECT_TRUE(BRollLibrary::ownFootage(BRollLibrary::folder(settings)).empty());
}

TEST(OwnFootage, ListsOnlyVideosNewestFirstHiddenOnesIncluded) {
    TemporaryFolder folder;
    footage(folder.path(), "A.MP4", 30);
    footage(folder.path(), "b.mov", 10);
    footage(folder.path(), "c.m4v", 20);
    footage(folder.path(), ".hidden.mp4", 40);
    footage(folder.path(), "d.avi", 1);
    footage(folder.path(), "e.mkv", 1);
    footage(folder.path(), "notes.txt", 1);
    fs::create_directory(folder / "inner");
    footage(folder / "inner", "deeper.mp4", 1);
    EXPECT_EQ(names(BRollLibrary::ownFootage(qpath(folder.path()))),
              (std::vector<std::string>{"b.mov", "c.m4v", "A.MP4", ".hidden.mp4"}));
    EXPECT_TRUE(BRollLibrary::ownFootage(qpath(folder / "missing")).empty());
}

TEST(OwnFootage, WordsAreLetterAndNumberRunsOfTheGivenLength) {
    const struct {
        const char* text;
        int shortest;
        QStringList words;
    } cases[] = {
        {"City skyline at night", 3, {"city", "skyline", "night"}},
        {"night-city_2", 1, {"night", "city", "2"}},
        {"go to it", 3, {}},
        {"Café, über—ALLES!", 3, {"café", "über", "alles"}},
        {"Cafe\u0301 crème", 4, {"café", "crème"}}, // a letter and its mark count as one character
        {"  ", 1, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(BRollLibrary::words(QString::fromUtf8(c.text), c.shortest), c.words) << c.text;
}

TEST(OwnFootage, BestMatchSharesTheMostWordsAndPrefersTheNewerFile) {
    // Newest first, as the listing gives them.
    const std::vector<QString> files{"/f/the_end.mov", "/f/night-city_2.mov", "/f/city.mp4", "/f/go.mp4",
                                     "/f/clip.mov",    "/f/beach day.mp4"};
    const struct {
        const char* query;
        const char* match; // "" for none
    } cases[] = {
        {"City skyline at night", "/f/night-city_2.mov"},
        {"the beach", "/f/the_end.mov"}, // one word each; the newer wins
        {"go to it", ""},                // only short words
        {"mov", ""},                     // the extension is no word
        {"sunset", ""},
        {"CITY", "/f/night-city_2.mov"}, // ties go to the earlier (newer) file
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto found = BRollLibrary::bestMatch(QString::fromUtf8(c.query), files);
        EXPECT_EQ(found.value_or(QString()), QString::fromUtf8(c.match)) << c.query;
    }
}

TEST(OwnFootage, CopyKeepsTheNameReusesTheSameFileAndNeverAnOtherOne) {
    TemporaryFolder place;
    const fs::path episode = place / "Episode";
    fs::create_directories(place / "one");
    fs::create_directories(place / "two");
    const fs::path drone = footage(place / "one", "Drone Shot 3.MOV", 5, "first take");
    const fs::path sameName = footage(place / "two", "Drone Shot 3.MOV", 5, "another camera");

    EXPECT_EQ(BRollLibrary::copyIntoEpisode(qpath(drone), episode), "broll/Drone Shot 3.MOV");
    EXPECT_EQ(test::readFile(episode / "broll" / "Drone Shot 3.MOV"), "first take");
    EXPECT_TRUE(fs::exists(drone)); // copied, not moved
    // The same file again: the copy already there serves.
    EXPECT_EQ(BRollLibrary::copyIntoEpisode(qpath(drone), episode), "broll/Drone Shot 3.MOV");
    // Another file of that name: a new name, the first copy untouched.
    EXPECT_EQ(BRollLibrary::copyIntoEpisode(qpath(sameName), episode), "broll/Drone Shot 3-2.MOV");
    EXPECT_EQ(test::readFile(episode / "broll" / "Drone Shot 3-2.MOV"), "another camera");
    EXPECT_EQ(test::readFile(episode / "broll" / "Drone Shot 3.MOV"), "first take");
    EXPECT_EQ(BRollLibrary::copyIntoEpisode(qpath(sameName), episode), "broll/Drone Shot 3-2.MOV");
}

TEST(OwnFootage, CopyFailuresSayWhyAndLeaveNothing) {
    TemporaryFolder place;
    const fs::path clip = footage(place.path(), "clip.mp4", 1);
    EXPECT_THROW(BRollLibrary::copyIntoEpisode(qpath(place / "gone.mp4"), place / "Episode"), BRollLibrary::FileError);
    EXPECT_FALSE(fs::exists(place / "Episode" / "broll" / "gone.mp4"));
    // A file where the broll folder should be.
    test::writeFile(place / "Blocked" / "broll", "not a folder");
    try {
        BRollLibrary::copyIntoEpisode(qpath(clip), place / "Blocked");
        ADD_FAILURE() << "copied into a file";
    } catch (const BRollLibrary::FileError& error) {
        EXPECT_TRUE(error.message().contains("broll")) << error.message().toStdString();
    }
}

} // namespace
} // namespace vantrel
