// Our clip render against the plain ffmpeg command that does the same work,
// on the same cores, at the same x264 preset and bit rates.
//
// Fill: a 60 s 1920x1080 30 fps source with sound, one 9:16 clip over all of
// it with captions, hook and logo, rendered by `vantrel render`, against
// ffmpeg's crop, scale, overlay of one image, libx264, AAC 160 kb/s,
// +faststart. Fit: the same clip with the picture fitted over a blurred fill
// of itself, composed by the core's frame loop and writer in this process
// (no layout the planner makes yet asks for a fitted pane), against ffmpeg's
// split, scale, boxblur, eq and overlays.
//
//   bench_render-vs-ffmpeg [--seconds 60] [--cores N] [--preset veryfast] [--vantrel <path>] [--fill-only]
//
// Then the unchanged clip once more, which is answered from the manifest.
//
// Build without sanitizers (CMAKE_BUILD_TYPE=Release) for figures that mean
// anything. Targets: at most 1.25x ffmpeg's time for fill, 1.5x for fit.

#include "Analysis/VisualAnalysis.h"
#include "Media/ClipWriter.h"
#include "Model/ClipPlan.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "Render/AudioTrack.h"
#include "Render/ClipFrameLoop.h"
#include "Render/ClipScene.h"
#include "Render/FrameCompositor.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vantrel;

extern char** environ;

namespace {

struct Options {
    int seconds = 60;
    int cores = 0; // 0: every core this process may use
    std::string preset = "veryfast";
    std::optional<fs::path> vantrel;
    bool fillOnly = false;
};

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "bench_render-vs-ffmpeg: " << message << "\n";
    std::exit(1);
}

// Runs a program (no shell) with its output discarded; returns its wall time in seconds.
double run(const std::vector<std::string>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/tmp/bench-render-last-error.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> copy = arguments;
    std::vector<char*> argv;
    for (auto& argument : copy) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) fail("can't start " + arguments[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(arguments[0] + " failed; its errors are in /tmp/bench-render-last-error.txt");
    return seconds;
}

void runFFmpeg(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"});
    run(arguments);
}

fs::path vantrelProgram(const Options& options) {
    if (options.vantrel) return *options.vantrel;
    const fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
    for (const fs::path& candidate : {self / "vantrel", self / ".." / "bin" / "vantrel"})
        if (fs::exists(candidate)) return fs::canonical(candidate);
    fail("can't find the vantrel program beside " + self.string() + " (give --vantrel <path>)");
}

// Limits this process, and so every program it starts, to the first `cores` cores it may use.
void useCores(int cores) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    if (cores <= 0) return;
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    if (sched_setaffinity(0, sizeof chosen, &chosen) != 0) fail("can't limit the cores");
}

int coreCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return CPU_COUNT(&set);
}

// A spoken-looking transcript: a word every 0.4 s, a sentence every eight words.
Transcript transcriptOf(int seconds) {
    static const char* const words[] = {"short", "clips", "reach", "people", "who", "never", "watch", "long", "shows"};
    Transcript transcript;
    transcript.duration = seconds;
    transcript.speakers = {{"S1", "Host", static_cast<double>(seconds)}};
    int n = 0;
    for (double t = 0.2; t + 0.35 < seconds; t += 0.4, ++n) {
        std::string text = words[n % 9];
        if (n % 8 == 7) text += ".";
        transcript.words.push_back({text, t, t + 0.35, "S1", 0.95, false});
    }
    return transcript;
}

