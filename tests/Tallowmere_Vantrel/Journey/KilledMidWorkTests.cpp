// A kill is a normal event on a desktop (a logout, the out-of-memory killer,
// a power cut). Here the application's model runs in a child process of the
// test, which is killed in the middle of its work; the main window then starts
// afresh on the same folders, and what the kill cut off is said or picked up,
// with nothing earlier lost.

#include "../EpisodeFixtures.h"
#include "JourneyWindow.h"
#include "ProcessProbe.h"
#include "../OneClipEpisode.h"
#include "../ShownItems.h"

#include "../AgentEpisodeFixtures.h"
#include "Episode/ExportRun.h"
#include "Pipeline/EpisodeController.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

using namespace vantrel;
using namespace vantrel::test;
namespace fs = std::filesystem;

namespace {

const char* const childWork = "VANTREL_KILLED_CHILD_WORK";

fs::path episodesOfHome() { return fs::path(qgetenv("HOME").toStdString()) / "Videos" / "Vantrel"; }

// Runs this test program as the application doing `work` in the current home
// (the child test below), waits until the engine it started holds (`held`
// exists), then kills it. The engine it ran ends with it.
void runAndKill(const std::string& work, const fs::path& held) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(childWork, QString::fromStdString(work));
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KilledMidWork.ChildDoesItsWork"});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(held) || child.state() == QProcess::NotRunning; }, 60000));
    ASSERT_TRUE(fs::exists(held)) << "the child ended before its work held";
    const pid_t engine = readPid(held);
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    if (engine > 0) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !processAlive(engine); }, 10000))
            << "the engine outlived the application";
    }
}

// Writes a copy of project.json with the transcription running, which the
// stand-in engine puts in place as the real one marks its step.
void prepareTranscriptionScenario(const fs::path& folder) {
    writeJson(folder / ".project-running.json", projectRecord("Talk", {{"transcribe", "running"}}));
    writeFile(folder / ".engine-transcribe.sh",
              "echo run >> \"$2/.transcribe-runs\"\n"
              "cp \"$2/.project-running.json\" \"$2/project.json\"\n"
              "echo $$ > \"$2/.engine-held\"\n"
              "echo 'progress 0.3 Transcribing' >&2\n"
              "exec sleep 120\n");
}

} // namespace

// The child's side: the application's model over the home it was given,
// doing one piece of work until it is killed.
TEST(KilledMidWork, ChildDoesItsWork) {
    const QString work = qEnvironmentVariable(childWork);
    if (work.isEmpty()) GTEST_SKIP() << "runs only as the killed child of the tests below";
    const fs::path home = qgetenv("HOME").toStdString();
    auto settings = std::make_shared<QSettings>(qpath(home / ".config/Tallowmere/Vantrel.ini"), QSettings::IniFormat);
    AppModel model(settings, AppModel::systemPlaces());
    model.setEpisodesRoot(qpath(episodesOfHome()));
    EpisodeController* talk = model.controller(qpath(episodesOfHome() / "Talk"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !talk->isReadingTranscript(); }, 20000));
    if (work == "export")
        ExportRun::of(talk)->start(qpath(home / "Desktop"), Exporter::Options{}, true);
    else if (work == "transcribe")
        talk->startPipeline();
    else if (work == "plan")
        talk->planClips();
    QTest::qWait(120000);
    ADD_FAILURE() << "the child was never killed";
}

