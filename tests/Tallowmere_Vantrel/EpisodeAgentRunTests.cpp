// An episode's agent runs end to end with the stand-in tool and the stand-in
// engine: the step each run is shown on, validation with at most two fix runs
// in the agent's session, the normalised plan and set-up layout, the writer
// after planning, refusals while a run goes, and the usage-limit pause with its
// resume on an injected clock, also across a relaunch.

#include "AgentEpisodeFixtures.h"
#include "Model/ClipPlan.h"
#include "Pipeline/AgentPrompts.h"
#include "Pipeline/EpisodeController.h"
#include "Pipeline/PauseNote.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::qpath;
namespace fs = std::filesystem;
using namespace std::chrono;

// Accepted copy content. A test that writes it into the episode before planning gets no writer run
// after the plan. A scripted writer run leaves it as its output.
const std::string validCopy = R"({"version": 1, "episode": {"titles": ["A title"]}, "clips": []})";

// One clip per (id, start, end, hook).
std::string plan(const std::vector<std::tuple<std::string, double, double, std::string>>& clips) {
    // Builds a plan with the "bold" preset and one Clip per tuple, then encodes it as JSON. The
    // scripted runs write that JSON into clips.json as if the agent had produced it.
    ClipPlan made;
    made.preset = "bold";
    for (const auto& [id, start, end, hook] : clips) {
        Clip clip;
        clip.id = id;
        clip.start = start;
        clip.end = end;
        clip.hook = hook;
        made.clips.push_back(clip);
    }
    return VantrelJSON::encode(made);
}

// Three clips without hooks: three errors, and a warning for an off-word start.
const std::string threeErrors = plan({{"c01", 1.05, 9.4, ""}, {"c02", 10, 15.4, ""}, {"c03", 2, 8.4, ""}});
// Four hookless clips give four errors. After the fix runs are spent, this is the plan left on
// disk, so the leftover count in the problem sentence is 4.
const std::string fourErrors =
    plan({{"c01", 1, 9.4, ""}, {"c02", 10, 15.4, ""}, {"c03", 2, 8.4, ""}, {"c04", 3, 9.4, ""}});
// Valid, with times off the word boundaries (words start every 0.5 s).
const std::string offBoundaries = plan({{"c01", 1.12, 9.33, "First hook"}, {"c02", 10.07, 16.2, "Second hook"}});

// One episode folder plus an application model over it. world scripts the agent tool's runs,
// timers and clock. place holds the model's settings and root.
struct AgentEpisode {
    test::AgentWorld world;
    test::ModelPlace place;
    std::unique_ptr<AppModel> model;
    // Declared after place, so place.root() already exists when this initialiser runs.
    fs::path path = place.root() / "Talk";

    // By default only transcription is done, so planning is the next step. Tests that start with
    // "plan" done, or that give a layout, change the stored record before the first model is
    // built.
    explicit AgentEpisode(const std::map<std::string, std::string>& steps = {{"transcribe", "done"}},
                          std::optional<std::string> layout = std::nullopt) {
        auto record = test::projectRecord("Talk", steps);
        // Clip length bounds of 5 and 20 stored in the plan settings. The clip times in these
        // tests are written to fit between them.
        record["plan"]["min_length"] = 5;
        record["plan"]["max_length"] = 20;
        if (layout) record["plan"]["layout"] = *layout;
        test::writeJson(path / "project.json", record);
        VantrelJSON::write(test::timedTranscript(40), path / "transcript.json");
        // Building the model last means it reads the project.json and transcript.json written just
        // above.
        relaunch();
    }
    // A new application: a new model and, on first use, a new controller.
    void relaunch() {
        model = place.makeModel();
        // Without this the model would not use the world's scripted tool, timers and clock. A
        // relaunch must therefore set it on every new model.
        model->setPipelineEffects(world.effects());
    }
    // Returns the model's controller for this folder. It waits until the transcript has been read,
    // because runs started earlier would plan against no words.
    EpisodeController& open() {
        EpisodeController& opened = *model->controller(qpath(path));
        EXPECT_TRUE(test::waitFor([&] { return !opened.isReadingTranscript(); }));
        return opened;
    }
    ProjectInfo stored() const { return VantrelJSON::read<ProjectInfo>(path / "project.json"); }
    // A step missing from project.json reads as a default StepState. Tests can then compare its
    // phase without checking for absence first.
    StepState step(Step which) const { return stored().state(which).value_or(StepState{}); }
    ClipPlan storedClips() const { return VantrelJSON::read<ClipPlan>(path / "clips.json"); }
    // Waits for the n-th call of the tool and its end.
    bool waitForRuns(EpisodeController& open, std::size_t count, int ms = 20000) {
        // A call can be recorded while its run still goes, so both conditions are needed before a
        // test reads the run's effects.
        return test::waitFor([&] { return world.calls().size() >= count && !open.agent()->isRunning(); }, ms);
    }
};

// Both helpers take the argument that follows the flag. A call without --resume is expected to
// give "", which is how a fresh session shows.
std::string prompt(const std::vector<std::string>& call) { return test::argumentAfter(call, "-p"); }
std::string session(const std::vector<std::string>& call) { return test::argumentAfter(call, "--resume"); }

