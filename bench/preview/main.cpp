// The live preview on a 1080p H.264 source (30 fps, a key frame every 2 s,
// with sound): a 9:16 clip with captions, hook and a fitted pane played at
// scale 0.5 for the whole source, then exact seeks, a scene swap while
// paused and one poster.
//
//   bench_preview [--seconds 60] [--source <file>]
//
// Aims: under 1 % of frames dropped on at most 2 cores; a seek under 150 ms;
// a swap shown again under 50 ms; a poster under 200 ms. Build without
// sanitizers (CMAKE_BUILD_TYPE=Release) for figures that mean anything.

#include "Preview/LivePreview.h"
#include "Preview/PosterMoment.h"
#include "Preview/PosterReaders.h"
#include "Preview/PreviewPlayer.h"
#include "Preview/PreviewReader.h"
#include "Render/ClipScene.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace vantrel;
using Clock = std::chrono::steady_clock;

extern char** environ;

namespace {

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "bench_preview: " << message << "\n";
    std::exit(1);
}

void makeSource(const fs::path& file, int seconds) {
    const std::string length = std::to_string(seconds);
    std::vector<std::string> arguments = {
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
        "testsrc2=size=1920x1080:rate=30:duration=" + length, "-f", "lavfi", "-i",
        "sine=frequency=440:sample_rate=48000:duration=" + length, "-c:v", "libx264", "-preset", "veryfast", "-g", "60",
        "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "128k", "-shortest", file.string()};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) fail("can't start ffmpeg");
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("ffmpeg could not make the source");
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

Transcript wordsEvery(double step, double length) {
    Transcript transcript;
    transcript.duration = length;
    const char* words[] = {"so", "the", "thing", "about", "preview", "speed", "is", "that", "every", "frame"};
    int i = 0;
    for (double t = 0.2; t + step < length; t += step, ++i)
        transcript.words.push_back({words[i % 10], t, t + step * 0.8, "S1", 0.9, false});
    transcript.speakers = {{"S1", "Ana", 1}};
    return transcript;
}

// Frames as they are shown, and a way to wait for the next.
struct Screen {
    std::mutex mutex;
    std::condition_variable changed;
    long count = 0;
    double time = -1;
    void shown(double at) {
        std::lock_guard lock(mutex);
        ++count;
        time = at;
        changed.notify_all();
    }
    bool waitFor(double at) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return std::abs(time - at) < 1e-9; });
    }
    long now() {
        std::lock_guard lock(mutex);
        return count;
    }
    bool waitPast(long before) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return count > before; });
    }
};

} // namespace