TEST(KilledMidWork, AnExportCutOffInItsRendersIsSaidOnTheEpisodeAndItsPartialRendersGo) {
    fs::path talk, desktop;
    std::string transcriptBefore, clipsBefore;
    JourneyWindow journey({.prepare = [&](FreshHome& home) {
        talk = home.episodes() / "Talk";
        desktop = home.home / "Desktop";
        OneClipEpisode episode;
        episode.source = frameIndexVideo;
        episode.transcript = transcriptSpreadOver(12, 4.0);
        episode.clipStart = 0.5;
        episode.clipEnd = 3.5;
        episode.analysed = true;
        writeOneClipEpisode(talk, episode);
        // The render marks its clip, writes its work file, then holds.
        ClipPlan marked = VantrelJSON::read<ClipPlan>(talk / "clips.json");
        marked.clips[0].status = ClipStatus::rendering;
        VantrelJSON::write(marked, talk / ".clips-rendering.json");
        writeFile(talk / ".engine-render.sh", "cp \"$2/.clips-rendering.json\" \"$2/clips.json\"\n"
                                              "mkdir -p \"$2/renders\"\n"
                                              "printf '%048d' 0 > \"$2/renders/.c01.partial.mp4\"\n"
                                              "echo $$ > \"$2/.engine-held\"\n"
                                              "exec sleep 120\n");
        transcriptBefore = readFile(talk / "transcript.json");
        clipsBefore = VantrelJSON::encode(VantrelJSON::read<ClipPlan>(talk / "clips.json"));
        runAndKill("export", talk / ".engine-held");
        ASSERT_TRUE(fs::exists(talk / "renders/.c01.partial.mp4"));
        fs::remove(talk / ".engine-render.sh");
    }, .wire = {}});
    ASSERT_NE(journey.window, nullptr);
    ASSERT_FALSE(HasFatalFailure());

    // At start: the cut-off render's work file is gone, and nothing earlier is.
    EXPECT_FALSE(fs::exists(talk / "renders/.c01.partial.mp4"));
    EXPECT_TRUE(fs::is_empty(desktop));
    EXPECT_EQ(readFile(talk / "transcript.json"), transcriptBefore);
    EXPECT_TRUE(fs::exists(talk / "source.mp4"));
    // The clip the render had marked is planned again, and otherwise as it was.
    ClipPlan after = VantrelJSON::read<ClipPlan>(talk / "clips.json");
    ASSERT_EQ(after.clips.size(), 1u);
    EXPECT_EQ(after.clips[0].status, ClipStatus::planned);
    EXPECT_EQ(VantrelJSON::encode(after), clipsBefore);
    QQuickItem* chip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (chip = journey.shown("statusChip")) != nullptr; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return chip->property("text").toString() == "Ready"; }, 5000))
        << chip->property("text").toString().toStdString();

    // The episode says the export didn't finish, and where it was going.
    QQuickItem* card = journey.waitShown("episodeCell");
    ASSERT_NE(card, nullptr);
    journey.click(card);
    QQuickItem* notice = journey.waitShown("interruptedExport");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->property("title").toString(), "The export didn't finish");
    EXPECT_EQ(notice->property("text").toString(),
              "Tallowmere Vantrel stopped before the export to ~/Desktop was finished.");
    EXPECT_TRUE(journey.inside(notice));

    // Run again: the same export starts (here its render fails at once, the
    // stand-in engine making nothing), and the notice is gone for good.
    QQuickItem* again = journey.waitShown("exportAgain");
    ASSERT_NE(again, nullptr);
    journey.click(again);
    EXPECT_TRUE(QTest::qWaitFor([&] { return journey.shown("interruptedExport") == nullptr; }, 5000));
    QQuickItem* line = journey.waitShown("exportLine");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->property("text").toString().contains("render"); }, 20000))
        << line->property("text").toString().toStdString();
    EXPECT_FALSE(fs::exists(talk / ".export-running.json"));
    hands::settle(300);
    EXPECT_EQ(journey.shown("interruptedExport"), nullptr);
}

