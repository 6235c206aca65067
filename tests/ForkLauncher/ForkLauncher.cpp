// Runs one test of a test program the way CTest asked, through the program's
// fork server (Support/ForkProtocol.h): starts the server when none answers,
// hands over the test, and ends with the test's own exit status or signal.
// Anything that stops the server from being used runs the program directly.
//
// usage: test-fork-launcher <program> [arguments...]

#include "ForkProtocol.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace forks = vantrel::test::forks;

// A loaded machine may take a while to load a sanitized program.
constexpr auto serverStartLimit = 120s;

[[noreturn]] void runDirectly(char** arguments) {
    execv(arguments[0], arguments);
    std::fprintf(stderr, "test-fork-launcher: cannot run %s: %s\n", arguments[0], std::strerror(errno));
    _exit(127);
}

bool wantsDirectRun(int argc, char** argv) {
    if (const char* choice = std::getenv(forks::switchVariable); choice && std::string(choice) == "0") return true;
    // Listing tests (CTest's discovery at build time) needs no server.
    for (int i = 2; i < argc; ++i)
        if (std::string(argv[i]).rfind("--gtest_list_tests", 0) == 0) return true;
    // The server follows its children through process descriptors.
    const int probe = static_cast<int>(syscall(SYS_pidfd_open, getpid(), 0));
    if (probe < 0) return true;
    close(probe);
    return false;
}

int connectTo(const std::string& name) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    const socklen_t length = forks::abstractAddress(name, address);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) return fd;
    close(fd);
    return -1;
}

// Detached twice over, so the server outlives this launcher and is nobody's zombie.
void startServer(const std::string& program, const std::string& name) {
    const pid_t first = fork();
    if (first != 0) {
        if (first > 0) waitpid(first, nullptr, 0);
        return;
    }
    setsid();
    if (fork() != 0) _exit(0);
    const int nothing = open("/dev/null", O_RDWR);
    for (int stream = 0; stream < 3; ++stream) dup2(nothing, stream);
    setenv(forks::serveVariable, name.c_str(), 1);
    char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    execv(arguments[0], arguments);
    _exit(127);
}

bool sendRequest(int connection, const std::string& message) {
    int streams[3] = {0, 1, 2};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof streams)];
    std::memset(control, 0, sizeof control);
    iovec part{const_cast<char*>(message.data()), message.size()};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    cmsghdr* rights = CMSG_FIRSTHDR(&header);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof streams);
    std::memcpy(CMSG_DATA(rights), streams, sizeof streams);
    ssize_t sent;
    do sent = sendmsg(connection, &header, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    if (sent < 0) return false;
    std::size_t done = static_cast<std::size_t>(sent);
    while (done < message.size()) {
        const ssize_t more = send(connection, message.data() + done, message.size() - done, MSG_NOSIGNAL);
        if (more < 0 && errno == EINTR) continue;
        if (more <= 0) return false;
        done += static_cast<std::size_t>(more);
    }
    return true;
}

[[noreturn]] void endLike(int status) {
    if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
        _exit(128 + WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: test-fork-launcher <program> [arguments...]\n");
        return 2;
    }
    char** program = argv + 1;
    if (wantsDirectRun(argc, argv)) runDirectly(program);
    char resolved[PATH_MAX];
    if (!realpath(program[0], resolved)) runDirectly(program);
    const std::string name = forks::serverName(resolved);
    if (name.empty()) runDirectly(program);

    int connection = connectTo(name);
    if (connection < 0) {
        startServer(resolved, name);
        const auto giveUp = std::chrono::steady_clock::now() + serverStartLimit;
        while (connection < 0 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(20ms);
            connection = connectTo(name);
        }
        if (connection < 0) runDirectly(program);
    }

    forks::Request request;
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) runDirectly(program);
    request.folder = folder;
    for (int i = 2; i < argc; ++i) request.arguments.emplace_back(argv[i]);
    for (char** entry = environ; *entry; ++entry) request.environment.emplace_back(*entry);
    // Nothing of the test has run yet: a server that can't take it leaves the direct way.
    if (!sendRequest(connection, forks::encode(request))) runDirectly(program);

    int status = 0;
    std::size_t got = 0;
    while (got < sizeof status) {
        const ssize_t more = read(connection, reinterpret_cast<char*>(&status) + got, sizeof status - got);
        if (more < 0 && errno == EINTR) continue;
        if (more <= 0) {
            std::fprintf(stderr, "test-fork-launcher: the test program's server stopped before the test ended\n");
            return 1;
        }
        got += static_cast<std::size_t>(more);
    }
    endLike(status);
}
