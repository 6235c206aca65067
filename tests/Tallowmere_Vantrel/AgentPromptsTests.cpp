// The fixed texts the episode gives the agent, the pause note as stored in
// project.json, the wait before resuming, and which clip span is analysed next.

#include "Model/VantrelJSON.h"
#include "Pipeline/AgentPrompts.h"
#include "Pipeline/PauseNote.h"
#include "Pipeline/SpanPass.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Pins the exact texts AgentPrompts gives the agent for planning, story clips, changes, posting
// and plan problems. It also checks how a PauseNote is written to and read back from its JSON
// message, how long resumeWait waits, and which clip span SpanPass picks for the next analysis.
// planBase is the planning text every planClips case starts from, and the cases show what gets
// appended to it.
const QString planBase = QStringLiteral("Plan the clips for this episode. Use the clip-finder skill: read "
                                        ".skills/clip-finder/SKILL.md and follow it exactly, together with AGENTS.md.");

TEST(AgentPrompts, PlanningAddsTheTopicAndALayoutOtherThanAuto) {
    struct Case {
        std::string topic;
        std::optional<LayoutMode> layout;
        QString expected;
    };
    // An empty topic and the auto layout add nothing. A topic is appended word for word, with its
    // spaces and quotes kept, and a layout other than auto adds its own sentence after it.
    const Case cases[] = {
        {"", std::nullopt, planBase},
        {"", LayoutMode::autoLayout, planBase},
        {"pricing", LayoutMode::split,
         planBase + " The creator wants clips about: pricing. Use the split layout for every clip."},
        // The creator's words go in exactly as stored.
        {"  \"tariffs\" ", std::nullopt, planBase + " The creator wants clips about:   \"tariffs\" ."},
        {"", LayoutMode::screenshare, planBase + " Use the screenshare layout for every clip."},
    };
    for (const Case& c : cases) {
        PlanRequest request;
        request.prompt = c.topic;
        request.layout = c.layout;
        EXPECT_EQ(AgentPrompts::planClips(request), c.expected) << c.topic;
    }
}

TEST(AgentPrompts, RequestTextsNameTheirSkillAndQuoteTheUser) {
    EXPECT_EQ(AgentPrompts::storyClip(QStringLiteral("the pricing story")),
              "The creator asked for a new story clip: \"the pricing story\". Use the clip-editor skill: read "
              ".skills/clip-editor/SKILL.md and follow its Story clips section, together with AGENTS.md. Keep it "
              "under 60 seconds unless the request asks for another length.");
    // clipReference carries both the clip's id and the number it is shown with, and the creator's
    // request is quoted inside double quotes.
    EXPECT_EQ(AgentPrompts::change(AgentPrompts::clipReference(QStringLiteral("c07"), 3), QStringLiteral("shorter")),
              "The creator asked for this change to clip c07 (shown as clip 3): \"shorter\". Use the clip-editor "
              "skill: read .skills/clip-editor/SKILL.md and follow it, together with AGENTS.md.");
    EXPECT_FALSE(AgentPrompts::planMoreClips().contains(QStringLiteral("AGENTS.md")));
    EXPECT_TRUE(AgentPrompts::planMoreClips().endsWith(QStringLiteral("keep them and add the rest.")));
    EXPECT_EQ(AgentPrompts::postingPlan(QDate(2026, 3, 4), {Platform::youtube, Platform::x}),
              "Plan when to post the clips. Use the posting-planner skill: read .skills/posting-planner/SKILL.md and "
              "follow it. Start on 2026-03-04. Platforms: youtube, x.");
    // With no platforms, nothing follows "Platforms: " before the closing full stop.
    EXPECT_TRUE(AgentPrompts::postingPlan(QDate(2026, 3, 4), {}).endsWith(QStringLiteral(". Platforms: .")));
}

TEST(AgentPrompts, TheFixPromptListsEachProblemOnItsOwnLine) {
    const std::vector<ValidationIssue> issues{
        {ValidationIssue::Severity::error, "$.clips[0].hook", "is empty"},
        {ValidationIssue::Severity::error, "$.clips[1].end", "must be after start"},
    };
    // Each issue becomes "severity: path: message" on its own line after the opening text, with no
    // newline after the last one.
    EXPECT_EQ(AgentPrompts::fixPlan(issues),
              "vantrel validate . found these problems in clips.json. Fix them, then run vantrel validate . until "
              "it's valid:\nerror: $.clips[0].hook: is empty\nerror: $.clips[1].end: must be after start");
    // One problem still reads "problems".
    EXPECT_EQ(AgentPrompts::remainingProblems(1),
              "The clip plan still has 1 problems. Ask for a fix in the prompt bar, or edit the clips.");
}

