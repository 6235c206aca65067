#include "Support/AtomicFile.h"
#include "Support/NumberText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace vantrel;

TEST(AtomicFile, WritesCreatingFoldersAndLeavesNoTemporaryFiles) {
    test::TemporaryFolder root;
    const fs::path target = root / "a/b/doc.json";
    writeFileAtomically(target, "first");
    writeFileAtomically(target, "second");
    EXPECT_EQ(test::readFile(target), "second");
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(target.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, FailedWriteKeepsTheOldFile) {
    test::TemporaryFolder root;
    const fs::path target = root / "doc.json";
    writeFileAtomically(target, "good");
    // A folder where the target should be: the rename fails, the folder stays.
    const fs::path blocked = root / "blocked";
    fs::create_directories(blocked / "inside");
    EXPECT_THROW(writeFileAtomically(blocked, "bad"), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_EQ(test::readFile(target), "good");
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(root.path())) ++entries;
    EXPECT_EQ(entries, 2);
}

TEST(AtomicFile, FilesGetThePermissionsOfTheUsersUmask) {
    test::TemporaryFolder root;
    const mode_t saved = ::umask(022);
    for (const auto& [mask, mode] : {std::pair<mode_t, fs::perms>{027, fs::perms(0640)}, {002, fs::perms(0664)}}) {
        ::umask(mask);
        writeFileAtomically(root / "doc.json", "{}");
        // A render's side files are staged in a temporary file and moved into place.
        const fs::path staged = temporaryPathBeside(root / "clip.srt");
        replaceFile(staged, root / "clip.srt");
        for (const char* name : {"doc.json", "clip.srt"})
            EXPECT_EQ(fs::status(root / name).permissions(), mode) << name << " under umask 0" << std::oct << mask;
    }
    ::umask(saved);
}

TEST(NumberText, IgnoresTheProcessLocale) {
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{1.5, 2, "1.50"}, {-0.001, 2, "0.00"}, {59.996, 2, "60.00"}, {1234567.125, 3, "1234567.125"},
                  {1e300, 2, "1e+300"},   {-1e20, 0, "-1e+20"}};
    for (const auto& c : cases) EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value;
    EXPECT_EQ(formatShortest(0.1), "0.1");
    EXPECT_EQ(formatShortest(12.0), "12");
    if (german) std::setlocale(LC_ALL, "C");
}
