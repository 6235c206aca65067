/*
 * Checks the folders StandardFolders derives from HOME, the XDG variables, the user-dirs.dirs file
 * and VANTREL_BROLL_FOLDER. Each test points HOME at a temporary folder through Environment, which
 * puts every variable it touched back when the test ends.
 */
#include "Project/StandardFolders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using namespace vantrel;

namespace {
// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    // Only the first set of a name saves the old value, so after several sets the destructor still
    // restores what the process had before the test. A nullopt value is recorded and restored as
    // an unset variable.
    void set(const char* name, const std::optional<std::string>& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};
} // namespace

TEST(StandardFolders, EpisodesRootFollowsTheUsersVideosFolder) {
    test::TemporaryFolder home;
    Environment environment;
    environment.set("HOME", home.path().string());
    // Unset so that user-dirs.dirs is looked for under HOME/.config, where the loop below writes
    // it.
    environment.set("XDG_CONFIG_HOME", std::nullopt);

    EXPECT_EQ(StandardFolders::defaultEpisodesRoot(), home / "Videos" / "Vantrel");

    struct Case {
        std::string line;
        fs::path expected;
    };
    // $HOME is expanded and an absolute path is taken as it stands. A relative path is ignored in
    // favour of the Videos default, and a line for another folder is ignored too.
    const Case cases[] = {
        {"XDG_VIDEOS_DIR=\"$HOME/Filme\"", home / "Filme" / "Vantrel"},
        {"XDG_VIDEOS_DIR=\"/media/videos\"", fs::path("/media/videos/Vantrel")},
        {"XDG_VIDEOS_DIR=\"relative/videos\"", home / "Videos" / "Vantrel"},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"", home / "Videos" / "Vantrel"},
    };
    for (const auto& c : cases) {
        test::writeFile(home / ".config" / "user-dirs.dirs", "# written by xdg-user-dirs-update\n" + c.line + "\n");
        EXPECT_EQ(StandardFolders::defaultEpisodesRoot(), c.expected) << c.line;
    }

    test::TemporaryFolder config;
    environment.set("XDG_CONFIG_HOME", config.path().string());
    test::writeFile(config / "user-dirs.dirs", "XDG_VIDEOS_DIR=\"$HOME/Clips\"\n");
    EXPECT_EQ(StandardFolders::defaultEpisodesRoot(), home / "Clips" / "Vantrel");
}

TEST(StandardFolders, BRollFolderIsTheSettingPassedInElseBesideTheEpisodes) {
    test::TemporaryFolder home;
    Environment environment;
    environment.set("HOME", home.path().string());
    environment.set("XDG_CONFIG_HOME", std::nullopt);
    environment.set("VANTREL_BROLL_FOLDER", std::nullopt);
    EXPECT_EQ(StandardFolders::brollFolder(), home / "Videos" / "Vantrel B-roll");
    test::writeFile(home / ".config" / "user-dirs.dirs", "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
    EXPECT_EQ(StandardFolders::defaultBRollFolder(), home / "Filme" / "Vantrel B-roll");

    environment.set("VANTREL_BROLL_FOLDER", "/media/footage");
    EXPECT_EQ(StandardFolders::brollFolder(), fs::path("/media/footage"));
    // A relative setting is ignored, like a relative XDG_VIDEOS_DIR, falling back to the default
    // beside the episodes root.
    environment.set("VANTREL_BROLL_FOLDER", "relative/footage");
    EXPECT_EQ(StandardFolders::brollFolder(), home / "Filme" / "Vantrel B-roll");
}

TEST(StandardFolders, ApplicationSupportIsMadeInTheDataFolder) {
    test::TemporaryFolder home;
    Environment environment;
    environment.set("HOME", home.path().string());
    environment.set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(StandardFolders::applicationSupport(), home / ".local" / "share" / "Vantrel");
    // applicationSupport creates the folder as well as returning it.
    EXPECT_TRUE(fs::is_directory(home / ".local" / "share" / "Vantrel"));

    environment.set("XDG_DATA_HOME", (home / "data").string());
    EXPECT_EQ(StandardFolders::applicationSupport(), home / "data" / "Vantrel");
    EXPECT_TRUE(fs::is_directory(home / "data" / "Vantrel"));
}