TEST(AgentRunFinish, AFlawedPlanGoesBackTwiceInItsSessionThenTheRestOfTheRoadRuns) {
    AgentEpisode episode;
    // Runs 1 to 3 are the plan run and its two fixes. Each leaves a flawed plan, and each reports
    // its own session id, which the next call must resume.
    episode.world.givesRun(1, {test::initEvent("S1"), test::resultEvent("S1", "Wrote 3 clips.")}, threeErrors);
    episode.world.givesRun(2, {test::initEvent("S2"), test::resultEvent("S2", "Fixed them.")}, threeErrors);
    // The last fix leaves four errors, more than before. The controller still stops here, because
    // two fix attempts are the limit.
    episode.world.givesRun(3, {test::initEvent("S3"), test::resultEvent("S3", "\n\nFixed all.")}, fourErrors);
    episode.world.givesRun(4, {test::initEvent("W1"), test::resultEvent("W1", "Wrote the copy.")}, std::nullopt,
                           validCopy);
    EpisodeController& open = episode.open();
    open.planClips();
    // planClips marks the plan step running as it returns, before any tool call is recorded.
    EXPECT_EQ(episode.step(Step::plan).phase, StepState::Phase::running);
    EXPECT_TRUE(open.isPlanning());
    ASSERT_TRUE(episode.waitForRuns(open, 4));
    // waitForRuns only proves the fourth call ended. The write step is polled until its done phase
    // is stored.
    ASSERT_TRUE(test::waitFor([&] { return episode.step(Step::write).phase == StepState::Phase::done; }));

    const auto calls = episode.world.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(QString::fromStdString(prompt(calls[0])), AgentPrompts::planClips(open.info()->plan));
    EXPECT_EQ(session(calls[0]), "");
    // Each fix goes to the session the last run reported, with the errors only.
    const auto fixLines = QString::fromStdString(prompt(calls[1])).split('\n');
    // One header line plus one "error:" line for each of the three hookless clips in threeErrors.
    ASSERT_EQ(fixLines.size(), 4);
    EXPECT_TRUE(fixLines[0].startsWith("vantrel validate . found these problems in clips.json."));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(fixLines[i].startsWith("error: ")) << fixLines[i].toStdString();
    // Run 2 resumes S1, reported by run 1, and run 3 resumes S2. The session comes from the run
    // just before, not from the first one.
    EXPECT_EQ(session(calls[1]), "S1");
    EXPECT_EQ(session(calls[2]), "S2");
    EXPECT_EQ(QString::fromStdString(prompt(calls[3])), AgentPrompts::writeCopy());
    // The writer starts a fresh session, not the planner's.
    EXPECT_EQ(session(calls[3]), "");

    // Planning still ends done with full progress, but the problem sentence reports the four
    // errors that are left.
    EXPECT_EQ(open.fixAttempts(), 2);
    EXPECT_EQ(open.problem(), AgentPrompts::remainingProblems(4));
    const StepState planStep = episode.step(Step::plan);
    EXPECT_EQ(planStep.phase, StepState::Phase::done);
    EXPECT_EQ(planStep.progress, 1.0);
    EXPECT_EQ(open.agentSummary(), QStringLiteral("Wrote the copy."));
    EXPECT_TRUE(open.copy());
    EXPECT_FALSE(open.isPlanning());
}

TEST(AgentRunFinish, APlanningRunThatWroteNoPlanIsSentBackAndTheFixedPlanIsSnappedAndLaidOut) {
    // The "split" layout is stored at set-up and should reach every saved clip. copy.json already
    // exists, so only two calls are expected.
    AgentEpisode episode({{"transcribe", "done"}}, "split");
    test::writeFile(episode.path / "copy.json", validCopy); // no writer run follows
    // Run 1 reports success but writes no clips.json. That missing file is itself a validation
    // error and triggers a fix.
    episode.world.givesRun(1, {test::initEvent("S1"), test::resultEvent("S1", "All done.")});
    episode.world.givesRun(2, {test::initEvent("S1"), test::resultEvent("S1", "Wrote 2 clips.")}, offBoundaries);
    EpisodeController& open = episode.open();
    open.planClips();
    ASSERT_TRUE(episode.waitForRuns(open, 2));
    ASSERT_TRUE(test::waitFor([&] { return episode.step(Step::plan).phase == StepState::Phase::done; }));

    const auto calls = episode.world.calls();
    ASSERT_EQ(calls.size(), 2u);
    // The fix prompt names the missing file as an error at the JSON root "$".
    EXPECT_NE(prompt(calls[1]).find("\nerror: $: clips.json is missing"), std::string::npos) << prompt(calls[1]);
    EXPECT_EQ(session(calls[1]), "S1");
    EXPECT_FALSE(open.problem());
    EXPECT_EQ(open.fixAttempts(), 1);
    EXPECT_EQ(open.agentSummary(), QStringLiteral("Wrote 2 clips."));

    // Saved snapped to the words (each starts on a multiple of 0.5 s) and in
    // the layout chosen at set-up.
    const ClipPlan saved = episode.storedClips();
    ASSERT_EQ(saved.clips.size(), 2u);
    for (const Clip& clip : saved.clips) {
        // offBoundaries starts clips at 1.12 and 10.07. Doubling gives 2.24 and 20.14, which are
        // not whole numbers, so this only passes once each start is moved onto the 0.5 s word
        // grid.
        EXPECT_DOUBLE_EQ(clip.start * 2, std::round(clip.start * 2)) << clip.id;
        EXPECT_EQ(clip.layout, LayoutMode::split) << clip.id;
        EXPECT_EQ(clip.status, ClipStatus::planned);
    }
    EXPECT_EQ(saved.clips[0].hook, "First hook");
    // The controller's in-memory plan must equal what was written to disk.
    EXPECT_EQ(open.plan(), saved);
    // The display order is stored once planning ends.
    EXPECT_EQ(episode.stored().clipOrder, (std::vector<std::string>{"c01", "c02"}));
}