TEST(KilledMidWork, ATranscriptionCutOffStartsAgainAtLaunchSoItsCardTellsTheTruth) {
    fs::path talk;
    JourneyWindow journey({.prepare = [&](FreshHome& home) {
        talk = home.episodes() / "Talk";
        OneClipEpisode episode;
        episode.source = frameIndexVideo;
        episode.steps = {{"transcribe", "pending"}};
        episode.analysed = true;
        writeOneClipEpisode(talk, episode);
        fs::remove(talk / "clips.json");
        prepareTranscriptionScenario(talk);
        runAndKill("transcribe", talk / ".engine-held");
        fs::remove(talk / ".engine-held");
    }, .wire = {}});
    ASSERT_NE(journey.window, nullptr);
    ASSERT_FALSE(HasFatalFailure());

    // Without opening the episode, its transcription runs again at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(talk / ".engine-held"); }, 20000));
    EXPECT_EQ(readFile(talk / ".transcribe-runs"), "run\nrun\n");
    const pid_t engine = readPid(talk / ".engine-held");
    EXPECT_TRUE(processAlive(engine));
    EpisodeController* controller = journey.model->controllers().value(qpath(talk));
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->isTranscriptionRunning());

    // The card says "Transcribing" and a process does it; the source is kept.
    QQuickItem* chip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (chip = journey.shown("statusChip")) != nullptr; }, 10000));
    EXPECT_EQ(chip->property("text").toString(), "Transcribing");
    EXPECT_TRUE(fs::exists(talk / "source.mp4"));
}

// A run of the agent outlives the application. One that then ends while the
// application is open again, before anyone opens its episode, is judged by
// what it wrote: its plan is taken, and nothing says it stopped while closed.
TEST(KilledMidWork, AnAgentRunThatEndsAfterARelaunchIsJudgedByWhatItWrote) {
    fs::path talk, release;
    JourneyWindow journey({.prepare = [&](FreshHome& home) {
        talk = home.episodes() / "Talk";
        release = home.temp / "release";
        auto record = projectRecord("Talk", {{"transcribe", "done"}});
        record["plan"]["min_length"] = 5;
        record["plan"]["max_length"] = 20;
        writeJson(talk / "project.json", record);
        VantrelJSON::write(timedTranscript(40), talk / "transcript.json");
        writeFile(talk / "analysis.json", "{}");
        writeFile(talk / "copy.json", R"({"version": 1, "episode": {"titles": ["A title"]}, "clips": []})");
        ClipPlan plan;
        plan.preset = "bold";
        for (const auto& [id, start, end] : {std::tuple{"c01", 1.0, 9.0}, std::tuple{"c02", 10.0, 16.0}}) {
            Clip clip;
            clip.id = id;
            clip.start = start;
            clip.end = end;
            clip.hook = std::string("Hook of ") + id;
            plan.clips.push_back(clip);
        }
        // The run writes its plan, says it started, and holds; it never
        // prints its closing event.
        writeFile(home.runs / "1-clips.json", VantrelJSON::encode(plan));
        writeFile(home.runs / "1-script.jsonl", initEvent("S1") + "\n");
        writeFile(home.runs / "1-wait-for", release.string());
        runAndKill("plan", talk / ".agent/current.json");
    }, .wire = {}});
    ASSERT_NE(journey.window, nullptr);
    ASSERT_FALSE(HasFatalFailure());

    // Launched again, the run still goes; then it ends with no episode open.
    EXPECT_TRUE(fs::exists(talk / ".agent/current.json"));
    writeFile(release, "");
    auto planStep = [&] { return VantrelJSON::read<ProjectInfo>(talk / "project.json").state(Step::plan); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return planStep() && planStep()->phase == StepState::Phase::done; }, 20000))
        << (planStep() && planStep()->message ? *planStep()->message : std::string("no message"));
    EXPECT_FALSE(fs::exists(talk / ".agent/current.json"));
    EXPECT_EQ(VantrelJSON::read<ClipPlan>(talk / "clips.json").clips.size(), 2u);

    // Opened afterwards, the episode shows its clips and no problem.
    journey.model->reloadEpisodes();
    QQuickItem* chip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (chip = journey.shown("statusChip")) != nullptr &&
                                             chip->property("text").toString() == "Ready"; }, 10000))
        << (chip ? chip->property("text").toString().toStdString() : "no chip");
    journey.click(journey.waitShown("episodeCell"));
    ASSERT_NE(journey.waitShown("episodeHeader"), nullptr);
    EpisodeController* controller = journey.model->controllers().value(qpath(talk));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->problemText(), "");
    EXPECT_EQ(controller->clipCount(), 2);
    EXPECT_EQ(journey.shown("problemBanner"), nullptr);
}
