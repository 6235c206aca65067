#include "Project/FileLock.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;
using namespace vantrel;

extern char** environ;

namespace {
// Whether another open file could take the lock right now.
bool lockIsFree(const fs::path& document) {
    const int fd = ::open(FileLock::lockFile(document).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Forks a child that holds the lock of `document`, tells the parent through a
// pipe once it holds it, waits `hold`, writes `marker` and releases.
pid_t holdInChild(const fs::path& document, const fs::path& marker, std::chrono::milliseconds hold) {
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        FileLock::with(document, [&] {
            (void)!::write(ready[1], "x", 1);
            std::this_thread::sleep_for(hold);
            test::writeFile(marker, "done");
        });
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte;
    (void)!::read(ready[0], &byte, 1);
    ::close(ready[0]);
    return child;
}

int waitFor(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}
} // namespace

TEST(FileLock, TwoProcessesOnOneDocumentTakeTurnsWhileOtherDocumentsStayFree) {
    test::TemporaryFolder folder;
    const fs::path clips = folder / "clips.json";
    const fs::path marker = folder / "child-finished";
    const pid_t child = holdInChild(clips, marker, std::chrono::milliseconds(400));

    // Another document's lock is not held off by the child.
    const bool childDoneDuringStyle = FileLock::with(folder / "style.json", [&] { return fs::exists(marker); });
    EXPECT_FALSE(childDoneDuringStyle);

    // The same document: our body runs only after the child's body has ended.
    const bool childDoneBeforeUs = FileLock::with(clips, [&] { return fs::exists(marker); });
    EXPECT_TRUE(childDoneBeforeUs);
    EXPECT_EQ(waitFor(child), 0);
}

TEST(FileLock, ChildStartedWhileLockedDoesNotKeepTheLock) {
    test::TemporaryFolder folder;
    const fs::path clips = folder / "clips.json";
    // A holder that starts a long-lived program and then dies without
    // releasing: the program must not have inherited the lock.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(report[0]);
        FileLock::with(clips, [&] {
            char program[] = "/bin/sleep";
            char seconds[] = "30";
            char* arguments[] = {program, seconds, nullptr};
            pid_t sleeper = -1;
            if (::posix_spawn(&sleeper, "/bin/sleep", nullptr, nullptr, arguments, environ) != 0) ::_exit(1);
            (void)!::write(report[1], &sleeper, sizeof sleeper);
            ::_exit(0);
        });
    }
    ::close(report[1]);
    pid_t sleeper = -1;
    ASSERT_EQ(::read(report[0], &sleeper, sizeof sleeper), ssize_t(sizeof sleeper));
    ::close(report[0]);
    EXPECT_EQ(waitFor(holder), 0);

    const bool free = lockIsFree(clips);
    ::kill(sleeper, SIGKILL);
    EXPECT_TRUE(free);
}

TEST(FileLock, ResultAndFailurePassThroughAndTheLockFileStaysEmpty) {
    test::TemporaryFolder folder;
    const fs::path clips = folder / "clips.json";

    EXPECT_EQ(FileLock::with(clips, [] { return 42; }), 42);
    EXPECT_THROW(FileLock::with(clips, []() -> int { throw std::logic_error("body failed"); }), std::logic_error);
    EXPECT_TRUE(lockIsFree(clips)); // released after the failure

    ASSERT_TRUE(fs::is_regular_file(folder / "clips.json.lock"));
    EXPECT_EQ(fs::file_size(folder / "clips.json.lock"), 0u);
    EXPECT_FALSE(fs::exists(clips)); // the document itself is never touched
}

TEST(FileLock, BodyRunsUnlockedWhenTheLockFileCannotBeMade) {
    test::TemporaryFolder folder;
    const fs::path document = folder / "no-such-folder" / "clips.json";
    EXPECT_EQ(FileLock::with(document, [] { return std::string("ran"); }), "ran");
    EXPECT_FALSE(fs::exists(folder / "no-such-folder"));
}