TEST(AgentRunFinish, FailuresStopsAndRefusalsLeaveTheRightStep) {
    struct Case {
        const char* name;
        // Scripts the tool's runs for this case before the controller opens.
        std::function<void(AgentEpisode&)> givesRun;
        std::function<void(EpisodeController&)> start;
        // When true, the test stops the agent once its single call is recorded.
        bool stopIt;
        // Expected plan-step phase and message. A change request leaves the plan step pending, and
        // so with no message.
        std::optional<StepState::Phase> planPhase;
        std::optional<std::string> planMessage;
        std::optional<QString> problem;
    };
    const Case cases[] = {
        {"failed planning",
         [](AgentEpisode& e) {
             e.world.givesRun(1, {test::initEvent("S1"), test::resultEvent("S1", "It broke.", true)}, std::nullopt,
                              std::nullopt, 1);
         },
         [](EpisodeController& c) { c.planClips(); }, false, StepState::Phase::failed, "It broke.",
         QStringLiteral("It broke.")},
        {"stopped planning",
         [](AgentEpisode& e) {
             e.world.givesRun(1, {test::initEvent("S1")});
             // The run is held until a file that is never written appears, so only stop() can end
             // it.
             e.world.holdsRun(1, e.world.temp / "never");
         },
         [](EpisodeController& c) { c.planClips(); }, true, StepState::Phase::done, "Stopped", std::nullopt},
        {"failed change: no step",
         [](AgentEpisode& e) {
             e.world.givesRun(1, {test::initEvent("S1"), test::resultEvent("S1", "No such clip.", true)},
                              std::nullopt, std::nullopt, 1);
         },
         [](EpisodeController& c) { c.requestChange(QStringLiteral("shorter")); }, false, StepState::Phase::pending,
         std::nullopt, QStringLiteral("No such clip.")},
        // The fix run can't resume an unusable session: the plan step says why
        // rather than reading running for a run that never started.
        {"fix run can't start",
         [](AgentEpisode& e) {
             // The run writes a flawed plan, so a fix would follow. The session "-rm" it reports
             // is one the fix may not resume, so no second call is made and the plan step fails
             // with the reason.
             e.world.givesRun(1, {test::initEvent("-rm"), test::resultEvent("-rm", "Wrote 3.")}, threeErrors);
         },
         [](EpisodeController& c) { c.planClips(); }, false, StepState::Phase::failed,
         "Claude Code can't go on with that session.", QStringLiteral("Claude Code can't go on with that session.")},
    };
    for (const Case& c : cases) {
        AgentEpisode episode;
        c.givesRun(episode);
        EpisodeController& open = episode.open();
        c.start(open);
        // Every case expects exactly one tool call. A second call, such as a fix or a retry, is
        // caught by the check after the run ends.
        ASSERT_TRUE(test::waitFor([&] { return episode.world.calls().size() == 1; })) << c.name;
        if (c.stopIt) open.agent()->stop();
        ASSERT_TRUE(test::waitFor([&] { return !open.agent()->isRunning(); })) << c.name;
        const StepState planStep = episode.step(Step::plan);
        EXPECT_EQ(planStep.phase, c.planPhase) << c.name;
        // Progress stays 0 in every outcome here, including the stop.
        EXPECT_EQ(planStep.progress, 0) << c.name;
        EXPECT_EQ(planStep.message, c.planMessage) << c.name;
        EXPECT_EQ(open.problem(), c.problem) << c.name;
        EXPECT_EQ(episode.world.calls().size(), 1u) << c.name;
        EXPECT_FALSE(open.isPlanning()) << c.name;
    }
}

