// Finishing an episode's set-up and the operations on the episode as a whole
// (title, preset, clip request, trash) against real folders and the stand-in
// engine.

#include "Pipeline/EpisodeController.h"
#include "PipelineFixtures.h"
#include "Presets/PresetStore.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::qpath;
namespace fs = std::filesystem;

// Builds one episode folder named Talk under the test place, with an AppModel over it. Members
// initialise in declaration order, so place exists before makeModel is called and before root()
// gives path.
struct SetUpEpisode {
    test::ModelPlace place;
    std::unique_ptr<AppModel> model = place.makeModel();
    fs::path path = place.root() / "Talk";

    // A freshly imported episode: its record, an empty plan, the marker.
    explicit SetUpEpisode(bool withRecord = true) {
        // With withRecord false no project.json is written here. create_directories below still
        // makes the folder, so the writes after it have somewhere to go.
        if (withRecord) test::writeEpisode(place.root(), "Talk", "Talk", {{"transcribe", "pending"}});
        fs::create_directories(path);
        // The plan names the bold preset and has no clips, so a choice of bold matches what the
        // episode already has.
        VantrelJSON::write(ClipPlan{1, "bold", {}, {}}, path / "clips.json");
        // This empty marker file is what awaitingSetup() reports as true; finishSetup is expected
        // to delete it.
        test::writeFile(path / ".awaiting-setup", "");
        // Transcription that takes its time, so a test sees it running.
        test::writeScenario(path, "transcribe", "sleep 1");
        // Both scenarios sleep a second, so isPipelineRunning and isAnalysing are still true when
        // a test checks them straight after finishSetup or startPipeline.
        test::writeScenario(path, "analyse", "sleep 1");
    }
    // Dereferences the model's controller for the folder without a null check. It then waits until
    // the transcript read has ended, so tests start from settled state.
    EpisodeController& open() {
        EpisodeController& opened = *model->controller(qpath(path));
        EXPECT_TRUE(test::waitFor([&] { return !opened.isReadingTranscript(); }));
        return opened;
    }
    // Reads from disk rather than the controller, so tests can set what was written against the
    // controller's in-memory copy.
    ProjectInfo storedInfo() const { return VantrelJSON::read<ProjectInfo>(path / "project.json"); }
    ClipPlan storedClips() const { return VantrelJSON::read<ClipPlan>(path / "clips.json"); }
    // Replaces clips.json with two clips, c01 and c02, each spanning 1 to 4 with the given status
    // and a style patch setting the caption highlight colour. The patch lets the applyPreset tests
    // see whether per-clip styles survive.
    void writeClips(const std::string& preset, ClipStatus status) {
        ClipPlan plan{1, preset, {}, {}};
        for (const char* id : {"c01", "c02"}) {
            Clip clip;
            clip.id = id;
            clip.start = 1;
            clip.end = 4;
            clip.status = status;
            clip.style = StylePatch{};
            clip.style->captionHighlightColor = "#00FF00";
            plan.clips.push_back(clip);
        }
        VantrelJSON::write(plan, path / "clips.json");
    }
};

// Built anew on each call, so a test can compare the stored plan and the controller's plan against
// the same request.
PlanRequest askedFor() {
    PlanRequest request;
    request.minLength = 10;
    request.maxLength = 90;
    request.timeframe = TimeSpan{60, 600};
    request.targetCount = 12;
    request.aspect = Aspect::square;
    request.layout = LayoutMode::split;
    return request;
}

