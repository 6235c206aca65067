// One open episode against real folders and the stand-in engine: reading and
// watching its documents, locked edits, renders, and its engine work.

#include "Pipeline/EpisodeController.h"
#include "PipelineFixtures.h"
#include "Project/FileLock.h"
#include "Render/RenderInputs.h"

#include <QProcess>
#include <QSignalSpy>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::qpath;
namespace fs = std::filesystem;

using Steps = std::map<std::string, std::string>;

// Members are initialised in declaration order, so the place exists before the model is made from
// it and before path is built under its root.
struct Episode {
    test::ModelPlace place;
    std::unique_ptr<AppModel> model = place.makeModel();
    fs::path path = place.root() / "Talk";

    // A "none" key skips writing project.json and leaves only an empty folder; by default the
    // record marks transcription as done.
    explicit Episode(const Steps& steps = {{"transcribe", "done"}}) {
        if (!steps.count("none")) test::writeEpisode(place.root(), "Talk", "Talk", steps);
        fs::create_directories(path);
    }
    // Open once the transcript read in the background has arrived.
    EpisodeController& open() {
        EpisodeController& opened = openWithoutWaiting();
        // The wait gives up after waitFor's timeout and records a failure, but the controller is
        // returned either way.
        EXPECT_TRUE(test::waitFor([&] { return !opened.isReadingTranscript(); }));
        return opened;
    }
    // Returns the model's controller for the folder at once, so the transcript may still be on its
    // way.
    EpisodeController& openWithoutWaiting() { return *model->controller(qpath(path)); }
    // Each clip spans 1 to 4 seconds with the hook "hook of <id>", and all clips get the same
    // status.
    void writeClips(const std::vector<std::string>& ids, ClipStatus status = ClipStatus::planned) {
        ClipPlan plan;
        plan.preset = "bold";
        for (const auto& id : ids) {
            Clip clip;
            clip.id = id;
            clip.start = 1;
            clip.end = 4;
            clip.hook = "hook of " + id;
            clip.status = status;
            plan.clips.push_back(clip);
        }
        VantrelJSON::write(plan, path / "clips.json");
    }
    void writeTranscript() { VantrelJSON::write(test::timedTranscript(40), path / "transcript.json"); }
    // renders/<id>.mp4 with a manifest entry made from the clip's inputs as stored.
    void writeCurrentRender(const std::string& id) {
        const ProjectFolder folder(path);
        RenderManifest manifest;
        manifest.clips[id].clipId = id;
        // The fingerprint comes from the clip's inputs as they are stored now, so any later edit
        // to those inputs makes the render stale.
        manifest.clips[id].fingerprint = RenderInputs::load(folder, id).fingerprint();
        VantrelJSON::write(manifest, folder.renderManifestFile());
        // Only the file's presence matters here; its bytes are not a real video.
        test::writeFile(folder.renderFile(id), "video");
    }
    ClipPlan storedClips() const { return VantrelJSON::read<ClipPlan>(path / "clips.json"); }
    ProjectInfo storedInfo() const { return VantrelJSON::read<ProjectInfo>(path / "project.json"); }
    // A project record as the engine would leave it, kept aside for a scenario to copy in.
    void keepRecord(const std::string& name, const std::map<std::string, std::string>& steps,
                    const std::optional<std::string>& message = std::nullopt) {
        auto record = test::projectRecord("Talk", steps);
        // When a message is given, it is set on every step in the record, not only on the one that
        // failed.
        if (message)
            for (auto& [step, state] : record["steps"].items()) state["message"] = *message;
        test::writeJson(path / name, record);
    }
};