TEST(AgentRuns, ARequestWhileARunGoesIsRefusedAndMarksNothing) {
    AgentEpisode episode;
    const fs::path release = episode.world.temp / "release";
    // The plan run is held open by the release file, so the checks below happen while it runs.
    episode.world.givesRun(1, {test::initEvent("S1")}, offBoundaries);
    episode.world.holdsRun(1, release);
    episode.world.givesRun(2, {test::initEvent("W"), test::resultEvent("W", "Copy.")}, std::nullopt, validCopy);
    EpisodeController& open = episode.open();
    open.planClips();
    ASSERT_TRUE(test::waitFor([&] { return episode.world.calls().size() == 1; }));
    EXPECT_TRUE(open.isPlanning());
    // The planner runs as the "clip-finder" skill.
    EXPECT_EQ(open.runningSkill(), QStringLiteral("clip-finder"));

    // A story clip request made while busy is turned away with a problem text. It starts no call.
    open.requestStoryClip(QStringLiteral("the pricing story"));
    EXPECT_TRUE(open.problemText().startsWith(QStringLiteral("The agent is busy")));
    // A direct runAgent call is refused the same way. The write step is left pending rather than
    // marked.
    EXPECT_FALSE(open.runAgent(AgentPrompts::writer, AgentPrompts::writeCopy(), Step::write));
    EXPECT_EQ(episode.step(Step::write).phase, StepState::Phase::pending);
    EXPECT_EQ(episode.world.calls().size(), 1u);

    test::writeFile(release, "go");
    ASSERT_TRUE(episode.waitForRuns(open, 2));
    // The second call is the writer, started by the controller after planning finishes. It is not
    // the refused request from above.
    EXPECT_EQ(episode.world.calls().size(), 2u); // the writer, after planning
}

TEST(AgentRuns, TheEpisodesAgentIsTheStoredOneSpelledExactlyElseTheApplicationsChoice) {
    AgentEpisode episode;
    EpisodeController& open = episode.open();
    // With nothing stored for the episode, the application's default kind applies.
    EXPECT_EQ(open.agentKind(), AgentKind::claude);
    EXPECT_EQ(open.property("agentKind").toString(), QStringLiteral("claude"));
    EXPECT_EQ(open.property("agent").value<AgentRunner*>(), open.agent());
    episode.model->setAgent(AgentKind::codex);
    // Only an exact lowercase match counts as a stored choice. "Codex", an empty value and an
    // unknown name all fall back to the application's codex setting.
    for (const char* stored : {"Codex", "", "gemini"}) {
        open.changeProject([&](ProjectInfo& info) {
            info.agent = stored;
            return true;
        });
        EXPECT_EQ(open.agentKind(), AgentKind::codex) << stored;
    }
    open.changeProject([](ProjectInfo& info) {
        info.agent = "claude";
        return true;
    });
    EXPECT_EQ(open.agentKind(), AgentKind::claude);
}

TEST(AgentRunFinish, AfterTheFixRunsAreUsedAChangeThatLeavesProblemsGetsOnlyTheSentence) {
    AgentEpisode episode({{"transcribe", "done"}, {"plan", "done"}});
    test::writeFile(episode.path / "copy.json", validCopy);
    // Runs 1 to 3 are the plan and its two fixes, all leaving three errors. Run 4 is the change
    // request, which leaves four.
    for (int n = 1; n <= 3; ++n)
        episode.world.givesRun(n, {test::initEvent("S"), test::resultEvent("S", "Wrote.")}, threeErrors);
    episode.world.givesRun(4, {test::initEvent("S"), test::resultEvent("S", "Changed.")}, fourErrors);
    EpisodeController& open = episode.open();
    open.planClips();
    ASSERT_TRUE(episode.waitForRuns(open, 3));
    // The fix budget is spent and problems remain before the change is asked for.
    ASSERT_TRUE(test::waitFor([&] { return open.fixAttempts() == 2 && open.problem(); }));
    open.requestChange(QStringLiteral("shorter"), QStringLiteral("c02"));
    // No fifth call follows the change, because no fix attempts are left. Only the sentence for
    // four problems is shown.
    ASSERT_TRUE(episode.waitForRuns(open, 4));
    ASSERT_TRUE(test::waitFor([&] { return open.agentSummary() == QStringLiteral("Changed."); }));
    EXPECT_EQ(episode.world.calls().size(), 4u);
    EXPECT_EQ(open.problem(), AgentPrompts::remainingProblems(4));
    // The change prompt names the clip by id and by its place in the plan, so c02 is "clip 2".
    EXPECT_EQ(prompt(episode.world.calls()[3]),
              AgentPrompts::change(QStringLiteral("clip c02 (shown as clip 2)"), QStringLiteral("shorter"))
                  .toStdString());
}

