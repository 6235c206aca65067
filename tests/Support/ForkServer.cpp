/*
 * Serves one test program to the fork launcher: it binds the abstract socket named in the serve
 * variable, then loops on poll over the listener and, per running child, a process descriptor and
 * the launcher's connection. Each accepted connection brings a request and three streams; the
 * server forks, and the child returns from serveForksWhenAsked with that test's arguments while
 * the parent follows it. When a child exits, its wait status is written back on its connection;
 * when a launcher hangs up first, the child's group is killed. With no children for a minute the
 * server exits.
 */
#include "ForkServer.h"

#include "ForkProtocol.h"

#include <poll.h>
#include <sanitizer/lsan_interface.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;
namespace forks = vantrel::test::forks;

// Long enough to bridge the gaps CTest leaves between one program's tests.
constexpr auto idleLimit = 60s;

// One forked test in flight; pid -1 marks it finished and due for removal, and abandoned means it
// was killed because its launcher left, so no status is written back.
struct Child {
    pid_t pid = -1;
    int connection = -1;
    int exitWatch = -1;
    bool abandoned = false;
};

// Retries on EINTR and fails on end of stream or error, including the receive timeout set on
// accepted connections.
bool readFully(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = read(fd, data, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// The request and the three streams that came with it.
bool receive(int connection, forks::Request& request, int (&streams)[3]) {
    std::uint64_t length = 0;
    iovec part{&length, sizeof length};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 3)];
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    // This first read takes at most the 8-byte length, together with the passed descriptors;
    // MSG_CMSG_CLOEXEC marks them close-on-exec.
    do got = recvmsg(connection, &message, MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    if (got <= 0) return false;
    int passed = 0;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        // Descriptors in this header: payload bytes over int size, e.g. CMSG_LEN(12) minus
        // CMSG_LEN(0) gives 3; beyond three they are closed so none leak.
        const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        const auto* fds = reinterpret_cast<const int*>(CMSG_DATA(header));
        for (std::size_t i = 0; i < count; ++i) {
            if (passed < 3) streams[passed++] = fds[i];
            else close(fds[i]);
        }
    }
    const auto dropStreams = [&] {
        for (int i = 0; i < passed; ++i) close(streams[i]);
        return false;
    };
    if (passed != 3) return dropStreams();
    // The first read may have stopped short of the whole length field.
    if (static_cast<std::size_t>(got) < sizeof length &&
        !readFully(connection, reinterpret_cast<char*>(&length) + got, sizeof length - static_cast<std::size_t>(got)))
        return dropStreams();
    // The length comes from the peer and sizes the allocation below, so it is capped at 64 MiB.
    if (length > (64u << 20)) return dropStreams();
    std::string body(length, '\0');
    if (!readFully(connection, body.data(), body.size()) || !forks::decode(body, request)) return dropStreams();
    return true;
}

// In the child: become the process CTest would have started.
ProgramArguments becomeTheTest(const char* program, const forks::Request& request, const int (&streams)[3]) {
    // The server ignores SIGPIPE, and an ignored signal stays ignored across fork and exec, so the
    // test gets the default back.
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGCHLD, SIG_DFL);
    // Its own group, so a test given up on goes with everything it started.
    setpgid(0, 0);
    for (int stream = 0; stream < 3; ++stream) {
        // The duplicate made by dup2 is not close-on-exec, unlike the received descriptor.
        dup2(streams[stream], stream);
        if (streams[stream] > 2) close(streams[stream]);
    }
    if (chdir(request.folder.c_str()) != 0) {
        std::perror("test fork server: the test's working folder");
        _exit(127);
    }
    // Kept for the life of the process: the environment points into them.
    static std::vector<std::string> environment;
    static std::vector<std::string> arguments;
    static std::vector<char*> argumentPointers;
    environment = request.environment;
    // Entries without '=' are dropped; putenv keeps the pointer, hence the static copy.
    clearenv();
    for (auto& entry : environment)
        if (entry.find('=') != std::string::npos) putenv(entry.data());
    // Keeps the test, and anything it starts, from acting as a server.
    unsetenv(forks::serveVariable);
    // argv[0] is the server's own, then the test's arguments, ending in the null pointer argv
    // needs.
    arguments.assign(1, program);
    arguments.insert(arguments.end(), request.arguments.begin(), request.arguments.end());
    for (auto& argument : arguments) argumentPointers.push_back(argument.data());
    argumentPointers.push_back(nullptr);
    return {static_cast<int>(arguments.size()), argumentPointers.data()};
}

