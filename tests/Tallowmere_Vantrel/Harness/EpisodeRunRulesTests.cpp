// The episode run's rules: which earlier episode it picks up, its log lines,
// the planning wait's passes over time and the clips the editor checks open.

#include "Harness/EpisodeRunRules.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::EpisodeRunRules;

namespace {

Clip runClip(const char* id, double start, double end, std::optional<std::string> title = std::nullopt) {
    Clip c;
    c.id = id;
    c.start = start;
    c.end = end;
    c.hook = std::string("hook of ") + id;
    c.title = std::move(title);
    return c;
}

TEST(EpisodeRunNames, EarlierEpisodeTitleIsTheFileNameWithoutItsLastExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/videos/two-voices.mp4", "two-voices"},
        {"/videos/talk.final.mov", "talk.final"},
        {"/videos/no-extension", "no-extension"},
        {"/videos/.hidden", ".hidden"},
        {"relative name.mkv", "relative name"},
    };
    // Only the text after the last dot is cut. A name whose only dot leads it (".hidden") keeps
    // it, and folders are dropped.
    for (const auto& [path, title] : cases) EXPECT_EQ(episodeTitleFor(path), title) << path;
}

TEST(EpisodeRunLines, SignInWindowsAndRenderLines) {
    // The line joins the path, or "not found" when there is none, with the sign-in text, and the
    // plan name is shown in brackets.
    EXPECT_EQ(claudeLine(QStringLiteral("/home/u/.local/bin/claude"), AgentSignIn::signedIn(QStringLiteral("max"))),
              "Claude Code at /home/u/.local/bin/claude, sign-in signedIn(max)");
    EXPECT_EQ(claudeLine(std::nullopt, AgentSignIn::notInstalled()), "Claude Code at not found, sign-in notInstalled");
    // A sign-in without a plan prints nil in the brackets.
    EXPECT_EQ(signInText(AgentSignIn::signedIn()), "signedIn(nil)");
    EXPECT_EQ(signInText(AgentSignIn::signedOut()), "signedOut");
    EXPECT_TRUE(isSignedIn(AgentSignIn::signedIn()));
    EXPECT_FALSE(isSignedIn(AgentSignIn::signedOut()));
    EXPECT_FALSE(isSignedIn(AgentSignIn::notInstalled()));

    EXPECT_EQ(windowsLine({{"QQuickWindowQmlImpl", true}, {"QWindow", false}}),
              "Windows: QQuickWindowQmlImpl visible true, QWindow visible false");
    // With no windows, the prefix and its trailing space remain.
    EXPECT_EQ(windowsLine({}), "Windows: ");

    // Seconds are printed whole: 12.4 gives 12 and 0.2 gives 0. An empty id list leaves two
    // spaces.
    EXPECT_EQ(renderedLine({"c01", "c02"}, 12.4, true), "Rendered c01, c02 on demand in 12 s: ok");
    EXPECT_EQ(renderedLine({}, 0.2, false), "Rendered  on demand in 0 s: failed");
}

TEST(EpisodeRunLines, FileCheckLineShowsSpanSizeAndTitleElseHook) {
    Clip rendered = runClip("c01", 1.25, 9.3, "A title with %1 in it");
    rendered.status = ClipStatus::rendered;
    // The span is 9.3 − 1.25 = 8.05, printed to one decimal as 8.1. 1234567 bytes prints as 1.2
    // MB. The %1 in the title comes out literally rather than being filled in.
    EXPECT_EQ(clipCheckLine(rendered, 1234567), "c01 rendered 8.1 s span, 1.2 MB: A title with %1 in it");
    EXPECT_EQ(clipCheckLine(runClip("c02", 0, 4), 0), "c02 planned 4.0 s span, 0 bytes: hook of c02");
    // The unit is singular only for exactly one byte.
    EXPECT_EQ(byteCount(1), "1 byte");
    EXPECT_EQ(byteCount(999), "999 bytes");
}

TEST(EpisodeRunDefaults, RequestWithoutProjectInfo) {
    const PlanRequest request = defaultPlanRequest();
    EXPECT_EQ(request.minLength, 30);
    EXPECT_EQ(request.maxLength, 90);
    EXPECT_FALSE(request.timeframe);
    EXPECT_TRUE(request.prompt.empty());
    EXPECT_EQ(request.targetCount, 15);
    EXPECT_EQ(request.aspect, Aspect::vertical);
    EXPECT_FALSE(request.layout);
}

// statusName is always "finding-clips" here, which is why most expected shots below name it.
PlanningView view(const char* line, int clips = 0, bool running = true, bool copy = false) {
    PlanningView v;
    v.statusLine = line;
    v.statusName = QStringLiteral("finding-clips");
    v.clips = clips;
    v.agentRunning = running;
    v.copyLoaded = copy;
    return v;
}

TEST(EpisodeRunPlanning, AStateHeldFor100SecondsIsRepeatedWithStillAbout46And92SecondsLater) {
    PlanningState state;
    QStringList written;
    // One pass a second for 100 s. A line is written at 1 s when the status first appears, then
    // repeated with "still" every 46 s, at 47 and 93.
    for (int second = 1; second <= 100; ++second) {
        const PlanningPass pass = planningPass(view("Finding clips · 0/0 rendered · copy false"), second, state);
        EXPECT_FALSE(pass.done);
        // Each written line has a matching shot.
        EXPECT_EQ(pass.lines.size(), pass.shots.size());
        written += pass.lines;
    }
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[0], "1s Finding clips · 0/0 rendered · copy false");
    EXPECT_EQ(written[1], "47s still Finding clips · 0/0 rendered · copy false");
    EXPECT_EQ(written[2], "93s still Finding clips · 0/0 rendered · copy false");
}