// The engine is told the B-roll folder chosen in Settings; the plan check
// allows footage from that folder too, and from no other.
TEST(AgentRunFinish, ThePlanCheckAllowsFootageFromTheBRollFolderChosenInSettings) {
    AgentEpisode episode;
    // Two folders hold the same file name, so only the folder decides the outcome.
    const fs::path own = episode.world.temp / "Footage";
    const fs::path elsewhere = episode.world.temp / "Elsewhere";
    test::writeFile(own / "city.mp4", "footage");
    test::writeFile(elsewhere / "city.mp4", "footage");
    // The folder is set in the settings before the controller opens, so the controller sees it.
    episode.place.settings->setValue("brollFolder", qpath(own));
    EpisodeController& open = episode.open();
    // Puts one B-roll item from the given file on the first clip of an otherwise valid plan. It
    // writes that plan to clips.json and returns the JSON paths of every issue validatePlan
    // reports.
    const auto issuesWith = [&](const fs::path& file) {
        ClipPlan made = VantrelJSON::decode<ClipPlan>(offBoundaries);
        BRoll item;
        item.id = "b1";
        item.start = 2;
        item.end = 4;
        item.file = file.string();
        made.clips[0].broll = {item};
        VantrelJSON::write(made, episode.path / "clips.json");
        std::vector<std::string> paths;
        for (const ValidationIssue& issue : open.validatePlan()) paths.push_back(issue.path);
        return paths;
    };
    EXPECT_EQ(issuesWith(own / "city.mp4"), std::vector<std::string>{});
    // The file outside the chosen folder is flagged at the item's file field, and nothing else is
    // flagged.
    EXPECT_EQ(issuesWith(elsewhere / "city.mp4"), std::vector<std::string>{"$.clips[0].broll[0].file"});
}

TEST(UsageLimit, PausesOnThePlanStepAndResumesAMinuteAfterTheResetInTheSameSession) {
    AgentEpisode episode;
    episode.world.now += hours(3); // 13:00
    // The reset is one hour after the shifted clock. The resume timer should wait that hour plus
    // one minute, which is 61 minutes.
    const auto reset = episode.world.now + hours(1);
    const auto resetEpoch = duration_cast<seconds>(reset.time_since_epoch()).count();
    // Run 1 reports a usage limit with a reset time in epoch seconds. Run 2 is the resumed run in
    // the same session S2, which writes the plan and the copy.
    episode.world.givesRun(1, test::limitScript("S2", resetEpoch));
    episode.world.givesRun(2, {test::initEvent("S2"), test::resultEvent("S2", "Wrote 2 clips.")}, offBoundaries,
                           validCopy);
    EpisodeController& open = episode.open();
    open.planClips();
    ASSERT_TRUE(episode.waitForRuns(open, 1));
    ASSERT_TRUE(test::waitFor([&] { return open.isPaused(); }));

    EXPECT_EQ(open.status(), EpisodeStatus::Paused);
    EXPECT_TRUE(open.hasResetTime());
    EXPECT_EQ(open.property("pausedUntil").toDateTime(), QDateTime::fromSecsSinceEpoch(resetEpoch, QTimeZone::utc()));
    EXPECT_EQ(open.pausedUntilDate(), QDateTime::fromSecsSinceEpoch(resetEpoch, QTimeZone::utc()));
    const StepState paused = episode.step(Step::plan);
    EXPECT_EQ(paused.phase, StepState::Phase::paused);
    // The pause is kept in the plan step's message as JSON with the agent kind, reset time,
    // session and skill. That is what lets a later launch resume it.
    EXPECT_EQ(paused.message, "{\n  \"agent\": \"claude\",\n  \"reset_at\": \"2026-01-01T14:00:00Z\",\n  \"session\": "
                              "\"S2\",\n  \"skill\": \"clip-finder\"\n}");
    ASSERT_EQ(episode.world.timers->live().size(), 1u);
    // Exactly one resume timer is armed: 60 minutes to the reset plus 1 minute of slack.
    EXPECT_EQ(episode.world.timers->live().front()->wait, minutes(61));
    EXPECT_EQ(open.resumeDue(), reset + minutes(1));
    // A limit pause is not a problem shown to the user.
    EXPECT_FALSE(open.problem());

    // The clock is moved to the due time before the timer fires, so the controller treats the
    // resume as due.
    episode.world.now = reset + minutes(1);
    ASSERT_TRUE(episode.world.timers->fireLast());
    EXPECT_FALSE(open.isPaused());
    // Firing the timer unpauses the episode and marks the plan step running again before the new
    // call is recorded.
    EXPECT_EQ(episode.step(Step::plan).phase, StepState::Phase::running);
    ASSERT_TRUE(episode.waitForRuns(open, 2));
    const auto calls = episode.world.calls();
    // The resumed call sends the continue prompt into the paused session, not the original plan
    // prompt.
    EXPECT_EQ(QString::fromStdString(prompt(calls[1])), AgentPrompts::continueAfterLimit());
    EXPECT_EQ(session(calls[1]), "S2");
    ASSERT_TRUE(test::waitFor([&] { return episode.step(Step::plan).phase == StepState::Phase::done; }));
    EXPECT_EQ(open.clipCount(), 2);
}