// The episode folder of the benchmark: source, documents, logo and a finished analysis.
ProjectFolder makeEpisode(const fs::path& folder, const fs::path& source, int seconds) {
    fs::create_directories(folder);
    const ProjectFolder project(folder);
    if (!fs::exists(folder / "source.mp4")) fs::create_symlink(source, folder / "source.mp4");
    ProjectInfo info;
    info.id = "BENCH";
    info.title = "Render benchmark";
    info.source = {"source.mp4", "source.mp4", static_cast<double>(seconds), 1920, 1080, 30, true};
    project.save(info);
    project.save(transcriptOf(seconds));

    runFFmpeg({"-f", "lavfi", "-i", "color=c=red@0.6:s=400x200,format=rgba", "-frames:v", "1", (folder / "logo.png").string()});
    Style style;
    style.captions.font = "DejaVu Sans Bold";
    style.captions.textColor = "#FFFFFF";
    style.captions.highlightColor = "#FFD400";
    style.hook.duration = 3;
    style.hook.backgroundColor = "#000000";
    style.hook.textColor = "#FFFFFF";
    style.logo.enabled = true;
    style.logo.path = (folder / "logo.png").string();
    style.logo.scale = 0.15;
    style.logo.opacity = 1;
    project.save(style);

    Clip clip{"c01", 0, static_cast<double>(seconds)};
    clip.hook = "Short clips reach people who never watch long shows";
    clip.layout = LayoutMode::fill;
    project.save(ClipPlan{1, "bold", {clip}});

    VisualAnalysis analysis;
    analysis.width = 1920;
    analysis.height = 1080;
    analysis.analysed = {{0, static_cast<double>(seconds)}};
    VantrelJSON::write(analysis, project.analysisFile());
    return project;
}

std::vector<std::string> encoderArguments(const Options& options, const fs::path& output) {
    return {"-c:v", "libx264", "-preset", options.preset, "-profile:v", "high", "-b:v", "5800k", "-g", "60", "-bf", "3",
            "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-c:a", "aac", "-b:a", "160k",
            "-ar", "48000", "-ac", "2", "-movflags", "+faststart", output.string()};
}

double ffmpegFill(const Options& options, const fs::path& source, const fs::path& caption, const fs::path& output) {
    std::vector<std::string> arguments{
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-i", source.string(), "-i", caption.string(),
        "-filter_complex",
        "[1:v]format=yuva420p[c];[0:v]crop=608:1080:656:0,scale=1080:1920:flags=lanczos,format=yuv420p[v];"
        "[v][c]overlay=0:1400:format=yuv420[o]",
        "-map", "[o]", "-map", "0:a"};
    for (auto& argument : encoderArguments(options, output)) arguments.push_back(argument);
    return run(arguments);
}

double ffmpegFit(const Options& options, const fs::path& source, const fs::path& caption, const fs::path& output) {
    std::vector<std::string> arguments{
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-i", source.string(), "-i", caption.string(),
        "-filter_complex",
        "[1:v]format=yuva420p[c];[0:v]split[a][b];"
        "[a]scale=1080:1920:force_original_aspect_ratio=increase,crop=1080:1920,boxblur=40:1,"
        "eq=brightness=-0.25:saturation=0.8[bg];[b]scale=1080:-2:flags=lanczos[fg];"
        "[bg][fg]overlay=0:(H-h)/2:format=yuv420[v];[v][c]overlay=0:1400:format=yuv420[o]",
        "-map", "[o]", "-map", "0:a"};
    for (auto& argument : encoderArguments(options, output)) arguments.push_back(argument);
    return run(arguments);
}