int openExitWatch(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

[[noreturn]] void quit() {
    // No leak check and no exit handlers: the server ran no test.
    _exit(0);
}

} // namespace

ProgramArguments serveForksWhenAsked(int argc, char** argv) {
    const char* name = std::getenv(forks::serveVariable);
    if (!name || !*name) return {argc, argv};

    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    const socklen_t addressLength = forks::abstractAddress(name, address);
    // Another launcher's server may have taken the name first: that one serves.
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), addressLength) != 0 ||
        listen(listener, 64) != 0)
        quit();
    // Writing a status to a launcher that already closed must not kill the server.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<Child> children;
    auto lastActivity = std::chrono::steady_clock::now();
    for (;;) {
        // Slot 0 is the listener; child i owns slots 1+2i (exit) and 2+2i (connection), which the
        // loop below relies on.
        std::vector<pollfd> watched{{listener, POLLIN, 0}};
        for (const Child& child : children) {
            watched.push_back({child.exitWatch, POLLIN, 0});
            watched.push_back({child.connection, static_cast<short>(child.abandoned ? 0 : POLLIN | POLLRDHUP), 0});
        }
        // Only an idle server times out; the added millisecond keeps truncation from waking poll
        // just short of the limit.
        int timeout = -1;
        if (children.empty()) {
            const auto left = idleLimit - (std::chrono::steady_clock::now() - lastActivity);
            if (left <= 0s) quit();
            timeout = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + 1;
        }
        if (poll(watched.data(), watched.size(), timeout) < 0) {
            if (errno == EINTR) continue;
            quit();
        }

        for (std::size_t i = 0; i < children.size(); ++i) {
            Child& child = children[i];
            const pollfd& exited = watched[1 + 2 * i];
            const pollfd& connection = watched[2 + 2 * i];
            if (exited.revents & POLLIN) {
                int status = 0;
                // The process descriptor is readable only once the child exited, so this wait
                // returns at once.
                while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
                }
                if (!child.abandoned) (void)!write(child.connection, &status, sizeof status);
                close(child.connection);
                close(child.exitWatch);
                child.pid = -1;
                lastActivity = std::chrono::steady_clock::now();
            } else if (!child.abandoned && connection.revents) {
                // The launcher went away (CTest's time limit): so does the test.
                kill(-child.pid, SIGKILL);
                kill(child.pid, SIGKILL);
                child.abandoned = true;
            }
        }
        // Removed only after the scan, since the scan's indices must match watched.
        std::erase_if(children, [](const Child& child) { return child.pid < 0; });

        if (!(watched[0].revents & POLLIN)) continue;
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        lastActivity = std::chrono::steady_clock::now();
        timeval limit{10, 0};
        // Ten seconds, so a stalled client cannot hold this single-threaded loop for long.
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        forks::Request request;
        int streams[3] = {-1, -1, -1};
        if (!receive(connection, request, streams)) {
            close(connection);
            continue;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            // A copy of another launcher's connection held by this test would keep that launcher
            // from seeing its server hang up.
            close(listener);
            close(connection);
            for (const Child& other : children) {
                close(other.connection);
                close(other.exitWatch);
            }
            return becomeTheTest(argv[0], request, streams);
        }
        for (int stream : streams) close(stream);
        // pid below zero means fork failed.
        const int exitWatch = pid > 0 ? openExitWatch(pid) : -1;
        if (exitWatch < 0) {
            // Not able to follow a child: say the test could not run.
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
            // A wait status read as exit code 127.
            const int status = 127 << 8;
            (void)!write(connection, &status, sizeof status);
            close(connection);
            continue;
        }
        children.push_back({pid, connection, exitWatch, false});
    }
}

int endTestProgram(int status) {
    // _exit skips stdio flushing and exit handlers, where the leak checker would otherwise run, so
    // both happen here.
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    _exit(status);
}

} // namespace vantrel::test