// Recorded event lines in which the tool tells of the limit without an error
// result: the run pauses the episode, and the plan it left is not sent back.
TEST(UsageLimit, ALimitToldOnlyInTheAgentsWordsOrAnUnflaggedResultPauses) {
    struct Case {
        const char* name;
        const char* agent;
        std::vector<std::string> lines;
    };
    // A limit text carrying an epoch reset time. The pause must end at that instant.
    const std::string limitText = "Claude AI usage limit reached|1767265200"; // 11:00
    const std::vector<Case> cases{
        {"an assistant text", "claude",
         {test::initEvent("S4"),
          R"({"type":"assistant","message":{"id":"msg_01","type":"message","role":"assistant","content":[{"type":"text","text":")" +
              limitText + R"("}]},"session_id":"S4"})",
          test::resultEvent("S4", "Stopped early.")}},
        {"a result without an error flag", "claude",
         {test::initEvent("S4"),
          R"({"type":"result","subtype":"success","result":")" + limitText + R"(","session_id":"S4"})"}},
        {"a Codex agent message", "codex",
         {R"({"type":"thread.started","thread_id":"S4"})", R"({"type":"turn.started"})",
          R"({"type":"item.completed","item":{"id":"item_0","type":"agent_message","text":"You've hit your usage limit. Try again in 1 hour."}})",
          R"({"type":"turn.completed","usage":{"input_tokens":10,"output_tokens":2}})"}},
    };
    for (const Case& c : cases) {
        AgentEpisode episode;
        ProjectInfo info = episode.stored();
        info.agent = c.agent;
        // The stored agent is changed before the controller opens, so that agent's event format is
        // parsed.
        VantrelJSON::write(info, episode.path / "project.json");
        // Each run also leaves a flawed plan. Because the run paused, no fix run is started, so
        // exactly one call is expected.
        episode.world.givesRun(1, c.lines, threeErrors);
        EpisodeController& open = episode.open();
        open.planClips();
        ASSERT_TRUE(episode.waitForRuns(open, 1)) << c.name;
        ASSERT_TRUE(test::waitFor([&] { return open.isPaused(); }, 5000)) << c.name;
        EXPECT_EQ(episode.step(Step::plan).phase, StepState::Phase::paused) << c.name;
        EXPECT_EQ(open.pausedUntilDate(), QDateTime::fromSecsSinceEpoch(1767265200, QTimeZone::utc())) << c.name;
        // The step message must read back as a pause note carrying the session the events
        // reported.
        const auto note = PauseNote::fromMessage(episode.step(Step::plan).message);
        ASSERT_TRUE(note) << c.name;
        EXPECT_EQ(note->session, "S4") << c.name;
        EXPECT_FALSE(open.problem()) << c.name;
        EXPECT_EQ(episode.world.calls().size(), 1u) << c.name;
    }
}

TEST(UsageLimit, AResumeDueWhileTheAgentIsBusyWaitsForItInsteadOfBeingLost) {
    AgentEpisode episode({{"transcribe", "done"}, {"plan", "done"}});
    // The plan is already on disk, so the change request has something to edit.
    test::writeFile(episode.path / "clips.json", offBoundaries);
    const auto reset = episode.world.now + hours(1);
    episode.world.givesRun(1, test::limitScript("S5", duration_cast<seconds>(reset.time_since_epoch()).count()));
    // A request the user makes while paused, still going when the resume is due.
    const fs::path release = episode.world.temp / "release";
    episode.world.givesRun(2, {test::initEvent("S6"), test::resultEvent("S6", "Changed.")});
    // The change run is held until the release file is written, so it is still running when the
    // resume falls due.
    episode.world.holdsRun(2, release);
    episode.world.givesRun(3, {test::initEvent("S5"), test::resultEvent("S5", "Wrote 2 clips.")}, offBoundaries,
                           validCopy);
    EpisodeController& open = episode.open();
    open.planClips();
    ASSERT_TRUE(episode.waitForRuns(open, 1));
    ASSERT_TRUE(test::waitFor([&] { return open.isPaused(); }));
    // The change request is accepted while paused. It leaves the episode paused.
    open.requestChange(QStringLiteral("Shorter hooks"), QString());
    ASSERT_TRUE(open.agent()->isRunning());

    episode.world.now = reset + minutes(1);
    // The due timer finds the agent busy. Instead of dropping the resume, it re-arms for one more
    // minute, which makes two armed entries in total.
    ASSERT_TRUE(episode.world.timers->fireLast());
    EXPECT_TRUE(open.isPaused());
    ASSERT_EQ(episode.world.timers->armed.size(), 2u); // armed again
    EXPECT_TRUE(episode.world.timers->armed.back().handle);
    EXPECT_EQ(episode.world.timers->armed.back().wait, minutes(1));
    // Only the change request ran (its stand-in records the call once it is up).
    EXPECT_TRUE(test::waitFor([&] { return episode.world.calls().size() >= 2u; }));
    EXPECT_EQ(episode.world.calls().size(), 2u);

    test::writeFile(release, "");
    ASSERT_TRUE(test::waitFor([&] { return !open.agent()->isRunning(); }, 20000));
    // Once the change run has ended, the re-armed one-minute wait is moved past and fired. This
    // time the resume runs in S5.
    episode.world.now += minutes(1);
    ASSERT_TRUE(episode.world.timers->fireLast());
    EXPECT_FALSE(open.isPaused());
    ASSERT_TRUE(episode.waitForRuns(open, 3));
    EXPECT_EQ(QString::fromStdString(prompt(episode.world.calls()[2])), AgentPrompts::continueAfterLimit());
    EXPECT_EQ(session(episode.world.calls()[2]), "S5");
}

