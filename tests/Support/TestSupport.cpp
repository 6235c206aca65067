/*
 * Backs the shared test helpers: paths under folders fixed at build time, a mkdtemp folder removed
 * along with its object, whole-file reads and writes, and runProgram. runProgram starts a program
 * without a shell and sends its stdout and stderr into two pipes and its stdin to /dev/null. It
 * reads both pipes to end of file, then reaps the child and folds its wait status into one exit
 * code.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace vantrel::test {

fs::path media(const std::string& name) { return fs::path(VANTREL_TEST_MEDIA_DIR) / name; }

fs::path sourceFile(const std::string& relative) { return fs::path(VANTREL_TEST_SOURCE_DIR) / relative; }

fs::path binFolder() { return fs::path(VANTREL_BIN_DIR); }

TemporaryFolder::TemporaryFolder() {
    // mkdtemp rewrites the trailing XXXXXX inside this string's buffer, so the pattern itself
    // becomes the created folder's path.
    std::string pattern = (fs::temp_directory_path() / "vantrel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

namespace {
std::string drain(int fd) {
    std::string text;
    std::array<char, 65536> buffer{};
    ssize_t n;
    while ((n = read(fd, buffer.data(), buffer.size())) > 0) text.append(buffer.data(), size_t(n));
    close(fd);
    return text;
}
} // namespace

ProgramResult runProgram(const fs::path& program, const std::vector<std::string>& arguments,
                         const fs::path& workingFolder) {
    int outPipe[2], errPipe[2];
    // O_CLOEXEC keeps the pipe ends out of the child; the dup2 actions give it fresh stdout and
    // stderr descriptors without that flag.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);

    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write ends at once, because its own copies would otherwise keep the
    // pipes open and drain would never see end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    if (rc != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        throw std::runtime_error("could not start " + program.string());
    }

    ProgramResult result;
    // Stderr is read on its own thread so a child that fills the stderr pipe cannot stall while
    // the parent blocks on stdout; the two readers write different fields of result.
    std::thread errReader([&] { result.err = drain(errPipe[0]); });
    result.out = drain(outPipe[0]);
    errReader.join();
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal reports 128 plus the signal number, as shells do: signal 9 gives
    // 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& contents) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    out << contents;
}

} // namespace vantrel::test