TEST(EpisodeRunPlanning, WaitEndsOnProblemOnDoneOrAtTheLimit) {
    struct Case {
        const char* name;
        PlanningView view;
        double elapsed;
        QStringList lines;
        QStringList shots;
        bool done;
    };
    PlanningView problem = view("Needs attention · 0/0 rendered · copy false");
    problem.statusName = QStringLiteral("needs-attention");
    problem.problem = QStringLiteral("Transcription stopped");
    PlanningView withActivity = view("Finding clips · 0/3 rendered · copy false", 3, true);
    withActivity.activity = QStringLiteral("Reading transcript.json");
    // The elapsed time is cut to whole seconds (5.9 prints as 5s). Activity is appended while the
    // agent runs. A problem adds a second line and a "problem" shot and ends the wait. Done needs
    // clips, a stopped agent and loaded copy. 2700 s ends the wait at the limit.
    const Case cases[] = {
        {"still planning", view("Finding clips · 0/0 rendered · copy false"), 5.9,
         {"5s Finding clips · 0/0 rendered · copy false"}, {"finding-clips"}, false},
        {"agent activity", withActivity, 7,
         {"7s Finding clips · 0/3 rendered · copy false · agent: Reading transcript.json"}, {"finding-clips"}, false},
        {"problem", problem, 12,
         {"12s Needs attention · 0/0 rendered · copy false", "12s Problem shown: Transcription stopped"},
         {"needs-attention", "problem"}, true},
        {"done", view("Ready · 0/4 rendered · copy true", 4, false, true), 30,
         {"30s Ready · 0/4 rendered · copy true", "30s Done: 4 clips planned, copy written"}, {"finding-clips"}, true},
        {"clips but the agent still writes", view("Finding clips · 0/4 rendered · copy true", 4, true, true), 30,
         {"30s Finding clips · 0/4 rendered · copy true"}, {"finding-clips"}, false},
        {"no clips, copy written", view("Idle · 0/0 rendered · copy true", 0, false, true), 30,
         {"30s Idle · 0/0 rendered · copy true"}, {"finding-clips"}, false},
        {"limit", view("Finding clips · 0/0 rendered · copy false"), 2700,
         {"2700s Finding clips · 0/0 rendered · copy false"}, {"finding-clips"}, true},
    };
    for (const Case& c : cases) {
        // A fresh state for each case makes every first pass count as a change, and the pass
        // stores the view's status line as the last one.
        PlanningState state;
        const PlanningPass pass = planningPass(c.view, c.elapsed, state);
        EXPECT_EQ(pass.lines, c.lines) << c.name;
        EXPECT_EQ(pass.shots, c.shots) << c.name;
        EXPECT_EQ(pass.done, c.done) << c.name;
        EXPECT_EQ(state.lastStatus, c.view.statusLine) << c.name;
    }
    // A run that picks up a finished episode ends on its first pass, and an
    // unchanged status writes nothing but the closing line.
    PlanningState state{QStringLiteral("Ready · 0/4 rendered · copy true"), 1};
    const PlanningPass pass = planningPass(view("Ready · 0/4 rendered · copy true", 4, false, true), 2, state);
    EXPECT_EQ(pass.lines, QStringList{"2s Done: 4 clips planned, copy written"});
    EXPECT_TRUE(pass.shots.isEmpty());
}

TEST(EpisodeRunEditor, TestClipsAreFirstShortestAndThirdWithRepeatsKept) {
    struct Case {
        const char* name;
        std::vector<Clip> ordered;
        std::vector<std::string> ids;
    };
    // Fewer than three clips gives none. Otherwise the picks are the first clip, the shortest of
    // the whole list (the earliest on a tie) and the third, and repeats are kept.
    const Case cases[] = {
        {"fewer than three", {runClip("a", 0, 10), runClip("b", 10, 20)}, {}},
        {"second shortest", {runClip("a", 0, 10), runClip("b", 10, 14), runClip("c", 20, 30)}, {"a", "b", "c"}},
        {"third shortest", {runClip("a", 0, 10), runClip("b", 10, 20), runClip("c", 20, 22)}, {"a", "c", "c"}},
        {"first shortest", {runClip("a", 0, 3), runClip("b", 10, 20), runClip("c", 20, 30)}, {"a", "a", "c"}},
        {"ties keep the first", {runClip("a", 0, 10), runClip("b", 10, 15), runClip("c", 20, 30), runClip("d", 40, 45)},
         {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> ids;
        for (const Clip& picked : editorTestClips(c.ordered)) ids.push_back(picked.id);
        EXPECT_EQ(ids, c.ids) << c.name;
    }
    // With matching ids, 4.5 gives 7.5, three seconds more. With different ids the limit is 3
    // whatever the length.
    EXPECT_EQ(playbackLimit("b", "b", 4.5), 7.5);
    EXPECT_EQ(playbackLimit("a", "b", 10), 3);
}

} // namespace