TEST(UsageLimit, TheSystemWaitCountsWallClockTimeSoASleepDoesNotDelayTheResume) {
    // Waits are measured against this injected clock rather than against the time that has run on
    // the timer itself.
    PipelineEffects::Instant now = PipelineEffects::Instant(seconds(1767261600));
    QObject owner;
    int fired = 0;
    const auto after = PipelineEffects::wallClockAfter([&] { return now; }, milliseconds(20));
    after(hours(2), &owner, [&] { ++fired; });
    // A second, shorter wait whose object is deleted at once. Deleting the returned object cancels
    // it, so the +10 must never show up.
    QObject* dropped = after(hours(1), &owner, [&] { fired += 10; });
    delete dropped; // a cancelled wait never fires
    // After 119 of the 120 minutes, nothing has fired yet.
    now += minutes(119);
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 0);
    now += minutes(1); // asleep for two hours: the timer's own count is far from done
    // Only a few real milliseconds have passed, but the clock has moved two hours, so the two-hour
    // wait fires within the 5 s poll.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired > 0; }, 5000));
    EXPECT_EQ(fired, 1);
}

TEST(UsageLimit, ASessionGoesOnOnlyWithTheToolThatMadeIt) {
    AgentEpisode episode;
    // A limit with no reset time, so the pause waits for an explicit resume.
    episode.world.givesRun(1, test::limitScript("S7", std::nullopt));
    episode.world.givesRun(2, {R"({"type":"thread.started","thread_id":"T1"})", R"({"type":"turn.completed"})"},
                           offBoundaries, validCopy);
    EpisodeController& open = episode.open();
    open.planClips();
    ASSERT_TRUE(episode.waitForRuns(open, 1));
    ASSERT_TRUE(test::waitFor([&] { return open.isPaused(); }));
    // The user picks Codex for this episode while it is paused.
    ProjectInfo info = episode.stored();
    info.agent = "codex";
    VantrelJSON::write(info, episode.path / "project.json");
    open.reload();
    ASSERT_EQ(open.agentKind(), AgentKind::codex);
    // resumeAfterLimit now runs with the other tool. The session recorded by the first tool must
    // not be passed on.
    open.resumeAfterLimit();
    ASSERT_TRUE(episode.waitForRuns(open, 2));
    const auto call = episode.world.calls()[1];
    EXPECT_EQ(std::find(call.begin(), call.end(), "S7"), call.end()) << nlohmann::json(call).dump();
    // Neither the old session id nor a resume argument may appear anywhere in the new call.
    EXPECT_EQ(std::find(call.begin(), call.end(), "resume"), call.end()) << nlohmann::json(call).dump();
}

TEST(UsageLimit, APauseOutlivesARelaunchWithOrWithoutAResetTime) {
    // Both cases use the same relaunch timing: the reset is 40 minutes out and the app reopens 30
    // minutes in.
    for (const bool withReset : {true, false}) {
        AgentEpisode episode;
        const auto reset = episode.world.now + minutes(40);
        episode.world.givesRun(1, test::limitScript("S9", withReset ? std::optional(duration_cast<seconds>(
                                                                              reset.time_since_epoch())
                                                                              .count())
                                                                    : std::nullopt));
        episode.world.givesRun(2, {test::initEvent("S9"), test::resultEvent("S9", "Done.")}, offBoundaries, validCopy);
        {
            EpisodeController& open = episode.open();
            open.planClips();
            ASSERT_TRUE(episode.waitForRuns(open, 1));
            ASSERT_TRUE(test::waitFor([&] { return open.isPaused(); }));
            EXPECT_EQ(open.hasResetTime(), withReset);
            // Only a known reset time arms a resume timer.
            EXPECT_EQ(episode.world.timers->live().size(), withReset ? 1u : 0u);
        }

        // Opened again 30 minutes later, ten minutes before the reset.
        episode.world.timers->armed.clear();
        episode.relaunch();
        episode.world.now += minutes(30);
        EpisodeController& again = episode.open();
        EXPECT_TRUE(again.isPaused()) << withReset;
        EXPECT_EQ(again.hasResetTime(), withReset);
        if (withReset) {
            ASSERT_EQ(episode.world.timers->live().size(), 1u);
            // Ten minutes remain until the reset, plus one minute of slack, so the wait is 11
            // minutes.
            EXPECT_EQ(episode.world.timers->live().front()->wait, minutes(11));
        } else {
            EXPECT_TRUE(episode.world.timers->live().empty());
        }
        // "Try now" goes on at once in the recorded session; an armed timer is dropped.
        again.resumeAfterLimit();
        EXPECT_FALSE(again.isPaused());
        // Resuming by hand before the timer fires drops the armed timer, so it cannot start a
        // second run.
        EXPECT_TRUE(episode.world.timers->live().empty());
        ASSERT_TRUE(episode.waitForRuns(again, 2));
        EXPECT_EQ(session(episode.world.calls()[1]), "S9");
    }
}