TEST(EpisodeController, AFolderWithoutDocumentsStartsFromTheEmptyValues) {
    Episode episode(Steps{{"none", ""}});
    // The set-up marker is written before the controller opens, because the controller reads it
    // once, at that point.
    test::writeFile(episode.path / ".awaiting-setup", "");
    EpisodeController& open = episode.open();
    EXPECT_FALSE(open.hasInfo());
    EXPECT_EQ(open.title(), "Talk");
    EXPECT_EQ(open.status(), EpisodeStatus::Idle);
    // QML reads the status as the enum itself, not as a word.
    EXPECT_EQ(open.property("status").value<EpisodeStatus>(), EpisodeStatus::Idle);
    // With no record and no transcript, the controller reports the episode as transcribing.
    EXPECT_TRUE(open.isTranscribing());
    EXPECT_EQ(open.plan().preset, "bold");
    EXPECT_TRUE(open.plan().clips.empty());
    // An empty plan takes the "bold" preset, and its style is that preset's default style.
    EXPECT_EQ(open.style(), Preset::bold().style);
    EXPECT_EQ(open.manifest(), RenderManifest{});
    EXPECT_EQ(open.schedule(), ScheduleFile{});
    EXPECT_TRUE(open.awaitingSetup());
    // Read once: the marker going away changes nothing until set-up completes.
    fs::remove(episode.path / ".awaiting-setup");
    open.reload();
    EXPECT_TRUE(open.awaitingSetup());
}

TEST(EpisodeController, ABrokenDocumentKeepsTheLastGoodOneAndSaysWhere) {
    Episode episode;
    episode.writeClips({"c01", "c02"});
    EpisodeController& open = episode.open();
    ASSERT_EQ(open.clipCount(), 2);
    EXPECT_FALSE(open.documentProblem());

    // The agent is half-way through writing clips.json.
    const std::string broken = R"({"version": 1, "preset": "bold", "clips": [{"id": "c01", "start": "soon"}]})";
    // A string where a number belongs makes decoding fail at $.clips[0], which the problem text
    // must name.
    test::writeFile(episode.path / "clips.json", broken);
    // The spy is attached after opening, so it counts only the signals sent by the reload below.
    QSignalSpy changed(&open, &EpisodeController::changed);
    open.reload();
    // The clip count stays 2: the last plan that decoded is kept rather than cleared.
    EXPECT_EQ(open.clipCount(), 2);
    ASSERT_TRUE(open.documentProblem());
    EXPECT_TRUE(open.documentProblem()->contains("clips.json")) << open.documentProblem()->toStdString();
    EXPECT_TRUE(open.documentProblem()->contains("$.clips[0]")) << open.documentProblem()->toStdString();
    EXPECT_EQ(changed.count(), 1);

    // Nothing is written over the broken file, by an edit or by the clip order.
    Clip edited = open.plan().clips.front();
    edited.hook = "edited";
    // The save is refused while the stored file is broken, and the check below confirms that the
    // broken bytes were left untouched.
    EXPECT_FALSE(open.save(edited));
    EXPECT_EQ(test::readFile(episode.path / "clips.json"), broken);

    // Writing a valid file again and reloading clears the problem.
    episode.writeClips({"c01"});
    open.reload();
    EXPECT_EQ(open.clipCount(), 1);
    EXPECT_FALSE(open.documentProblem());
}

TEST(EpisodeController, AnUnchangedFolderIsNeitherReadNorTold) {
    Episode episode;
    episode.writeClips({"c01"});
    episode.writeTranscript();
    EpisodeController& open = episode.open();
    QSignalSpy changed(&open, &EpisodeController::changed);
    // Nothing on disk changed since opening, so the reload reports no change and sends no signal.
    open.reload();
    EXPECT_FALSE(open.reloadChanged());
    EXPECT_EQ(changed.count(), 0);

    // A loaded transcript is read again only when its file changed.
    VantrelJSON::write(test::timedTranscript(12), episode.path / "transcript.json");
    // reloadChanged both reloads and says whether anything changed, here the 12-word transcript.
    EXPECT_TRUE(open.reloadChanged());
    EXPECT_EQ(open.transcript()->words.size(), 12u);
    EXPECT_EQ(changed.count(), 1);
}