int main(int argc, char** argv) {
    int seconds = 60;
    std::optional<fs::path> given;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--seconds" && i + 1 < argc) seconds = std::max(4, std::atoi(argv[++i]));
        else if (argument == "--source" && i + 1 < argc) given = argv[++i];
        else fail("unknown argument " + argument);
    }
    const fs::path source = given ? *given : fs::temp_directory_path() / ("bench-preview-" + std::to_string(seconds) + ".mp4");
    if (!fs::exists(source)) {
        std::cout << "making a " << seconds << " s 1080p source...\n";
        makeSource(source, seconds);
    }

    Clip clip;
    clip.id = "c1";
    clip.start = 0;
    clip.end = seconds;
    clip.hook = "Why previews have to keep up";
    CropOverride fitted;
    fitted.start = 0;
    fitted.end = seconds;
    fitted.crop = {0.1, 0.05, 0.8, 0.9};
    fitted.fit = true;
    clip.crops = {fitted};
    Style style;
    style.hook.duration = seconds;
    const Transcript transcript = wordsEvery(0.35, seconds);

    auto scene = std::make_shared<const ClipScene>(clip, style, transcript, nullptr, 1920, 1080, 0.5);
    auto box = std::make_shared<PreviewSceneBox>(scene, true);
    const LivePreview::Item item = LivePreview::composition(source, box, std::nullopt);

    Screen screen;
    PreviewPlayer player(item, [&](const cv::Mat&, double at) { screen.shown(at); });
    screen.waitPast(0);

    // Play it all.
    const double cpuBefore = cpuSeconds();
    const auto started = Clock::now();
    player.play();
    while (player.isPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double wall = since(started);
    const double cpu = cpuSeconds() - cpuBefore;
    const PreviewPlayer::Stats stats = player.stats();
    const long frames = stats.shown + stats.dropped;
    std::printf("play %d s at 540x960: %ld frames shown, %ld dropped (%.2f %%), %.2f cores, %.1f s wall\n", seconds,
                stats.shown, stats.dropped, frames ? 100.0 * static_cast<double>(stats.dropped) / static_cast<double>(frames) : 0.0,
                cpu / wall, wall);

    // Exact seeks through the player, spread over the key-frame interval
    // (0.15 to 1.95 s past a key frame), three rounds for a steadier median;
    // then seeks to just past a key frame, where the frame shown is the key
    // frame itself.
    // Processor time a seek takes (all threads) alongside the wall time: on a
    // shared machine the wall time swings with the load, this much less.
    struct Seeks {
        std::vector<double> wall, cpu;
    };
    const auto playerSeeks = [&](const std::vector<double>& times) {
        Seeks taken;
        for (double t : times) {
            const long before = screen.now();
            const double cpuStart = cpuSeconds();
            const auto start = Clock::now();
            player.seek(t);
            if (!screen.waitPast(before)) fail("a seek showed nothing");
            taken.wall.push_back(since(start) * 1000);
            taken.cpu.push_back((cpuSeconds() - cpuStart) * 1000);
        }
        std::sort(taken.wall.begin(), taken.wall.end());
        std::sort(taken.cpu.begin(), taken.cpu.end());
        return taken;
    };
    std::vector<double> spread, onKeys;
    for (int round = 0; round < 3; ++round)
        for (double t = 1.95; t < seconds - 1; t += 2 * 3.7) spread.push_back(t);
    for (double t = 2.01; t < seconds - 1; t += 2 * 3) onKeys.push_back(t);
    const Seeks seeks = playerSeeks(spread);
    std::printf("exact seek (2 s key-frame interval): median %.1f ms, worst %.1f ms over %zu seeks; "
                "processor time %.1f ms (median)\n",
                seeks.wall[seeks.wall.size() / 2], seeks.wall.back(), seeks.wall.size(), seeks.cpu[seeks.cpu.size() / 2]);
    const Seeks keySeeks = playerSeeks(onKeys);
    std::printf("  to just past a key frame: median %.1f ms, worst %.1f ms over %zu seeks; processor time %.1f ms\n",
                keySeeks.wall[keySeeks.wall.size() / 2], keySeeks.wall.back(), keySeeks.wall.size(),
                keySeeks.cpu[keySeeks.cpu.size() / 2]);

    // Exact seeks while playing, from the seek until its frame is up: the
    // player is busy with the frames of the old place when the seek comes.
    {
        player.play();
        std::vector<double> taken;
        for (int round = 0; round < 2; ++round)
            for (double t = 1.95; t < seconds - 1; t += 2 * 3.7) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                const auto start = Clock::now();
                player.seek(t);
                if (!screen.waitFor(t)) fail("a seek while playing showed nothing");
                taken.push_back(since(start) * 1000);
            }
        player.pause();
        std::sort(taken.begin(), taken.end());
        std::printf("  while playing: median %.1f ms, worst %.1f ms over %zu seeks\n", taken[taken.size() / 2],
                    taken.back(), taken.size());
    }

    // The seek itself, old way and new way in the same conditions: a reader
    // opened per seek against one reader kept open and moved; then short
    // steps forward within a key-frame interval, which decode on.
    const auto readerSeeks = [&](auto&& seekTo) {
        std::vector<double> times;
        for (double t = 1.95; t < seconds - 1; t += 2 * 3.7) times.push_back(seekTo(t) * 1000);
        std::sort(times.begin(), times.end());
        return times;
    };
    const auto report = [](const char* what, const std::vector<double>& times) {
        std::printf("%s: median %.1f ms, worst %.1f ms over %zu seeks\n", what, times[times.size() / 2], times.back(),
                    times.size());
    };
    report("  a new reader per seek", readerSeeks([&](double t) {
               const auto start = Clock::now();
               PreviewReader fresh(item.timeline, t);
               if (!fresh.at(t, std::nullopt)) fail("no frame");
               return since(start);
           }));
    PreviewReader kept(item.timeline, 0);
    report("  one reader kept open (now)", readerSeeks([&](double t) {
               const auto start = Clock::now();
               kept.seek(t);
               if (!kept.at(t, std::nullopt)) fail("no frame");
               return since(start);
           }));
    // Where a seek through the player goes: reading the frame, then drawing
    // it (of which the overlay layers at a time not drawn before).
    {
        std::vector<double> reading, drawing, layering;
        for (double t = 1.95; t < seconds - 1; t += 2 * 3.7) {
            auto start = Clock::now();
            kept.seek(t);
            const auto frames = kept.at(t, std::nullopt);
            if (!frames) fail("no frame");
            reading.push_back(since(start) * 1000);
            auto fresh = std::make_shared<const ClipScene>(clip, style, transcript, nullptr, 1920, 1080, 0.5);
            start = Clock::now();
            (void)fresh->layers(t);
            layering.push_back(since(start) * 1000);
            PreviewSceneBox drawBox(fresh, true);
            ComposedFrame out;
            start = Clock::now();
            drawBox.compose(frames->source, t, nullptr, out);
            drawing.push_back(since(start) * 1000);
        }
        const auto middle = [](std::vector<double> times) {
            std::sort(times.begin(), times.end());
            return times[times.size() / 2];
        };
        std::printf("  a seek's parts: reading the frame %.1f ms, overlay layers (first time) %.1f ms, "
                    "composing %.1f ms (medians)\n",
                    middle(reading), middle(layering), middle(drawing));
    }
    report("  forward 0.5 s within the interval, kept open", readerSeeks([&](double t) {
               kept.seek(t - 1.5);
               if (!kept.at(t - 1.5, std::nullopt)) fail("no frame");
               const auto start = Clock::now();
               kept.seek(t - 1.0);
               if (!kept.at(t - 1.0, std::nullopt)) fail("no frame");
               return since(start);
           }));

    // A scene swap while paused.
    std::vector<double> swaps;
    for (int i = 0; i < 10; ++i) {
        Style changed = style;
        changed.captions.textColor = i % 2 ? "#FFD400" : "#FFFFFF";
        auto swapped = std::make_shared<const ClipScene>(clip, changed, transcript, nullptr, 1920, 1080, 0.5);
        const long before = screen.now();
        const auto start = Clock::now();
        box->setScene(swapped);
        player.refresh();
        if (!screen.waitPast(before)) fail("a swap showed nothing");
        swaps.push_back(since(start) * 1000);
    }
    std::sort(swaps.begin(), swaps.end());
    std::printf("scene swap while paused, shown again: median %.1f ms, worst %.1f ms\n", swaps[swaps.size() / 2],
                swaps.back());

    // One poster, as the poster cache draws it (scale 0.4, at most 432 x 768).
    std::vector<double> posters;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        auto small = std::make_shared<const ClipScene>(clip, style, transcript, nullptr, 1920, 1080, 0.4);
        auto posterBox = std::make_shared<PreviewSceneBox>(small, true);
        const auto posterItem = LivePreview::composition(source, posterBox, std::nullopt);
        const cv::Mat still = LivePreview::poster(posterItem, PosterMoment::posterFrameTime(*small) + i * 7.3, 432, 768);
        if (still.empty()) fail("no poster");
        posters.push_back(since(start) * 1000);
    }
    std::sort(posters.begin(), posters.end());
    std::printf("one poster (build, seek, compose): median %.1f ms, worst %.1f ms\n", posters[posters.size() / 2],
                posters.back());

    // Posters as the poster cache draws them one after another: the source
    // probed once and its reader kept open between posters.
    PosterReaders readers;
    std::vector<double> keptPosters;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        auto small = std::make_shared<const ClipScene>(clip, style, transcript, nullptr, 1920, 1080, 0.4);
        auto posterBox = std::make_shared<PreviewSceneBox>(small, true);
        const auto posterItem = LivePreview::composition(readers.probe(source), source, posterBox, std::nullopt);
        const cv::Mat still = readers.poster(posterItem, PosterMoment::posterFrameTime(*small) + i * 7.3, 432, 768);
        if (still.empty()) fail("no poster");
        if (i > 0) keptPosters.push_back(since(start) * 1000); // the first one opens the reader
    }
    std::sort(keptPosters.begin(), keptPosters.end());
    std::printf("one poster, source kept open between posters: median %.1f ms, worst %.1f ms\n",
                keptPosters[keptPosters.size() / 2], keptPosters.back());

    // Where a poster's time goes, step by step as LivePreview::poster takes them.
    std::vector<double> building, probing, opening, reading, composing;
    for (int i = 0; i < 5; ++i) {
        auto start = Clock::now();
        auto small = std::make_shared<const ClipScene>(clip, style, transcript, nullptr, 1920, 1080, 0.4);
        building.push_back(since(start) * 1000);
        start = Clock::now();
        auto posterBox = std::make_shared<PreviewSceneBox>(small, true);
        const auto posterItem = LivePreview::composition(source, posterBox, std::nullopt);
        probing.push_back(since(start) * 1000);
        const double t = PosterMoment::posterFrameTime(*small) + i * 7.3;
        start = Clock::now();
        PreviewReader reader(posterItem.timeline, t);
        opening.push_back(since(start) * 1000);
        start = Clock::now();
        const auto frames = reader.at(t, std::nullopt);
        if (!frames) fail("no frame");
        reading.push_back(since(start) * 1000);
        start = Clock::now();
        ComposedFrame out;
        posterBox->compose(frames->source, t, nullptr, out);
        if (out.bgra().empty()) fail("nothing composed");
        composing.push_back(since(start) * 1000);
    }
    const auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    std::printf("  scene %.1f ms, composition (probe) %.1f ms, reader open %.1f ms, seek to the frame %.1f ms, "
                "compose %.1f ms (medians)\n",
                median(building), median(probing), median(opening), median(reading), median(composing));
    return 0;
}