TEST(AgentPrompts, StepsAndSummaries) {
    // Only clipFinder and writer map to a step; clipEditor writes the plan though it has no step,
    // and writer has a step but doesn't write the plan.
    EXPECT_EQ(AgentPrompts::stepOf(AgentPrompts::clipFinder), Step::plan);
    EXPECT_EQ(AgentPrompts::stepOf(AgentPrompts::writer), Step::write);
    EXPECT_EQ(AgentPrompts::stepOf(AgentPrompts::clipEditor), std::nullopt);
    EXPECT_EQ(AgentPrompts::stepOf(AgentPrompts::postingPlanner), std::nullopt);
    EXPECT_TRUE(AgentPrompts::writesPlan(AgentPrompts::clipEditor));
    EXPECT_FALSE(AgentPrompts::writesPlan(AgentPrompts::writer));

    // summaryLine returns the first line that isn't empty. A line of spaces counts and is returned
    // as it is, and text made only of newlines gives nullopt.
    const std::pair<QString, std::optional<QString>> summaries[] = {
        {QStringLiteral("Wrote 12 clips.\nDetails"), QStringLiteral("Wrote 12 clips.")},
        {QStringLiteral("\n\nThird line\nfourth"), QStringLiteral("Third line")},
        {QStringLiteral("\n  \nafter"), QStringLiteral("  ")},
        {QStringLiteral("\n\n"), std::nullopt},
    };
    for (const auto& [text, expected] : summaries) EXPECT_EQ(AgentPrompts::summaryLine(text), expected) << text.toStdString();
}

TEST(PauseNote, IsStoredWithSortedSnakeCaseKeysAndOnlyNotesReadBack) {
    PauseNote note;
    note.resetAt = *VantrelJSON::parseDate("2026-01-01T14:00:00Z");
    note.session = "S2";
    note.skill = "clip-finder";
    const auto message = note.message();
    ASSERT_TRUE(message);
    // Keys come out sorted and in snake case, indented by two spaces, and planBefore, never set
    // here, is left out.
    EXPECT_EQ(*message, "{\n  \"reset_at\": \"2026-01-01T14:00:00Z\",\n  \"session\": \"S2\",\n  \"skill\": \"clip-finder\"\n}");
    EXPECT_EQ(PauseNote::fromMessage(message), note);

    PauseNote bare;
    bare.skill = "writer";
    bare.planBefore = StepState{StepState::Phase::done, 1.0, std::nullopt, *VantrelJSON::parseDate("2026-01-01T09:00:00Z")};
    // A note with only skill and planBefore, no session or reset time, also reads back equal.
    EXPECT_EQ(PauseNote::fromMessage(bare.message()), bare);

    // Nothing, plain text, an empty object, an object with only a session, and an array are all
    // read as no note.
    for (const std::optional<std::string>& other :
         {std::optional<std::string>(), std::optional<std::string>("Stopped"), std::optional<std::string>("{}"),
          std::optional<std::string>("{\"session\": \"S\"}"), std::optional<std::string>("[\"skill\"]")})
        EXPECT_FALSE(PauseNote::fromMessage(other)) << other.value_or("none");
}

TEST(PauseNote, ResumesAMinuteAfterTheResetOrAMinuteFromNow) {
    using namespace std::chrono;
    const Date now = *VantrelJSON::parseDate("2026-01-01T13:00:00Z");
    // The wait is the time until the reset plus one minute, and a reset already past gives just
    // the minute: one hour ahead waits 61 minutes, three hours ago waits 1.
    EXPECT_EQ(resumeWait(now, now + hours(1)), minutes(61));
    EXPECT_EQ(resumeWait(now, now + minutes(10)), minutes(11));
    EXPECT_EQ(resumeWait(now, now - hours(3)), minutes(1));
    // Weeks ahead are still a plain wait.
    EXPECT_EQ(resumeWait(now, now + hours(24 * 60)), hours(24 * 60) + minutes(1));
}

// Each story span becomes a StoryPart with the same start and end and an empty third field.
Clip promptClip(const std::string& id, double start, double end, std::vector<TimeSpan> story = {}) {
    Clip made;
    made.id = id;
    made.start = start;
    made.end = end;
    for (const TimeSpan& part : story) made.story.push_back(StoryPart{part.start, part.end, std::nullopt});
    return made;
}

TEST(SpanPass, FindsTheFirstUncoveredSpanInPlanOrder) {
    VisualAnalysis analysis;
    analysis.analysed = {{0, 10}, {50, 60}};
    ClipPlan plan;
    // c01, from 1 to 9.96, lies inside the analysed 0 to 10, so c02, from 12 to 40.5, is the first
    // uncovered span; c03 has the same span and is never reached.
    plan.clips = {promptClip("c01", 1, 9.96), promptClip("c02", 12.0, 40.5), promptClip("c03", 12.0, 40.5)};
    EXPECT_EQ(SpanPass::firstUncovered(plan, &analysis), (SpanPass::Uncovered{"c02", {12.0, 40.5}}));
    // Without an analysis there is nothing to extend.
    EXPECT_EQ(SpanPass::firstUncovered(plan, nullptr), std::nullopt);
    // A span set aside after a failed run is passed over.
    EXPECT_EQ(SpanPass::firstUncovered(plan, &analysis, {{12.0, 40.5}}), std::nullopt);

    // A story clip: only its uncovered part.
    ClipPlan story;
    // Of the parts, 1 to 5 lies in 0 to 10 and 52 to 58 lies in 50 to 60, leaving 20 to 25.
    story.clips = {promptClip("c04", 1, 58, {{1, 5}, {20, 25}, {52, 58}})};
    EXPECT_EQ(SpanPass::firstUncovered(story, &analysis), (SpanPass::Uncovered{"c04", {20, 25}}));
    // 19.97 to 25.03 covers 20 to 25, so nothing is left.
    analysis.analysed.push_back({19.97, 25.03});
    EXPECT_EQ(SpanPass::firstUncovered(story, &analysis), std::nullopt);
}

} // namespace
} // namespace vantrel
