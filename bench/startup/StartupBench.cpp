// How fast the engine starts: `vantrel --version` and `vantrel locate` on an
// hour-long transcript, 50 runs each, beside /bin/true on the same machine at
// the same time, and each media command's program start for comparison, with
// the number of shared libraries each program loads.
// Usage: bench_startup [folder of the programs]; by default the build's bin/.

#include "Model/Transcript.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Each measured command runs this many times after one warm-up run in report, whose time is thrown
// away.
constexpr int runs = 50;

// Runs the program with its output thrown away; returns the milliseconds it took.
double timedRun(const fs::path& program, const std::vector<std::string>& arguments) {
    // argv points into `name` and `copies`, so both must stay alive until execv. `arguments` is
    // copied because `data()` on a const string gives only `const char*`, and execv wants `char*`.
    std::vector<char*> argv;
    std::string name = program.string();
    argv.push_back(name.data());
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The clock starts before fork, so the time covers fork, exec, the program's whole run and the
    // parent reaping it in waitpid.
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // Only the child reaches here. Its stdout and stderr go to /dev/null so printing does not
        // add to the time. execv searches no PATH, so `program` has to be a usable path.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        // If exec fails, the child leaves with 127 and the parent prints "failed". `_exit` skips
        // the atexit handlers and stdio buffers the child shares with the parent.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // A failing run is only reported, and its time is still returned and counted.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::cerr << program << " failed\n";
    return ms;
}

void report(const std::string& label, const fs::path& program, const std::vector<std::string>& arguments) {
    std::vector<double> times;
    timedRun(program, arguments); // warm the page cache
    for (int i = 0; i < runs; ++i)
        times.push_back(timedRun(program, arguments));
    // After sorting, index `size/2` is the median; with 50 runs that is index 25, the upper of the
    // two middle times. front and back are the fastest and slowest.
    std::sort(times.begin(), times.end());
    double total = 0;
    for (double t : times)
        total += t;
    std::printf("%-40s median %6.1f ms  mean %6.1f ms  fastest %6.1f ms  slowest %6.1f ms\n", label.c_str(),
                times[times.size() / 2], total / runs, times.front(), times.back());
}

int librariesLoaded(const fs::path& program) {
    // The path is single-quoted for the shell, and ldd's error output is dropped. So a program ldd
    // cannot read gives 0, while -1 means popen itself failed.
    const std::string command = "ldd '" + program.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    int lines = 0;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe))
        lines += std::string(buffer.data()).find("=>") != std::string::npos;
    pclose(pipe);
    return lines;
}

// An episode with an hour of speech: 9,000 words by two speakers.
fs::path makeEpisode(const fs::path& folder) {
    // The folder is emptied first, so leftovers from an earlier run cannot change the episode.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const vantrel::ProjectFolder project(folder);
    vantrel::ProjectInfo info;
    info.id = "BENCH";
    info.title = "Start-up";
    info.source.file = "source.mp4";
    info.source.duration = 3600;
    project.save(info);
    vantrel::Transcript transcript;
    transcript.duration = 3600;
    const char* words[] = {"so", "the", "thing", "about", "this", "is", "that", "we", "never", "really", "knew"};
    // Word i starts at 0.4·i s and lasts 0.3 s, so word 8999 runs 3599.6–3599.9, inside the 3600 s
    // duration. Speakers switch every 40 words (words 0–39 S1, 40–79 S2). The 11 words repeat, so
    // "this is that we never" (indices 4–8) occurs once per 11 words.
    for (int i = 0; i < 9000; ++i) {
        const double start = i * 0.4;
        transcript.words.push_back({words[i % 11], start, start + 0.3, (i / 40) % 2 ? "S2" : "S1", 0.9, false});
    }
    project.save(transcript);
    return folder;
}

} // namespace

int main(int argc, char** argv) {
    std::error_code error;
    // On failure `self` is empty and `bin` becomes the relative "bin". Otherwise it is "bin"
    // beside the folder two levels above this program.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const fs::path bin = argc > 1 ? fs::path(argv[1]) : self.parent_path().parent_path() / "bin";
    const fs::path front = bin / "vantrel";
    if (!fs::exists(front)) {
        std::cerr << front << " is missing: build the vantrel target first\n";
        return 1;
    }
    const fs::path episode = makeEpisode(fs::temp_directory_path() / "vantrel-bench-startup");
    const char* const mediaCommands[] = {"transcribe", "analyse", "render", "frames"};

    std::printf("%d runs each; programs in %s\n", runs, bin.c_str());
    std::printf("shared libraries: vantrel %d", librariesLoaded(front));
    for (const char* command : mediaCommands)
        if (const fs::path media = bin / ("vantrel-" + std::string(command)); fs::exists(media))
            std::printf(", %s %d", media.filename().c_str(), librariesLoaded(media));
    std::printf("\n");
    // /bin/true does nothing, so its time is the cost of fork, exec and waiting alone.
    report("/bin/true (the machine's floor)", "/bin/true", {});
    report("vantrel --version", front, {"--version"});
    report("vantrel locate (hour-long transcript)", front, {"locate", "this is that we never", "--folder", episode.string()});
    for (const char* command : mediaCommands)
        if (const fs::path media = bin / ("vantrel-" + std::string(command)); fs::exists(media))
            report(media.filename().string() + " --version", media, {"--version"});
    // The episode is removed only on a normal finish.
    fs::remove_all(episode);
    return 0;
}
