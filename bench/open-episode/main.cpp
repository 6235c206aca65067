// Interface-thread time to open an episode with a two-hour transcript (about
// 20,000 words) and 40 rendered clips, and what the document watcher costs per
// tick when nothing changed and when one document did.
// Usage: bench_open-episode [runs]

#include "App/AppModel.h"
#include "Model/ClipPlan.h"
#include "Model/Preset.h"
#include "Model/VantrelJSON.h"
#include "Pipeline/EpisodeController.h"
#include "Pipeline/TranscriptLoad.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "Render/RenderInputs.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vantrel;

namespace {

// CPU time of this thread, in milliseconds: what the interface thread spends.
double threadMs() {
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread's processor time, so waiting and work
    // on other threads are left out.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Takes its values by copy so sorting leaves the caller's vector as it was; with an even count it
// returns the upper middle value, and runs is at least 1, so it is never empty here.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void makeEpisode(const ProjectFolder& folder) {
    fs::create_directories(folder.rendersDir());
    const double hours = 2;
    Transcript transcript;
    transcript.language = "en-US";
    transcript.engine = "bench";
    transcript.speakers = {{"S1", "Ana", 2400}, {"S2", "Ben", 2400}, {"S3", "Cleo", 2400}};
    const int words = 20000;
    // 7200 s over 20,000 words gives a word every 0.36 s, each lasting 0.288 s.
    const double step = hours * 3600 / words;
    const char* samples[] = {"so", "what", "we", "found", "was", "that", "people", "really", "care", "about"};
    for (int i = 0; i < words; ++i) {
        Transcript::Word word;
        word.text = samples[i % 10];
        word.start = i * step;
        word.end = i * step + step * 0.8;
        // The speaker changes every 40 words, cycling S1, S2, S3.
        word.speaker = "S" + std::to_string(1 + (i / 40) % 3);
        word.confidence = 0.9;
        transcript.words.push_back(word);
    }
    transcript.duration = hours * 3600;
    folder.save(transcript);

    ProjectInfo info;
    info.id = newProjectID();
    info.title = "Two hours";
    info.source.file = "source.mp4";
    info.source.duration = transcript.duration;
    info.plan.targetCount = 15;
    info.steps["transcribe"] = StepState{StepState::Phase::done, 1, {}, {}};
    info.steps["plan"] = StepState{StepState::Phase::done, 1, {}, {}};
    folder.save(info);
    folder.save(Preset::bold().style);

    ClipPlan plan;
    plan.preset = "bold";
    // Clips start at 60 + 170·i and last 45 s; the last one (i = 39) runs from 6690 to 6735 s,
    // inside the 7200 s transcript.
    for (int i = 0; i < 40; ++i) {
        Clip clip;
        clip.id = plan.nextClipID();
        clip.start = 60 + i * 170.0;
        clip.end = clip.start + 45;
        clip.hook = "Clip number " + std::to_string(i + 1);
        // Multiplying by 37 modulo 100 spreads the hook scores over 0 to 99 rather than in clip
        // order.
        clip.hookScore = (i * 37) % 100;
        clip.status = ClipStatus::rendered;
        plan.clips.push_back(clip);
    }
    folder.save(plan);

    RenderManifest manifest;
    for (const Clip& clip : plan.clips) {
        RenderResult result;
        result.clipId = clip.id;
        result.file = clip.id + ".mp4";
        // The fingerprint is taken after the transcript, style and plan are saved, so it reflects
        // the documents as they stand on disk.
        result.fingerprint = RenderInputs::load(folder, clip.id).fingerprint();
        manifest.clips[clip.id] = result;
        // Each render file is written with one byte so that it exists on disk.
        VantrelJSON::writeBytes(folder.renderFile(clip.id), "x");
    }
    VantrelJSON::write(manifest, folder.renderManifestFile());
}

} // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps any QT_QPA_PLATFORM already set; otherwise the offscreen platform
    // lets the benchmark run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    const fs::path work = fs::temp_directory_path() / "vantrel-bench-open-episode";
    // Clears whatever an earlier run left in the work folder before the episode is built again.
    fs::remove_all(work);
    const ProjectFolder folder(work / "episodes" / "Two hours");
    makeEpisode(folder);
    auto settings = std::make_shared<QSettings>(QString::fromStdString((work / "settings.ini").string()),
                                                QSettings::IniFormat);
    AppModel model(settings, {QString::fromStdString((work / "episodes").string()),
                              QString::fromStdString((work / "support").string())});
    const QString path = QString::fromStdString(folder.url().string());

    std::vector<double> open;
    std::vector<double> openWall;
    std::vector<double> moved;
    std::vector<double> idleTick;
    std::vector<double> clipsTick;
    std::vector<double> edit;
    for (int run = 0; run < runs; ++run) {
        // Until the transcript read in the background has arrived and been
        // applied: only this thread's share counts against the budget.
        QElapsedTimer wall;
        wall.start();
        double start = threadMs();
        // A new controller each run times a full open; the previous one is destroyed at the end of
        // the last iteration.
        auto controller = std::make_unique<EpisodeController>(path, &model);
        while (controller->isReadingTranscript()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // `open` holds this thread's processor time only, while `openWall` also includes the time
        // spent waiting for the background read.
        open.push_back(threadMs() - start);
        openWall.push_back(wall.nsecsElapsed() / 1e6);

        // What the background read does, timed here as if it ran on this thread.
        start = threadMs();
        // Repeats the background read on this thread only to time it; its result is checked but
        // not handed to the controller.
        const TranscriptLoad load =
            loadTranscript(folder.transcriptFile(), controller->plan(), controller->manifest(), controller->style());
        moved.push_back(threadMs() - start);
        if (load.fingerprints.size() != 40) {
            std::fprintf(stderr, "the background read fingerprinted %zu clips\n", load.fingerprints.size());
            return 1;
        }
        if (controller->transcript()->words.size() != 20000 || !controller->isRendered("c40")) {
            std::fprintf(stderr, "the episode did not open whole\n");
            return 1;
        }

        start = threadMs();
        // Averaged over 100 calls in which no document has changed.
        for (int i = 0; i < 100; ++i) controller->reloadChanged();
        idleTick.push_back((threadMs() - start) / 100);

        ClipPlan plan = folder.loadClips();
        // run % 40 edits a different clip each run; the change is written through the folder,
        // outside the controller, so the single reloadChanged that follows has to pick it up.
        plan.clips[run % 40].hook = "Changed by the agent " + std::to_string(run);
        folder.save(plan);
        start = threadMs();
        controller->reloadChanged();
        clipsTick.push_back(threadMs() - start);

        // (run + 1) % 40 picks a clip other than the one just changed on disk; a copy is edited
        // and saved through the controller.
        Clip clip = controller->plan().clips[(run + 1) % 40];
        clip.hook = "Edited " + std::to_string(run);
        start = threadMs();
        controller->save(clip);
        edit.push_back(threadMs() - start);
    }

    std::printf("Episode: 20000 words (2 h), 40 rendered clips; median of %d runs, interface-thread CPU time\n", runs);
    std::printf("  open, interface thread               %8.2f ms   (budget 100 ms)\n", median(open));
    std::printf("  open, until everything is shown      %8.2f ms   (wall clock)\n", median(openWall));
    std::printf("  moved off the interface thread       %8.2f ms   (decode transcript, fingerprint 40 renders)\n",
                median(moved));
    std::printf("  watcher tick, nothing changed        %8.3f ms\n", median(idleTick));
    std::printf("  watcher tick, clips.json changed     %8.2f ms\n", median(clipsTick));
    std::printf("  one clip edit (locked write, reload) %8.2f ms\n", median(edit));
    fs::remove_all(work);
    return 0;
}