TEST(FinishSetup, StoresTheChoicesRemovesTheMarkerAndTranscribes) {
    SetUpEpisode episode;
    EpisodeController& open = episode.open();
    ASSERT_TRUE(open.awaitingSetup());
    // Made before finishSetup so that every rescan finishSetup triggers is counted.
    QSignalSpy rescans(episode.model.get(), &AppModel::episodesChanged);

    // The title has leading spaces and a trailing newline; the stored title is expected trimmed to
    // Deep talk.
    open.finishSetup(QStringLiteral("  Deep talk \n"), QStringLiteral("clean"), askedFor(), AgentKind::codex);

    const ProjectInfo stored = episode.storedInfo();
    EXPECT_EQ(stored.title, "Deep talk");
    EXPECT_EQ(stored.agent, "codex");
    EXPECT_EQ(stored.plan, askedFor());
    EXPECT_EQ(open.info()->plan, askedFor());
    // The preset's style goes to style.json, and its name goes both into clips.json and into the
    // controller's plan.
    EXPECT_EQ(VantrelJSON::read<Style>(episode.path / "style.json"), Preset::clean().style);
    EXPECT_EQ(episode.storedClips().preset, "clean");
    EXPECT_EQ(open.plan().preset, "clean");
    EXPECT_GE(rescans.count(), 1);
    EXPECT_EQ(episode.model->episodes().front().title, "Deep talk");

    EXPECT_FALSE(fs::exists(episode.path / ".awaiting-setup"));
    EXPECT_FALSE(open.awaitingSetup());
    EXPECT_TRUE(open.isPipelineRunning()); // transcribing, planning follows it
    // Waits for the sleeping scenarios to end before the fixture is destroyed.
    ASSERT_TRUE(test::waitFor([&] { return !open.isPipelineRunning(); }));
}

// The engine records its progress in project.json while the user sets up; the
// user's fields go into the record as it is on disk, not into the copy read
// before.
TEST(FinishSetup, NeverRollsBackWhatTheEngineWroteMeanwhile) {
    SetUpEpisode episode;
    EpisodeController& open = episode.open();
    open.cancelAll(); // the watcher must not read the engine's write first
    // Stands in for the engine's write: project.json now shows transcribe running at 0.4 progress,
    // after the controller has already read the record.
    auto record = test::projectRecord("Talk", {{"transcribe", "running"}});
    record["steps"]["transcribe"]["progress"] = 0.4;
    test::writeJson(episode.path / "project.json", record);
    // The controller's copy has not seen that write, so a finishSetup that saved its own copy
    // would visibly drop the running state and the progress.
    ASSERT_NE(open.phase(Step::transcribe), StepState::Phase::running);

    open.finishSetup(QStringLiteral("Deep talk"), QStringLiteral("bold"), askedFor(), AgentKind::codex);

    const ProjectInfo stored = episode.storedInfo();
    ASSERT_TRUE(stored.state(Step::transcribe));
    EXPECT_EQ(stored.state(Step::transcribe)->phase, StepState::Phase::running);
    EXPECT_EQ(stored.state(Step::transcribe)->progress, 0.4);
    EXPECT_EQ(stored.title, "Deep talk");
    EXPECT_EQ(stored.agent, "codex");
    EXPECT_EQ(stored.plan, askedFor());
}

