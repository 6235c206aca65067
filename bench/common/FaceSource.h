#pragma once
// What the preview benchmarks share: a 1920 x 1080 source made from a recorded
// face (opencv-doc's Megamind.avi) with ffmpeg, and the median of their timings.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::bench {

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The first `seconds` of the recording scaled to 1080p H.264 at `target`;
// false when ffmpeg or the recording is missing or the encode fails. ffmpeg
// runs without a shell, so the target path is passed as it stands.
inline bool makeFaceSource1080p(const std::filesystem::path& target, int seconds = 8) {
    std::vector<std::string> arguments{"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-i",
                                       "/usr/share/doc/opencv-doc/examples/data/Megamind.avi", "-t",
                                       std::to_string(seconds), "-vf", "scale=1920:1080", "-c:v", "libx264",
                                       "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-an", target.string()};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(target);
}

} // namespace vantrel::bench