TEST(EpisodeController, TheTranscriptArrivesFromTheBackgroundWithoutAFalseTranscription) {
    Episode episode;
    episode.writeClips({"c01"}, ClipStatus::rendered);
    episode.writeTranscript();
    episode.writeCurrentRender("c01");
    // If transcription ran, the scenario would leave a "transcribed" marker; the check further
    // down proves it never ran because a transcript already existed.
    test::writeScenario(episode.path, "transcribe", R"(touch "$2/transcribed")");
    // The analysis is held for half a second so the test can observe it running.
    test::writeScenario(episode.path, "analyse", "sleep 0.5");

    EpisodeController& open = episode.openWithoutWaiting();
    // The small documents are there at once; the transcript is on its way.
    EXPECT_EQ(open.clipCount(), 1);
    EXPECT_TRUE(open.isReadingTranscript());
    EXPECT_FALSE(open.transcript());
    EXPECT_FALSE(open.isTranscribing());
    // Whether to transcribe waits for the transcript on disk.
    open.startPipeline();

    // The pipeline has reached analysis only after the background transcript arrived, so the
    // transcript is there to check.
    ASSERT_TRUE(test::waitFor([&] { return open.isAnalysing(); }));
    EXPECT_EQ(open.transcript()->words.size(), 40u);
    EXPECT_TRUE(open.isRendered("c01"));
    EXPECT_FALSE(fs::exists(episode.path / "transcribed"));
    ASSERT_TRUE(test::waitFor([&] { return !open.isAnalysing(); }));
}

TEST(EpisodeController, AnOlderBackgroundReadNeverReplacesANewerTranscript) {
    Episode episode;
    episode.writeTranscript();
    EpisodeController& open = episode.openWithoutWaiting();
    // The read started on opening is still in flight while the newer 12-word file is written.
    ASSERT_TRUE(open.isReadingTranscript());

    VantrelJSON::write(test::timedTranscript(12), episode.path / "transcript.json");
    // The reload reads the new transcript itself and ends the reading state, so the older
    // background result must be discarded.
    open.reload();
    EXPECT_FALSE(open.isReadingTranscript());
    EXPECT_EQ(open.transcript()->words.size(), 12u);

    // The read started on opening finishes now and is dropped.
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(100);
    EXPECT_EQ(open.transcript()->words.size(), 12u);

    // A transcript that no longer decodes, seen by the watcher, keeps the last good one.
    test::writeFile(episode.path / "transcript.json", "{\"words\": 3}");
    // No reload is called here: the watcher alone must notice the undecodable file within 5
    // seconds.
    ASSERT_TRUE(test::waitFor([&] { return open.documentProblem().has_value(); }, 5000));
    EXPECT_TRUE(open.documentProblem()->startsWith("transcript.json couldn't be read")) << open.documentProblem()->toStdString();
    EXPECT_EQ(open.transcript()->words.size(), 12u);
}

TEST(EpisodeController, TheWatcherFollowsWritesOfOtherProgramsUntilCancelled) {
    Episode episode;
    EpisodeController& open = episode.open();
    QSignalSpy changed(&open, &EpisodeController::changed);

    // These writes come from the test, not from the controller, so only the watcher can pick them
    // up.
    episode.writeClips({"c01", "c02", "c03"});
    CopyFile copy;
    copy.episode.titles = {"A better title"};
    VantrelJSON::write(copy, episode.path / "copy.json");
    ASSERT_TRUE(test::waitFor([&] { return open.clipCount() == 3 && open.copy().has_value(); }, 5000));

    episode.writeTranscript();
    ASSERT_TRUE(test::waitFor([&] { return open.transcript().has_value(); }, 5000));
    // Deleting the file clears the loaded transcript instead of keeping it.
    fs::remove(episode.path / "transcript.json");
    ASSERT_TRUE(test::waitFor([&] { return !open.transcript().has_value(); }, 5000));

    // A document copied back with an older date is a change too.
    const auto older = fs::last_write_time(episode.path / "clips.json") - std::chrono::hours(1);
    episode.writeClips({"c01"});
    fs::last_write_time(episode.path / "clips.json", older);
    ASSERT_TRUE(test::waitFor([&] { return open.clipCount() == 1; }, 5000));

    // After cancelAll, the write below must go unnoticed, and the clip count stays at the last
    // value seen.
    open.cancelAll();
    episode.writeClips({"c01", "c02"});
    QTest::qWait(1600);
    EXPECT_EQ(open.clipCount(), 1);
}