// The fit case through the core: the same frame loop, overlays and writer as
// a render, with one fitted full-frame pane.
double ourFit(const Options& options, const ProjectFolder& project, const fs::path& source, int seconds) {
    const auto start = std::chrono::steady_clock::now();
    const Clip clip = *project.loadClips().clip("c01");
    const Style style = project.loadStyle();
    const Transcript transcript = project.loadTranscript();
    const ClipScene scene(clip, style, transcript, nullptr, 1920, 1080, 1.0);
    const FrameCompositor compositor(1080, 1920, 1920, 1080);
    LayoutSegment fitted;
    fitted.span = {0, static_cast<double>(seconds)};
    fitted.panes = {Pane{{0, 0, 1, 1}, {}, true}};

    const FrameDuration fd{1, 30};
    AudioTrack sound = AudioTrack::read(source, {0, static_cast<double>(seconds)});
    ClipWriterSettings settings;
    settings.frameDuration = fd;
    settings.preset = options.preset;
    ClipWriter writer(project.rendersDir(), "fit", settings, std::move(sound.samples), 0, scene.cuts().duration(), 0);
    ClipFrameLoop::Input input;
    input.source = source;
    input.cuts = scene.cuts();
    input.clipSpan = clip.span();
    input.frameDuration = fd;
    ClipFrameLoop::run(
        input,
        [&] {
            return [&](const ClipFrameLoop::Frame& frame, ComposedFrame& out) {
                compositor.compose(frame.source, &fitted, frame.sourceTime, scene.layers(frame.outputTime), out);
            };
        },
        [&](const AVFrame& yuv) { writer.appendFrame(yuv); });
    writer.finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void print(const char* name, double ours, double theirs, double target) {
    const double ratio = ours / theirs;
    std::printf("%-5s vantrel %7.2f s   ffmpeg %7.2f s   ratio %.2fx   (target <= %.2fx: %s)\n", name, ours, theirs,
                ratio, target, ratio <= target ? "met" : "missed");
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) fail(argument + " needs a value");
            return argv[++i];
        };
        if (argument == "--seconds") options.seconds = std::max(2, std::atoi(value().c_str()));
        else if (argument == "--cores") options.cores = std::atoi(value().c_str());
        else if (argument == "--preset") options.preset = value();
        else if (argument == "--vantrel") options.vantrel = fs::path(value());
        else if (argument == "--fill-only") options.fillOnly = true;
        else fail("unknown argument " + argument);
    }
    const fs::path vantrel = vantrelProgram(options);
    useCores(options.cores);

    const fs::path work = fs::temp_directory_path() / "vantrel-bench-render";
    fs::create_directories(work);
    const std::string length = std::to_string(options.seconds);
    const fs::path source = work / ("source-" + length + ".mp4");
    if (!fs::exists(source)) {
        std::cout << "making a " << length << " s 1920x1080 source..." << std::endl;
        const fs::path partial = work / "source.partial.mp4";
        runFFmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=" + length, "-f", "lavfi", "-i",
                "sine=frequency=440:sample_rate=48000:duration=" + length, "-c:v", "libx264", "-preset", "veryfast",
                "-g", "60", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "160k", "-shortest", partial.string()});
        fs::rename(partial, source);
    }
    const fs::path caption = work / "caption.png";
    runFFmpeg({"-f", "lavfi", "-i", "color=c=white@0.8:s=1080x240,format=rgba", "-frames:v", "1", caption.string()});
    const fs::path episodeFolder = work / "episode";
    fs::remove_all(episodeFolder);
    const ProjectFolder project = makeEpisode(episodeFolder, source, options.seconds);

    std::cout << "source " << length << " s 1920x1080 30 fps, output 1080x1920, x264 " << options.preset << ", "
              << coreCount() << " cores" << std::endl;
    const double ours = run({vantrel.string(), "render", episodeFolder.string(), "--clip", "c01", "--force", "--preset",
                             options.preset});
    const double theirs = ffmpegFill(options, source, caption, work / "ffmpeg-fill.mp4");
    print("fill", ours, theirs, 1.25);
    // The same request again: answered from the manifest, no media opened.
    const double start = run({vantrel.string(), "--version"});
    const double skip = run({vantrel.string(), "render", episodeFolder.string(), "--clip", "c01"});
    std::printf("skip  vantrel %7.3f s for an unchanged clip, of which %.3f s starting the program\n", skip, start);
    if (!options.fillOnly) {
        const double oursFit = ourFit(options, project, source, options.seconds);
        const double theirsFit = ffmpegFit(options, source, caption, work / "ffmpeg-fit.mp4");
        print("fit", oursFit, theirsFit, 1.5);
    }
    return 0;
}
