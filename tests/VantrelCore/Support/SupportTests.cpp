/*
 * Tests the support helpers: atomic file writes and their permissions, locale-independent number
 * formatting, and counting the cores the process may use. Each test works in its own temporary
 * folder, or changes process state (umask, locale, a thread's affinity) and restores it
 * afterwards.
 */
#include "Support/AtomicFile.h"
#include "Support/NumberText.h"
#include "Support/UsableCores.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <thread>
#include <vector>

#include <sched.h>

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
    // Exactly one entry after two writes means no staged temporary file was left in the folder.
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
    // The root must hold only doc.json and blocked, so the failed write left no staged file
    // behind.
    EXPECT_EQ(entries, 2);
}

TEST(AtomicFile, FilesGetThePermissionsOfTheUsersUmask) {
    test::TemporaryFolder root;
    // The old umask is saved, so it can be restored after both cases.
    const mode_t saved = ::umask(022);
    // Files come out as 0666 less the umask: 027 gives 0640 and 002 gives 0664.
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
    // The German locale uses a decimal comma. If it is not installed, setlocale returns null and
    // the cases run under the current locale.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{1.5, 2, "1.50"}, {-0.001, 2, "0.00"}, {59.996, 2, "60.00"}, {1234567.125, 3, "1234567.125"},
                  {1e300, 2, "1e+300"},   {-1e20, 0, "-1e+20"}};
    // -0.001 at 2 decimals prints "0.00" with no minus sign, 59.996 rounds up to "60.00", and very
    // large values switch to exponent form.
    for (const auto& c : cases) EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value;
    EXPECT_EQ(formatShortest(0.1), "0.1");
    EXPECT_EQ(formatShortest(12.0), "12");
    if (german) std::setlocale(LC_ALL, "C");
}

// Threads are counted from the processors the process may run on, as a
// container or taskset limits them, not from the machine's count.
TEST(UsableCores, FollowTheProcessorsAThreadMayRunOn) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(usableCores(), static_cast<unsigned>(CPU_COUNT(&allowed)));
    std::vector<int> processors;
    // Keeps up to the first two allowed CPUs as the limits to try.
    for (int cpu = 0; cpu < CPU_SETSIZE && processors.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) processors.push_back(cpu);

    for (std::size_t limit = 1; limit <= processors.size(); ++limit) {
        unsigned seen = 0, seenByChild = 0;
        // The affinity is narrowed in a new thread, so the test thread keeps its own. If
        // sched_setaffinity fails, seen stays 0 and the expectation fails.
        std::thread([&] {
            cpu_set_t fewer;
            CPU_ZERO(&fewer);
            for (std::size_t i = 0; i < limit; ++i) CPU_SET(processors[i], &fewer);
            if (sched_setaffinity(0, sizeof fewer, &fewer) != 0) return;
            seen = usableCores();
            // A thread started after the limit inherits it and must count the same.
            std::thread([&] { seenByChild = usableCores(); }).join();
        }).join();
        EXPECT_EQ(seen, limit);
        EXPECT_EQ(seenByChild, limit) << "threads started under the limit";
    }
}
