// How the clip editor's preview follows an edit on a 1080p source, through
// the clip session and the live preview engine, without a window:
//  (a) a cut edit (a trim of the start) while playing: how long the
//      interface thread is held, by the edit's own call and by the longest
//      single turn of the event loop until the new picture shows (goal 16 ms;
//      the rebuild itself belongs off the interface thread), and the time to
//      the new picture;
//  (b) a caption colour change while paused, until the player has drawn the
//      changed frame: median and 95th percentile (goal 100 ms).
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
#include <cmath>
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

// The value below which `share` of the sorted values fall.
double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(std::ceil(share * double(values.size())) - 1));
    return values[at];
}

// Runs the event loop until `done`, or 5 s; the longest single turn of the loop in ms.
template <class Done>
double longestTurnUntil(Done done, bool* reached) {
    QElapsedTimer overall;
    overall.start();
    double longest = 0;
    *reached = false;
    while (overall.elapsed() < 5000) {
        QElapsedTimer turn;
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        longest = std::max(longest, turn.nsecsElapsed() / 1e6);
        if (done()) {
            *reached = true;
            break;
        }
    }
    return longest;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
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
    std::vector<double> editCalls, editTurns, editPictures, styleTimes;
    int failed = 0;
    for (int run = 0; run <= runs; ++run) {
        // (a) A trim while playing from 1 s: a new cut list, a new composition.
        preview.player()->seek(1.0);
        preview.player()->play();
        QElapsedTimer settle;
        settle.start();
        untilFrame(settle, player, 0);
        LivePlayer* before = preview.player();
        const auto newPicture = [&] {
            quint64 serial = 0;
            return preview.player() && preview.player() != before && !preview.player()->frame(&serial).isNull() &&
                   serial > 0;
        };
        QElapsedTimer timer;
        timer.start();
        session.trim(run % 2 == 0 ? 1.5 : 1.0, std::nullopt, false);
        const double call = timer.nsecsElapsed() / 1e6;
        bool reached = false;
        const double turn = longestTurnUntil(newPicture, &reached);
        const double picture = timer.nsecsElapsed() / 1e6;
        if (!reached) ++failed;
        else if (run > 0) {
            editCalls.push_back(call);
            editTurns.push_back(std::max(call, turn));
            editPictures.push_back(picture);
        }
        if (preview.player()) preview.player()->pause();

        // (b) A colour of the captions, paused at 2 s, once the seek's own frame is up.
        quint64 serial = 0;
        preview.player()->frame(&serial);
        preview.player()->seek(2.0);
        settle.restart();
        untilFrame(settle, player, serial);
        preview.player()->frame(&serial);
        timer.restart();
        session.setStyleField(StyleField::captionTextColor, std::string(colours[run % 4]));
        const double styled = untilFrame(timer, player, serial);
        if (styled < 0) ++failed;
        else if (run > 0) styleTimes.push_back(styled);
    }
    const auto slowest = [](const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); };
    std::printf("editor preview on a 1920x1080 source, %d runs\n", runs);
    if (!editCalls.empty()) {
        std::printf("  (a) cut edit while playing, interface thread held by the edit's call: median %.1f ms, slowest %.1f ms"
                    " (goal 16 ms)\n",
                    bench::median(editCalls), slowest(editCalls));
        std::printf("      longest interface-thread turn until the new picture: median %.1f ms, slowest %.1f ms"
                    " (goal 16 ms)\n",
                    bench::median(editTurns), slowest(editTurns));
        std::printf("      edit -> new picture: median %.1f ms, slowest %.1f ms\n", bench::median(editPictures),
                    slowest(editPictures));
    }
    if (!styleTimes.empty())
        std::printf("  (b) caption colour while paused -> changed frame: median %.1f ms, 95th percentile %.1f ms"
                    " (goal 100 ms)\n",
                    bench::median(styleTimes), percentile(styleTimes, 0.95));
    std::printf("  failed: %d\n", failed);
    fs::remove_all(folder);
    return failed == 0 ? 0 : 1;
}