// Only what differs is written: the record, the style and the clips stay as
// they are when the choices match what the episode already has.
TEST(FinishSetup, ChangesOnlyWhatDiffers) {
    // Each case gives choices that equal what the episode has after trimming, or a preset that is
    // absent or unknown, so nothing should be written.
    struct Case {
        const char* name;
        QString title;
        std::optional<QString> preset;
        std::string storedAgent;
    };
    const Case cases[] = {
        {"blank title, same preset", QStringLiteral("   \n"), QStringLiteral("bold"), "claude"},
        {"same title within blanks", QStringLiteral("  Talk\t"), QStringLiteral("bold"), "claude"},
        {"no preset given", QStringLiteral("Talk"), std::nullopt, "claude"},
        {"unknown preset", QStringLiteral("Talk"), QStringLiteral("no-such-preset"), "claude"},
        // An agent the record doesn't name is the settings' one (claude here).
        {"agent from the settings", QStringLiteral("Talk"), QStringLiteral("bold"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpEpisode episode;
        auto record = test::projectRecord("Talk", {{"transcribe", "pending"}});
        // An empty agent leaves the choice to the settings, which match the agent passed to
        // finishSetup.
        record["agent"] = c.storedAgent;
        test::writeJson(episode.path / "project.json", record);
        // Rendered clips and a transcript leave no step to run, so finishSetup has no reason to
        // start work.
        episode.writeClips("bold", ClipStatus::rendered);
        VantrelJSON::write(test::timedTranscript(20), episode.path / "transcript.json");
        // Whole-file byte copies taken before open(), so any rewrite that changes a field or the
        // formatting fails the checks below.
        const std::string projectBefore = test::readFile(episode.path / "project.json");
        const std::string clipsBefore = test::readFile(episode.path / "clips.json");
        EpisodeController& open = episode.open();
        // The request already on record, so the plan choice matches as well.
        const PlanRequest request = open.info()->plan;
        QSignalSpy rescans(episode.model.get(), &AppModel::episodesChanged);

        open.finishSetup(c.title, c.preset, request, AgentKind::claude);

        EXPECT_EQ(test::readFile(episode.path / "project.json"), projectBefore);
        EXPECT_EQ(test::readFile(episode.path / "clips.json"), clipsBefore);
        // No preset was applied, so no style file appears.
        EXPECT_FALSE(fs::exists(episode.path / "style.json"));
        // Zero signals: nothing the episode list shows has changed.
        EXPECT_EQ(rescans.count(), 0);
        EXPECT_FALSE(open.awaitingSetup());
        // The episode has clips: nothing is planned or analysed.
        EXPECT_FALSE(open.isPipelineRunning());
        EXPECT_FALSE(open.isAnalysing());
    }
}

// Set-up ends; what follows depends on what the episode already has.
TEST(FinishSetup, GoesOnWithThePipelineOnlyWhereThereIsWorkLeft) {
    struct Case {
        const char* name;
        bool transcript;
        bool clips;
        bool transcribes;
        bool analyses;
    };
    const Case cases[] = {
        {"nothing yet: transcribe first", false, false, true, false},
        {"transcribed, no clips: on to the next steps", true, false, false, true},
        {"already has clips: nothing", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpEpisode episode;
        // Transcript and clips are written per case before open(), so the controller reads them
        // when it opens the episode.
        if (c.transcript) VantrelJSON::write(test::timedTranscript(20), episode.path / "transcript.json");
        if (c.clips) episode.writeClips("bold", ClipStatus::planned);
        EpisodeController& open = episode.open();

        open.finishSetup(QStringLiteral("Talk"), QStringLiteral("bold"), open.info()->plan, AgentKind::claude);
        EXPECT_FALSE(open.awaitingSetup());
        // Transcribing is told apart from later work by the pipeline running while no transcript
        // is loaded yet.
        EXPECT_EQ(open.isPipelineRunning() && !open.transcript(), c.transcribes);
        EXPECT_EQ(open.isAnalysing(), c.analyses);

        // A second call finds set-up done and starts nothing new.
        ASSERT_TRUE(test::waitFor([&] { return !open.isPipelineRunning() && !open.isAnalysing(); }));
        open.finishSetup(QStringLiteral("Talk"), QStringLiteral("bold"), open.info()->plan, AgentKind::claude);
        EXPECT_FALSE(open.awaitingSetup());
    }
}

TEST(FinishSetup, WithoutAProjectRecordOnlyEndsSetUp) {
    SetUpEpisode episode(false);
    EpisodeController& open = episode.open();
    // Without project.json the title has nowhere to go: the file stays absent and the title stays
    // Talk, yet set-up still ends.
    ASSERT_FALSE(open.hasInfo());
    open.finishSetup(QStringLiteral("Renamed"), QStringLiteral("bold"), askedFor(), AgentKind::codex);
    EXPECT_FALSE(fs::exists(episode.path / "project.json"));
    EXPECT_EQ(open.title(), "Talk");
    EXPECT_FALSE(fs::exists(episode.path / ".awaiting-setup"));
    EXPECT_FALSE(open.awaitingSetup());
    ASSERT_TRUE(test::waitFor([&] { return !open.isPipelineRunning(); }));
}

TEST(EpisodeOperations, RenameWritesTheTitleAndRescansOnlyWhenItChanged) {
    SetUpEpisode episode;
    EpisodeController& open = episode.open();
    // Loads the list first, so the rename's rescan shows up as exactly one signal.
    episode.model->reloadEpisodes();
    QSignalSpy rescans(episode.model.get(), &AppModel::episodesChanged);

    // Same title as stored: no write and no signal.
    open.rename(QStringLiteral("Talk"));
    EXPECT_EQ(rescans.count(), 0);

    // Called from QML by the episode screen.
    QMetaObject::invokeMethod(&open, "rename", Q_ARG(QString, QStringLiteral("Second talk")));
    // The title reaches the record, the controller and, after one rescan, the model's list.
    EXPECT_EQ(episode.storedInfo().title, "Second talk");
    EXPECT_EQ(open.title(), "Second talk");
    EXPECT_EQ(rescans.count(), 1);
    EXPECT_EQ(episode.model->episodes().front().title, "Second talk");
}

// For both values of keep, applyPreset writes the preset's style to style.json and to the
// controller and names the preset in clips.json. It sets every clip back to planned, and it drops
// the per-clip patches only when keep is false.
TEST(EpisodeOperations, APresetResetsEveryClipAndKeepsPatchesOnlyWhenAsked) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keeping clip styles" : "dropping clip styles");
        SetUpEpisode episode;
        episode.writeClips("bold", ClipStatus::rendered);
        EpisodeController& open = episode.open();

        bool found = false;
        // Called through the meta-object as QML would call it; found receives the bool result.
        QMetaObject::invokeMethod(&open, "applyPreset", Q_RETURN_ARG(bool, found),
                                  Q_ARG(QString, QStringLiteral("minimal")), Q_ARG(bool, keep));
        EXPECT_TRUE(found);
        EXPECT_EQ(VantrelJSON::read<Style>(episode.path / "style.json"), Preset::minimal().style);
        EXPECT_EQ(open.style(), Preset::minimal().style);
        const ClipPlan stored = episode.storedClips();
        EXPECT_EQ(stored.preset, "minimal");
        ASSERT_EQ(stored.clips.size(), 2u);
        for (const Clip& clip : stored.clips) {
            EXPECT_EQ(clip.status, ClipStatus::planned); // rendered before: rendered again
            EXPECT_EQ(clip.style.has_value(), keep);
        }
        // The controller's plan equals what is on disk, so no reload is needed after applying.
        EXPECT_EQ(open.plan(), stored);
    }
}

TEST(EpisodeOperations, AnUnknownPresetOrAMissingPlanChangesNoClips) {
    SetUpEpisode episode;
    EpisodeController& open = episode.open();
    // An unknown preset returns false and leaves style.json unwritten.
    EXPECT_FALSE(open.applyPreset(QStringLiteral("gone"), false));
    EXPECT_FALSE(fs::exists(episode.path / "style.json"));

    // clips.json not there: the style is still stored, no plan is made up.
    fs::remove(episode.path / "clips.json");
    EXPECT_TRUE(open.applyPreset(QStringLiteral("clean"), false));
    EXPECT_EQ(VantrelJSON::read<Style>(episode.path / "style.json"), Preset::clean().style);
    EXPECT_FALSE(fs::exists(episode.path / "clips.json"));
}

TEST(EpisodeOperations, MoveToTrashStopsTheWorkAndForgetsTheEpisode) {
    SetUpEpisode episode;
    // Points the trash at data under the test folder, so the moved episode can be looked for under
    // Trash/files/Talk.
    const test::TrashPlace trash(episode.place.folder / "data");
    episode.model->reloadEpisodes();
    EpisodeController& open = episode.open();
    // Selecting the episode first lets the test see that trashing it moves the selection back to
    // the library.
    episode.model->setSelection(SidebarItem::episode(qpath(episode.path)));
    open.startPipeline();
    ASSERT_TRUE(open.isPipelineRunning());
    QSignalSpy cancelled(&open, &EpisodeController::cancelled);

    QMetaObject::invokeMethod(&open, "moveToTrash");
    // The running pipeline is cancelled exactly once before the folder moves.
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(fs::exists(episode.path));
    EXPECT_TRUE(fs::exists(episode.place.folder / "data" / "Trash" / "files" / "Talk" / "project.json"));
    // The controller is dropped from the model and the episode list is empty after the move.
    EXPECT_FALSE(episode.model->controllers().contains(qpath(episode.path)));
    EXPECT_EQ(*episode.model->selection(), SidebarItem::library());
    EXPECT_TRUE(episode.model->episodes().empty());
}

} // namespace
} // namespace vantrel