TEST(EpisodeController, EditsWaitForTheLockAndKeepWhatOthersWrote) {
    Episode episode;
    episode.writeClips({"c01", "c02"});
    EpisodeController& open = episode.open();
    Clip edited = open.plan().clips[1];
    edited.hook = "my edit";
    edited.status = ClipStatus::failed; // the editor never writes a status

    // The engine holds the lock, marks c01 rendered and the agent's c09 appears meanwhile.
    {
        ClipPlan theirs = episode.storedClips();
        theirs.clips[0].status = ClipStatus::rendered;
        Clip added;
        added.id = "c09";
        theirs.clips.push_back(added);
        VantrelJSON::write(theirs, episode.path / "theirs.json");
    }
    QProcess holder;
    holder.setWorkingDirectory(qpath(episode.path));
    // flock takes the lock file of clips.json while bash marks the lock as held, waits half a
    // second and then copies the other writer's plan over clips.json.
    holder.start("flock", {qpath(FileLock::lockFile(episode.path / "clips.json")), "bash", "-c",
                           "touch held; sleep 0.5; cp theirs.json clips.json"});
    // Waiting for "held" makes sure the lock is taken before the save starts.
    ASSERT_TRUE(test::waitFor([&] { return fs::exists(episode.path / "held"); }, 5000));

    // The save waits for the lock and then applies the edit to the file the holder left, not to
    // the plan it read before.
    EXPECT_TRUE(open.save(edited));
    ASSERT_TRUE(holder.waitForFinished(5000));
    const ClipPlan stored = episode.storedClips();
    ASSERT_EQ(stored.clips.size(), 3u);
    // The merge keeps the holder's status for c01, the hook edit on c02 with its status still
    // planned, and the holder's c09.
    EXPECT_EQ(stored.clips[0].status, ClipStatus::rendered);
    EXPECT_EQ(stored.clips[1].hook, "my edit");
    EXPECT_EQ(stored.clips[1].status, ClipStatus::planned);
    EXPECT_EQ(stored.clips[2].id, "c09");
    EXPECT_EQ(open.plan(), stored); // reloaded after the write
}

TEST(EpisodeController, ClipsMadeByHandAndDeleted) {
    Episode episode;
    episode.writeClips({"c01", "c02", "c04"});
    EpisodeController& open = episode.open();
    // Without a transcript, no clip is made and clips.json keeps its 3 clips.
    EXPECT_EQ(open.makeClip(1, 3), std::nullopt); // no transcript yet: nothing written
    EXPECT_EQ(episode.storedClips().clips.size(), 3u);

    episode.writeTranscript();
    open.reload();
    const auto made = open.makeClip(1.05, 5.9);
    ASSERT_TRUE(made);
    // The new id follows the highest existing one, c04, and does not fill the gap left by c03.
    EXPECT_EQ(made->id, "c05");
    EXPECT_EQ(episode.storedClips().clips.back(), *made);

    EXPECT_TRUE(open.deleteClip("c02"));
    // A second delete of the same id fails because the clip is already gone.
    EXPECT_FALSE(open.deleteClip("c02"));
    // c01, c04 and c05 remain.
    EXPECT_EQ(open.clipCount(), 3);
}

TEST(EpisodeController, TheClipOrderIsStoredWithoutTouchingTheRestOfTheRecord) {
    Episode episode(Steps{{"transcribe", "done"}, {"plan", "done"}});
    episode.writeClips({"c01", "c02"});
    EpisodeController& open = episode.open();
    // Opening stores the plan's clip order in project.json.
    EXPECT_EQ(episode.storedInfo().clipOrder, (std::vector<std::string>{"c01", "c02"}));
    // The engine records a step meanwhile; a later order change keeps it.
    ProjectFolder(episode.path).updateStep(Step::analyse, StepState{StepState::Phase::done, 1, {}, {}});
    episode.writeClips({"c02", "c03"});
    open.reload();
    const ProjectInfo stored = episode.storedInfo();
    EXPECT_EQ(stored.clipOrder, (std::vector<std::string>{"c02", "c03"}));
    EXPECT_TRUE(stored.state(Step::analyse).has_value());
    // Numbers are 1-based positions in the stored order, so c03, second in the list, is number 2.
    EXPECT_EQ(open.number("c03"), 2);
}

