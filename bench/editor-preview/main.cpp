// How fast the clip editor's preview follows an edit on a 1080p source,
// through the clip session and the live preview engine, without a window:
//  (a) a caption style change while paused, until the player has drawn the
//      changed frame (goal 100 ms);
//  (b) a trim that changes the cut list, until the new player has drawn its
//      first frame (goal 300 ms).
// The source is a recorded face (opencv-doc's Megamind.avi) scaled to
// 1920 x 1080 with ffmpeg. Usage: bench_editor-preview [runs]

#include "../common/FaceSource.h"
#include "Editor/ClipSession.h"
#include "Editor/SessionPreview.h"
#include "Editor/SessionWorkers.h"
#include "Model/Preset.h"
#include "Project/ProjectFolder.h"
#include "Playback/LivePlayer.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vantrel;

namespace {

// The episode's documents held in memory; a save lands at once.
class BenchDocuments final : public EpisodeDocuments {
public:
    ClipPlan clips;
    Style look = Preset::bold().style;
    Transcript words;
    ProjectInfo project;
    fs::path place;
    ClipSession* session = nullptr;

    const ClipPlan& plan() const override { return clips; }
    const Style& style() const override { return look; }
    const Transcript* transcript() const override { return &words; }
    const ProjectInfo* info() const override { return &project; }
    fs::path folder() const override { return place; }
    std::optional<EditorTool> takeRequestedTool() override { return std::nullopt; }
    std::optional<std::string> saveClip(const Clip& clip) override {
        for (Clip& stored : clips.clips)
            if (stored.id == clip.id) stored = clip;
        if (session) session->documentsReloaded();
        return std::nullopt;
    }
    std::optional<std::string> saveStyle(const Style& style) override {
        look = style;
        return std::nullopt;
    }
    std::optional<std::string> markRendersStale() override { return std::nullopt; }
};

void fillDocuments(BenchDocuments& documents, const fs::path& folder) {
    documents.place = folder;
    documents.project.title = "Bench";
    documents.project.source.file = "source.mp4";
    documents.project.source.width = 1920;
    documents.project.source.height = 1080;
    documents.project.source.duration = 8;
    documents.project.source.fps = 30;
    ProjectFolder(folder).save(documents.project);
    documents.words.language = "en-US";
    documents.words.speakers = {{"S1", "Ana", 8}};
    const char* samples[] = {"so", "what", "we", "found", "was", "that", "people", "really", "care", "about"};
    for (int i = 0; i < 16; ++i) {
        Transcript::Word word;
        word.text = samples[i % 10];
        word.start = i * 0.5;
        word.end = i * 0.5 + 0.4;
        word.speaker = "S1";
        documents.words.words.push_back(word);
    }
    documents.words.duration = 8;
    Clip clip;
    clip.id = "c01";
    clip.start = 1;
    clip.end = 7;
    clip.hook = "We turned off the tablet";
    documents.clips.clips = {clip};
}

// Milliseconds until `player()` shows a frame newer than `after`, or -1 after 5 s.
template <class Player>
double untilFrame(const QElapsedTimer& timer, Player player, quint64 after) {
    while (timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        quint64 serial = 0;
        if (LivePlayer* shown = player(); shown && !shown->frame(&serial).isNull() && serial > after)
            return timer.nsecsElapsed() / 1e6;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;
    const fs::path folder = fs::temp_directory_path() / ("vantrel-editor-preview-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    if (!bench::makeFaceSource1080p(folder / "source.mp4")) {
        std::fprintf(stderr, "could not make the 1080p source with ffmpeg\n");
        return 1;
    }
    BenchDocuments documents;
    fillDocuments(documents, folder);
    SessionPreview preview(documents, {}, false);
    TimerTicks ticks;
    ClipSession session(SessionPorts{&documents, &preview, &ticks, nullptr, nullptr, false, {}}, "c01");
    documents.session = &session;
    session.setScope(EditScope::clip);
    const auto player = [&] { return preview.player(); };
    {
        QElapsedTimer opening;
        opening.start();
        if (untilFrame(opening, player, 0) < 0) {
            std::fprintf(stderr, "the preview showed no frame: %s\n", preview.error().toUtf8().constData());
            return 1;
        }
    }

    const char* colours[] = {"#FFD400", "#FFFFFF", "#22D3EE", "#F472B6"};
    std::vector<double> styleTimes, trimTimes;
    int failed = 0;
    for (int run = 0; run <= runs; ++run) {
        // (a) A colour of the captions, paused at 2 s.
        preview.player()->seek(2.0);
        quint64 serial = 0;
        QElapsedTimer settle;
        settle.start();
        untilFrame(settle, player, 0);
        preview.player()->frame(&serial);
        QElapsedTimer timer;
        timer.start();
        session.setStyleField(StyleField::captionTextColor, std::string(colours[run % 4]));
        const double styled = untilFrame(timer, player, serial);
        if (styled < 0) ++failed;
        else if (run > 0) styleTimes.push_back(styled);

        // (b) A trim of the start: a new cut list, a new player.
        LivePlayer* before = preview.player();
        timer.restart();
        session.trim(run % 2 == 0 ? 1.5 : 1.0, std::nullopt, false);
        const double trimmed = untilFrame(
            timer, [&]() -> LivePlayer* { return preview.player() != before ? preview.player() : nullptr; }, 0);
        if (trimmed < 0) ++failed;
        else if (run > 0) trimTimes.push_back(trimmed);
    }
    std::printf("editor preview on a 1920x1080 source, %d runs (median, slowest)\n", runs);
    if (!styleTimes.empty())
        std::printf("  (a) caption colour while paused -> changed frame: %.1f ms, %.1f ms (goal 100 ms)\n",
                    bench::median(styleTimes), *std::max_element(styleTimes.begin(), styleTimes.end()));
    if (!trimTimes.empty())
        std::printf("  (b) trim changing the cut list -> new first frame: %.1f ms, %.1f ms (goal 300 ms)\n",
                    bench::median(trimTimes), *std::max_element(trimTimes.begin(), trimTimes.end()));
    std::printf("  failed: %d\n", failed);
    fs::remove_all(folder);
    return failed == 0 ? 0 : 1;
}
