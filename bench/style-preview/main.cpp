// How long a style change takes to show in the style form's preview on a
// 1080p source: the 150 ms pause plus drawing the still (scene at half scale,
// one frame through the live-preview composition). Three cases: a style change
// that leaves the still's moment in place (the kept picture is composed
// again), a change that moves the moment (read on from the open reader), and
// a cold draw with nothing kept (the reader opened and the frame decoded from
// its key frame). The source is a recorded face (opencv-doc's Megamind.avi)
// scaled to 1920 x 1080 with ffmpeg.
// Usage: bench_style-preview [runs]

#include "../common/FaceSource.h"
#include "Model/ClipPlan.h"
#include "Model/Preset.h"
#include "Model/Transcript.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "StyleForm/StillFrames.h"
#include "StyleForm/StyleStill.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vantrel;

namespace {

void makeEpisode(const fs::path& folder) {
    const ProjectFolder project(folder);
    ProjectInfo info;
    info.title = "Bench";
    info.source.file = "source.mp4";
    info.source.width = 1920;
    info.source.height = 1080;
    info.source.duration = 8;
    info.source.fps = 30;
    project.save(info);
    Transcript transcript;
    transcript.language = "en-US";
    transcript.engine = "bench";
    transcript.speakers = {{"S1", "Ana", 8}};
    const char* samples[] = {"so", "what", "we", "found", "was", "that", "people", "really", "care", "about"};
    for (int i = 0; i < 16; ++i) {
        Transcript::Word word;
        word.text = samples[i % 10];
        word.start = i * 0.5;
        word.end = i * 0.5 + 0.4;
        word.speaker = "S1";
        transcript.words.push_back(word);
    }
    transcript.duration = 8;
    project.save(transcript);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;
    const fs::path folder = fs::temp_directory_path() / ("vantrel-style-preview-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    if (!bench::makeFaceSource1080p(folder / "source.mp4")) {
        std::fprintf(stderr, "could not make the 1080p source with ffmpeg\n");
        return 1;
    }
    makeEpisode(folder);
    Clip clip;
    clip.id = "c01";
    clip.start = 1;
    clip.end = 7;
    clip.hook = "We turned off the tablet";

    const CaptionStyle::Template templates[] = {CaptionStyle::Template::bold, CaptionStyle::Template::clean,
                                                CaptionStyle::Template::minimal, CaptionStyle::Template::karaoke};
    int failed = 0;
    // Draws `runs` stills after one unmeasured warm-up; the median and slowest in ms.
    auto measure = [&](auto&& drawOne) {
        std::vector<double> times;
        for (int run = 0; run <= runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            const QImage still = drawOne(run);
            const double ms = timer.nsecsElapsed() / 1e6;
            if (still.isNull()) ++failed;
            if (run > 0) times.push_back(ms);
        }
        return std::pair(bench::median(times), *std::max_element(times.begin(), times.end()));
    };
    auto styled = [&](int run) {
        Style style = Preset::bold().style;
        style.captions.templateKind = templates[run % 4];
        return style;
    };

    StillFrames kept;
    const auto [styleOnly, styleOnlySlowest] =
        measure([&](int run) { return drawPreviewStill(folder, clip, styled(run), kept); });
    const auto [moved, movedSlowest] = measure([&](int run) {
        Clip shifted = clip;
        shifted.start = clip.start + 0.2 * (run % 8); // the still's moment moves with the clip's start
        return drawPreviewStill(folder, shifted, styled(run), kept);
    });
    const auto [cold, coldSlowest] = measure([&](int run) {
        StillFrames fresh;
        return drawPreviewStill(folder, clip, styled(run), fresh);
    });

    std::printf("style preview on a 1920x1080 source, %d runs each\n", runs);
    std::printf("  style change, same moment (median): %.1f ms, slowest %.1f ms\n", styleOnly, styleOnlySlowest);
    std::printf("  change that moves the moment (median): %.1f ms, slowest %.1f ms\n", moved, movedSlowest);
    std::printf("  cold draw, nothing kept (median): %.1f ms, slowest %.1f ms\n", cold, coldSlowest);
    std::printf("  style change to still with the 150 ms pause: %.1f ms (goal 200 ms)\n", 150 + styleOnly);
    std::printf("  moved moment to still with the 150 ms pause: %.1f ms\n", 150 + moved);
    std::printf("  failed draws: %d\n", failed);
    fs::remove_all(folder);
    return failed == 0 ? 0 : 1;
}