TEST(UsageLimit, AWriterThatHitsTheLimitResumesOnItsOwnStepAndGivesThePlanStepBack) {
    AgentEpisode episode({{"transcribe", "done"}, {"plan", "done"}});
    test::writeFile(episode.path / "clips.json", offBoundaries);
    // The writer run hits the limit in session W1. The plan is already on disk, so only the write
    // step is involved.
    episode.world.givesRun(1, test::limitScript("W1", std::nullopt));
    episode.world.givesRun(2, {test::initEvent("W1"), test::resultEvent("W1", "Wrote the copy.")}, std::nullopt,
                           validCopy);
    EpisodeController& open = episode.open();
    ASSERT_TRUE(open.runAgent(AgentPrompts::writer, AgentPrompts::writeCopy(), Step::write));
    ASSERT_TRUE(episode.waitForRuns(open, 1));
    ASSERT_TRUE(test::waitFor([&] { return open.isPaused(); }));
    // The pause note is stored on the plan step even though the writer was running, with skill
    // "writer" and session W1.
    const auto note = PauseNote::fromMessage(episode.step(Step::plan).message);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->skill, "writer");
    EXPECT_EQ(note->session, "W1");
    EXPECT_EQ(episode.step(Step::plan).phase, StepState::Phase::paused);

    open.resumeAfterLimit();
    // The writer runs on the write step; the plan step is done again.
    EXPECT_EQ(episode.step(Step::write).phase, StepState::Phase::running);
    EXPECT_EQ(episode.step(Step::plan).phase, StepState::Phase::done);
    EXPECT_FALSE(open.isPlanning());
    ASSERT_TRUE(episode.waitForRuns(open, 2));
    EXPECT_EQ(QString::fromStdString(prompt(episode.world.calls()[1])), AgentPrompts::continueAfterLimit());
    ASSERT_TRUE(test::waitFor([&] { return episode.step(Step::write).phase == StepState::Phase::done; }));
    EXPECT_EQ(episode.step(Step::plan).phase, StepState::Phase::done);
    EXPECT_FALSE(open.isPaused());
}

TEST(UsageLimit, AHandEditedStepIsNoPauseAndStoppingTheEpisodeDropsThePendingResume) {
    {
        AgentEpisode episode;
        auto record = VantrelJSON::read<ProjectInfo>(episode.path / "project.json");
        // A paused phase whose message is free text and not a pause note.
        record.steps["plan"] = StepState{StepState::Phase::paused, 0, "paused by hand", record.updatedAt};
        VantrelJSON::write(record, episode.path / "project.json");
        EpisodeController& open = episode.open();
        EXPECT_FALSE(open.isPaused());
        // The pause is set directly with no reset time. Resuming afterwards still starts no run
        // and leaves the episode unpaused.
        open.setPausedUntil(std::optional(std::optional<QDateTime>()));
        open.resumeAfterLimit();
        EXPECT_FALSE(open.isPaused());
        EXPECT_TRUE(episode.world.calls().empty());
    }
    {
        AgentEpisode episode;
        episode.world.givesRun(1, test::limitScript("S1", duration_cast<seconds>(
                                                              (episode.world.now + hours(2)).time_since_epoch())
                                                              .count()));
        EpisodeController& open = episode.open();
        open.planClips();
        ASSERT_TRUE(test::waitFor([&] { return open.isPaused(); }));
        ASSERT_EQ(episode.world.timers->live().size(), 1u);
        open.cancelAll();
        EXPECT_TRUE(episode.world.timers->live().empty());
        // cancelAll removed the live resume timer, so there is nothing left for fireLast to fire.
        EXPECT_FALSE(episode.world.timers->fireLast());
    }
}

TEST(UsageLimit, ContinuingWithTheOtherAgentSavesItAndPlansMore) {
    AgentEpisode episode;
    episode.world.givesRun(1, test::limitScript("S1", std::nullopt));
    episode.world.givesRun(2, {test::initEvent("X"), test::resultEvent("X", "More.")}, offBoundaries, validCopy);
    EpisodeController& open = episode.open();
    // Not paused: only the agent changes.
    open.planMoreClips(AgentKind::codex);
    EXPECT_EQ(episode.stored().agent, "codex");
    EXPECT_TRUE(episode.world.calls().empty());
    open.planMoreClips(AgentKind::claude);

    open.planClips();
    ASSERT_TRUE(test::waitFor([&] { return open.isPaused(); }));
    // Choosing the other agent by name while paused ends the pause, stores the choice and starts a
    // plan-more run with that tool.
    open.planMoreClipsWith(QStringLiteral("codex"));
    EXPECT_FALSE(open.isPaused());
    EXPECT_EQ(open.agentKind(), AgentKind::codex);
    ASSERT_TRUE(episode.waitForRuns(open, 2));
    const auto calls = episode.world.calls();
    // The first argument of the call is the program, so its file name shows which tool ran.
    EXPECT_EQ(fs::path(calls[1][0]).filename(), "codex");
    EXPECT_NE(std::find(calls[1].begin(), calls[1].end(), AgentPrompts::planMoreClips().toStdString()), calls[1].end());
}

} // namespace
} // namespace vantrel