TEST(EpisodeController, ARenderCountsOnlyForTheClipsCurrentInputs) {
    Episode episode;
    episode.writeClips({"c01"}, ClipStatus::rendered);
    episode.writeTranscript();
    episode.writeCurrentRender("c01");

    EpisodeController& open = episode.open();
    EXPECT_TRUE(open.isRendered("c01"));
    Clip edited = open.plan().clips.front();
    edited.hook = "a sharper hook";
    ASSERT_TRUE(open.save(edited));
    EXPECT_EQ(open.plan().clips.front().status, ClipStatus::rendered); // as stored
    EXPECT_FALSE(open.isRendered("c01"));                              // but made from other inputs
}

TEST(EpisodeController, ARenderOfADeletedClipIsNoFailureOfTheEpisode) {
    Episode episode(Steps{{"transcribe", "done"}, {"plan", "done"}});
    episode.writeClips({"c01", "c02"});
    episode.writeTranscript();
    // Like the engine: a stopped or failed render records the render step failed.
    episode.keepRecord("c01-failed.json", {{"transcribe", "done"}, {"plan", "done"}, {"render", "failed"}},
                       "Clip c01 didn't render");
    // The render scenario gets the folder as $2 and the clip id as $4. A stopped render copies
    // that clip's failed record into project.json and exits 1; c02 fails at once with an error
    // line; any other clip reports 0.2 and runs until it is stopped.
    test::writeScenario(episode.path, "render", R"(
trap 'cp "$2/$4-failed.json" "$2/project.json"; exit 1' TERM
[ "$4" = c02 ] && { printf 'Error: Out of disk space\n' >&2; exit 1; }
printf 'progress 0.2 Rendering\n' >&2
while true; do sleep 0.05; done
)");
    EpisodeController& open = episode.open();
    RenderQueue& queue = *episode.model->renderQueue();
    // One render at a time, so c01 is the only one running while it is deleted.
    queue.setParallel(1);
    open.enqueueRenders(QStringList{"c01"});
    ASSERT_TRUE(test::waitFor([&] { return queue.progress(open.folder(), "c01") == 0.2; }));
    EXPECT_EQ(open.status(), EpisodeStatus::Rendering);

    // Deleting the clip stops its render, and the stop writes a failed render step, which must not
    // count against the episode because the clip is gone.
    EXPECT_TRUE(open.deleteClip("c01"));
    ASSERT_TRUE(test::waitFor([&] { return !queue.isQueued(open.folder(), "c01"); }));
    EXPECT_NE(open.phase(Step::render), StepState::Phase::failed);
    EXPECT_EQ(open.status(), EpisodeStatus::Ready);

    // A clip that is still there and fails does fail the render step.
    open.enqueueRenders();
    ASSERT_TRUE(test::waitFor([&] { return !queue.isQueued(open.folder(), "c02"); }));
    EXPECT_EQ(open.phase(Step::render), StepState::Phase::failed);
    EXPECT_EQ(open.info()->state(Step::render)->message, "Clip c02 didn't render");
    // The queue keeps the text after "Error: " from the scenario's last error line.
    EXPECT_EQ(queue.failure(open.folder(), "c02"), QStringLiteral("Out of disk space"));
    EXPECT_EQ(open.status(), EpisodeStatus::Attention);
}

