// Seconds of visual analysis per minute of source, against a plain decode of the
// same file by the ffmpeg program. Usage: bench_analyse [source.mp4]; without a
// source a 10-minute 1080p video is generated first (needs ffmpeg).

#include "Analysis/AnalysisPipeline.h"
#include "Media/MediaProbe.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs a command line made only of our own fixed words and quoted paths.
int runQuiet(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

std::string quoted(const fs::path& path) {
    std::string text = "'";
    for (char c : path.string())
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

} // namespace

int main(int argc, char** argv) {
    const fs::path work = fs::temp_directory_path() / "vantrel-bench-analyse";
    fs::create_directories(work);
    fs::path source = argc > 1 ? fs::path(argv[1]) : work / "source-1080p-10min.mp4";
    if (argc <= 1 && !fs::exists(source)) {
        std::cout << "making " << source << " …" << std::endl;
        // A moving pattern with a cut every 20 s (the pattern changes).
        const std::string make = "ffmpeg -nostdin -y -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=600 "
                                 "-vf \"hue=h='360*floor(t/20)/7'\" -c:v libx264 -preset ultrafast -g 60 "
                                 "-pix_fmt yuv420p " + quoted(source);
        if (runQuiet(make) != 0) {
            std::cerr << "couldn't make the source with ffmpeg\n";
            return 1;
        }
    }
    const double minutes = vantrel::MediaProbe::probe(source).duration / 60;

    auto start = Clock::now();
    runQuiet("ffmpeg -nostdin -i " + quoted(source) + " -f null -");
    const double decode = secondsSince(start);

    const vantrel::AnalysisPipeline pipeline;
    start = Clock::now();
    pipeline.analyseEpisode(source, std::nullopt, {});
    const double persons = secondsSince(start);
    start = Clock::now();
    pipeline.analyseSpan(source, {0, minutes * 60}, {}, {});
    const double span = secondsSince(start);

    std::printf("source: %.1f min\n", minutes);
    std::printf("plain decode (ffmpeg -f null): %.1f s (%.2f s per minute)\n", decode, decode / minutes);
    std::printf("persons pass: %.1f s (%.2f s per minute)\n", persons, persons / minutes);
    std::printf("span pass over the whole source: %.1f s (%.2f s per minute)\n", span, span / minutes);
    std::printf("analysis / decode: %.2f\n", (persons + span) / decode);
    return 0;
}
