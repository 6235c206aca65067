#pragma once
// What the test launcher and a test program's fork server say to each other.
//
// Loading a sanitized test program costs seconds (relocations, registering
// every global, the leak checker's scan), and CTest starts one process per
// test. So a program can stay loaded as a server: the launcher hands it one
// test's arguments, environment, working folder and its standard streams, the
// server forks a child that runs that test as a fresh process would, and the
// child's exit status goes back to the launcher, which ends the same way.
//
// One request per connection: an 8-byte length, then NUL-terminated strings
// (working folder, argument count, arguments, environment count, environment),
// with standard input, output and error passed alongside. The answer is the
// child's wait status as 4 bytes. A connection that closes first stops the
// child: CTest gave up on the test.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::test::forks {

// The environment variable that makes a test program serve instead of running.
inline constexpr const char* serveVariable = "VANTREL_TEST_FORK_SERVER";
// Set to 0 to have the launcher run each test as its own process.
inline constexpr const char* switchVariable = "VANTREL_TEST_FORKS";

// The server's name in the abstract socket space: one per build of a program,
// so a relinked program never answers for the one before it.
inline std::string serverName(const std::string& program) {
    struct stat info {};
    if (stat(program.c_str(), &info) != 0) return {};
    const std::size_t pathHash = std::hash<std::string>{}(program);
    return "vantrel-test-forks-" + std::to_string(pathHash) + "-" + std::to_string(info.st_ino) + "-" +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

inline socklen_t abstractAddress(const std::string& name, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::size_t length = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), length); // leading NUL: abstract
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

struct Request {
    std::string folder;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
};

inline std::string encode(const Request& request) {
    std::string body;
    const auto add = [&body](std::string_view text) {
        body.append(text);
        body.push_back('\0');
    };
    add(request.folder);
    add(std::to_string(request.arguments.size()));
    for (const auto& argument : request.arguments) add(argument);
    add(std::to_string(request.environment.size()));
    for (const auto& entry : request.environment) add(entry);
    const std::uint64_t length = body.size();
    return std::string(reinterpret_cast<const char*>(&length), sizeof length) + body;
}

// False when the body is not a whole request.
inline bool decode(const std::string& body, Request& request) {
    std::size_t at = 0;
    const auto next = [&](std::string& out) {
        const std::size_t end = body.find('\0', at);
        if (end == std::string::npos) return false;
        out.assign(body, at, end - at);
        at = end + 1;
        return true;
    };
    const auto list = [&](std::vector<std::string>& out) {
        std::string count;
        if (!next(count) || count.empty() || count.size() > 6 ||
            count.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const unsigned long items = std::stoul(count);
        out.resize(items);
        for (auto& item : out)
            if (!next(item)) return false;
        return true;
    };
    return next(request.folder) && list(request.arguments) && list(request.environment) && at == body.size();
}

} // namespace vantrel::test::forks