TEST(EpisodeController, WaitingForMissingRendersReportsEachPassAndTheEnd) {
    Episode episode;
    episode.writeClips({"c01", "c02"});
    episode.writeTranscript();
    // Every render takes 0.3 seconds and then fails, so the wait ends with false.
    test::writeScenario(episode.path, "render", "sleep 0.3; printf 'Error: No space\\n' >&2; exit 1");
    EpisodeController& open = episode.open();

    std::vector<std::pair<int, int>> passes;
    std::optional<bool> result;
    // The duplicate c02 counts once and c07, which is not in the plan, is left out, so the total
    // is 1.
    open.renderMissing({"c02", "c02", "c07"}, [&](int done, int total) { passes.emplace_back(done, total); },
                       [&](bool ok) { result = ok; });
    ASSERT_TRUE(test::waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    ASSERT_GE(passes.size(), 2u); // a pass while it renders, one after
    EXPECT_EQ(passes.front(), std::pair(0, 1));
    EXPECT_EQ(passes.back(), std::pair(0, 1));

    // Nothing missing: the answer comes at once, without a pass.
    passes.clear();
    result.reset();
    // An empty list answers true at once, before renderMissing returns.
    open.renderMissing({}, [&](int done, int total) { passes.emplace_back(done, total); },
                       [&](bool ok) { result = ok; });
    EXPECT_EQ(result, true);
    EXPECT_TRUE(passes.empty());
}

TEST(EpisodeController, TranscriptionFeedsItsProgressAndLoadsTheTranscript) {
    Episode episode(Steps{{"transcribe", "pending"}});
    VantrelJSON::write(test::timedTranscript(20), episode.path / "made-transcript.json");
    // Each "progress <fraction> <phase>" line on stderr becomes transcribeProgress and
    // transcribePhase; the copied transcript is the one loaded afterwards.
    test::writeScenario(episode.path, "transcribe", R"(
printf 'progress 0.25 Listening\n' >&2
sleep 0.4
printf 'progress 0.5 Finding speakers\n' >&2
sleep 0.4
cp "$2/made-transcript.json" "$2/transcript.json"
)");
    test::writeScenario(episode.path, "analyse", "printf 'progress 0.5\\n' >&2; sleep 0.3");
    // A fresh import: planning waits for the set-up sheet.
    test::writeFile(episode.path / ".awaiting-setup", "");
    EpisodeController& open = episode.open();
    open.startPipeline();
    EXPECT_TRUE(open.isPipelineRunning());
    ASSERT_TRUE(test::waitFor([&] { return open.transcribeProgress() == 0.25; }));
    EXPECT_EQ(open.transcribePhase(), "Listening");
    ASSERT_TRUE(test::waitFor([&] { return open.transcribeProgress() == 0.5; }));
    EXPECT_EQ(open.transcribePhase(), "Finding speakers");
    // The pipeline stops after transcription here because the set-up marker holds planning back.
    ASSERT_TRUE(test::waitFor([&] { return !open.isPipelineRunning(); }));
    EXPECT_EQ(open.transcript()->words.size(), 20u);
    EXPECT_FALSE(open.problem());
    EXPECT_FALSE(open.isTranscribing());
    // The whole-episode analysis follows and ends by itself.
    EXPECT_TRUE(open.isAnalysing());
    ASSERT_TRUE(test::waitFor([&] { return !open.isAnalysing(); }));
}

TEST(EpisodeController, AnEngineThatDiesLeavesItsStepFailed) {
    struct Case {
        const char* death;
        const char* message;
    };
    const Case cases[] = {
        {"kill -9 $$", "The engine stopped (code 9)."},
        {"printf 'Error: Out of memory\\n' >&2; exit 1", "Out of memory"},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh episode, so one death cannot leave a state behind for the next.
        Episode episode(Steps{{"transcribe", "pending"}});
        episode.keepRecord("running.json", {{"transcribe", "running"}});
        test::writeScenario(episode.path, "transcribe",
                            std::string("cp \"$2/running.json\" \"$2/project.json\"\nsleep 0.2\n") + c.death);
        EpisodeController& open = episode.open();
        open.startPipeline();
        ASSERT_TRUE(test::waitFor([&] { return !open.isPipelineRunning(); }));
        EXPECT_EQ(open.problem(), QStringLiteral("Transcription stopped: ") + c.message);
        EXPECT_EQ(open.phase(Step::transcribe), StepState::Phase::failed);
        // The failure message is written to the stored record as well as shown.
        EXPECT_EQ(episode.storedInfo().state(Step::transcribe)->message, c.message);
        EXPECT_FALSE(open.isTranscribing());
        EXPECT_EQ(open.status(), EpisodeStatus::Attention);
        EXPECT_FALSE(open.isAnalysing()); // nothing after a failed transcription
    }
}

} // namespace
} // namespace vantrel
