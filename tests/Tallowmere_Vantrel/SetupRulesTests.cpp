// The set-up sheet's rules: first fill, clip-length chips, the stored request,
// refusals, the source card's texts, and the filmstrip and slider arithmetic.

#include "Setup/EpisodeAgent.h"
#include "Setup/SetupRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

using namespace SetupRules;

// Test project with a one-hour 1920×1080 source at 29.97 fps. Its plan fields (count 12, square, a
// prompt) show which parts a request keeps and which it drops.
ProjectInfo setupInfo(double minLength, double maxLength, std::optional<TimeSpan> timeframe = std::nullopt,
                     double duration = 3600) {
    ProjectInfo info;
    info.title = "Deep talk";
    info.agent = "claude";
    info.source.duration = duration;
    info.source.width = 1920;
    info.source.height = 1080;
    info.source.fps = 29.97;
    info.plan.minLength = minLength;
    info.plan.maxLength = maxLength;
    info.plan.timeframe = timeframe;
    info.plan.targetCount = 12;
    info.plan.aspect = Aspect::square;
    info.plan.prompt = "only the funny bits";
    return info;
}

// A row is chosen when its bounds lie inside the stored min and max. Stored bounds equal to Auto's
// own 15–90 s give Auto alone, and bounds that no row fits also give Auto.
TEST(SetupRules, FirstFillTakesTheRowsInsideTheStoredBounds) {
    struct Case {
        const char* name;
        std::optional<ProjectInfo> info;
        Lengths lengths;
        double from;
        double to;
    };
    // The span runs from 0 to the duration unless a timeframe is stored. Without a record both
    // ends are 0 and the title comes from the folder name.
    const Case cases[] = {
        {"Auto's own bounds: only Auto, though rows 2 and 3 fit", setupInfo(15, 90), {0}, 0, 3600},
        {"10 to 90 s: the three short rows", setupInfo(10, 90), {1, 2, 3}, 0, 3600},
        {"20 to 50 s: no row fits, so Auto", setupInfo(20, 50), {0}, 0, 3600},
        {"everything", setupInfo(0, 900), {1, 2, 3, 4, 5, 6, 7}, 0, 3600},
        {"a stored stretch", setupInfo(30, 60, TimeSpan{60, 600}), {2}, 60, 600},
        {"no project.json: the fallback 30 to 90 s", std::nullopt, {2, 3}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder name, preset id and agent passed in are copied into the choices; only the
        // title is overridden when there is a record.
        const Choices choices = firstFill(c.info, QStringLiteral("Talk folder"), QStringLiteral("clean"), AgentKind::codex);
        EXPECT_EQ(choices.lengths, c.lengths);
        EXPECT_EQ(choices.from, c.from);
        EXPECT_EQ(choices.to, c.to);
        EXPECT_EQ(choices.title, c.info ? QStringLiteral("Deep talk") : QStringLiteral("Talk folder"));
        EXPECT_EQ(choices.presetID, "clean");
        EXPECT_EQ(choices.agent, AgentKind::codex);
    }
}

// A stored split or four layout is kept as it is, while no stored layout gives autoLayout. The
// help text for four is the same as Auto's.
TEST(SetupRules, FirstFillKeepsAStoredLayoutEvenWhenNotOffered) {
    for (const LayoutMode mode : {LayoutMode::split, LayoutMode::four}) {
        ProjectInfo info = setupInfo(30, 90);
        info.plan.layout = mode;
        EXPECT_EQ(firstFill(info, {}, {}, AgentKind::claude).layout, mode);
    }
    EXPECT_EQ(firstFill(setupInfo(30, 90), {}, {}, AgentKind::claude).layout, LayoutMode::autoLayout);
    EXPECT_EQ(layoutHelp(LayoutMode::four), layoutHelp(LayoutMode::autoLayout));
    EXPECT_EQ(layoutHelp(LayoutMode::screenshare), "Screen shows the shared screen with the speaker's camera.");
}

// Turning on a row turns Auto off, and turning off the last row turns Auto back on. Auto clears
// every row and stays on when pressed again, so the set is never empty.
TEST(SetupRules, LengthChipsKeepAutoAloneAndNeverAllOff) {
    struct Step {
        int press;
        Lengths after;
    };
    // One user's presses in a row, each from the state the last one left.
    const Step steps[] = {
        {1, {1}},       // Auto gives way
        {1, {0}},       // the last chip off: Auto comes back
        {3, {3}},       {5, {3, 5}}, {2, {2, 3, 5}},
        {3, {2, 5}},    // off again
        {0, {0}},       // Auto clears the rest
        {0, {0}},       // and stays on when pressed again
    };
    Lengths lengths{0};
    for (const Step& step : steps) {
        lengths = toggleLength(lengths, step.press);
        EXPECT_EQ(lengths, step.after) << "after pressing " << step.press;
    }
    // Index 0 is Auto and rows 1 to 7 follow, so row 7 is the 600–900 s row.
    EXPECT_EQ(lengthLabels()[0], "Auto");
    EXPECT_EQ(lengthLabels()[7], "10m to 15m");
}

// The request spans the lowest minimum to the highest maximum among the chosen rows. For example
// rows 1 and 3 give 10–90 s, and the record's own 30–60 s and timeframe are ignored.
TEST(SetupRules, TheStoredRequestSpansTheChosenRows) {
    struct Case {
        const char* name;
        Lengths lengths;
        LayoutMode layout;
        double from;
        double to;
        double minLength;
        double maxLength;
        std::optional<TimeSpan> timeframe;
        std::optional<LayoutMode> storedLayout;
    };
    // An end within half a second of 0 or of the duration counts as unmoved. A moved end yields a
    // timeframe that keeps the other end as given, and autoLayout is stored as no layout.
    const Case cases[] = {
        {"nothing chosen: Auto's bounds", {}, LayoutMode::autoLayout, 0, 3600, 15, 90, std::nullopt, std::nullopt},
        {"Auto", {0}, LayoutMode::autoLayout, 0, 3600, 15, 90, std::nullopt, std::nullopt},
        {"rows 1 and 3 make one span", {1, 3}, LayoutMode::split, 0, 3600, 10, 90, std::nullopt, LayoutMode::split},
        {"ends moved by less than half a second", {2}, LayoutMode::fill, 0.4, 3599.6, 30, 60, std::nullopt,
         LayoutMode::fill},
        {"start moved by more", {7}, LayoutMode::autoLayout, 0.6, 3600, 600, 900, TimeSpan{0.6, 3600}, std::nullopt},
        {"end moved by more", {4, 6}, LayoutMode::screenshare, 0, 3599.4, 90, 600, TimeSpan{0, 3599.4},
         LayoutMode::screenshare},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanRequest request = requestFor(setupInfo(30, 60, TimeSpan{1, 2}), c.lengths, c.layout, c.from, c.to);
        EXPECT_EQ(request.minLength, c.minLength);
        EXPECT_EQ(request.maxLength, c.maxLength);
        EXPECT_EQ(request.timeframe, c.timeframe);
        EXPECT_EQ(request.layout, c.storedLayout);
        // The count and shape are kept; the sheet asks for no topics.
        EXPECT_EQ(request.targetCount, 12);
        EXPECT_EQ(request.aspect, Aspect::square);
        EXPECT_EQ(request.prompt, "");
    }
}

TEST(SetupRules, WithoutAProjectRecordTheRequestStartsFromTheDefaults) {
    // Without a record the defaults apply: 15 clips, vertical, and Auto's 15–90 s.
    const PlanRequest plain = requestFor(std::nullopt, {0}, LayoutMode::autoLayout, 0, 0);
    EXPECT_EQ(plain.targetCount, 15);
    EXPECT_EQ(plain.aspect, Aspect::vertical);
    EXPECT_EQ(plain.minLength, 15);
    EXPECT_EQ(plain.maxLength, 90);
    // With a duration of 0, an end at 0 counts as unmoved, so no timeframe is sent.
    EXPECT_FALSE(plain.timeframe);
    // Any end at all counts as moved against an unknown duration.
    EXPECT_EQ(requestFor(std::nullopt, {0}, LayoutMode::autoLayout, 0.6, 1).timeframe, (TimeSpan{0.6, 1}));
}

TEST(SetupRules, RefusalsNameTheToolOrTheAccount) {
    struct Case {
        AgentKind kind;
        std::optional<AgentSignIn> state;
        const char* word;
        std::optional<QString> refusal;
    };
    // An unknown state reads "Checking" and refuses nothing, as does a signed-in one. A signed-out
    // Codex names the ChatGPT account rather than the tool.
    const Case cases[] = {
        {AgentKind::claude, std::nullopt, "Checking", std::nullopt},
        {AgentKind::claude, AgentSignIn::signedIn(QStringLiteral("Max")), "Connected", std::nullopt},
        {AgentKind::codex, AgentSignIn::signedIn(), "Connected", std::nullopt},
        {AgentKind::claude, AgentSignIn::notInstalled(), "Not installed",
         QStringLiteral("Claude Code isn't installed on this computer. Install it in Settings, or pick another agent.")},
        {AgentKind::codex, AgentSignIn::notInstalled(), "Not installed",
         QStringLiteral("Codex isn't installed on this computer. Install it in Settings, or pick another agent.")},
        {AgentKind::claude, AgentSignIn::signedOut(), "Signed out",
         QStringLiteral("Sign in to Claude first. Settings has a Sign in button.")},
        {AgentKind::codex, AgentSignIn::signedOut(), "Signed out",
         QStringLiteral("Sign in to ChatGPT first. Settings has a Sign in button.")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stateWord(c.state), c.word);
        EXPECT_EQ(refusal(c.kind, c.state), c.refusal);
    }
}

TEST(SetupRules, TheEpisodesAgentIsTheRecordsOnlyWhenItNamesOneExactly) {
    struct Case {
        std::optional<std::string> stored;
        AgentKind app;
        AgentKind expected;
    };
    // The stored name must match exactly. "Codex" with a capital letter and an empty string both
    // fall back to the application's agent, as does a missing record.
    const Case cases[] = {
        {"codex", AgentKind::claude, AgentKind::codex},  {"claude", AgentKind::codex, AgentKind::claude},
        {"Codex", AgentKind::claude, AgentKind::claude}, {"", AgentKind::codex, AgentKind::codex},
        {std::nullopt, AgentKind::codex, AgentKind::codex},
    };
    for (const Case& c : cases) {
        std::optional<ProjectInfo> info;
        if (c.stored) {
            info.emplace();
            info->agent = *c.stored;
        }
        EXPECT_EQ(episodeAgent(info, c.app), c.expected) << c.stored.value_or("(no record)");
    }
}

TEST(SetupRules, TheSourceDetailLine) {
    struct Case {
        const char* name;
        double fps;
        std::int64_t size;
        std::optional<int> speakers;
        const char* expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Frame rates are rounded (29.97 to 30, 23.5 to 24, 59.94 to 60), and NaN or infinity drops
    // the fps part. Sizes use decimal units: 2,100,000,000 bytes reads 2.1 GB and 0 reads "Zero
    // KB". The speaker count is dropped for 0 or for no transcript, and one speaker is singular.
    const Case cases[] = {
        {"two speakers", 29.97, 2'100'000'000, 2, "1920 × 1080 · 30 fps · 2.1 GB · 2 speakers"},
        {"one speaker", 25, 12'000, 1, "1920 × 1080 · 25 fps · 12 KB · 1 speaker"},
        {"no speakers listed", 23.5, 0, 0, "1920 × 1080 · 24 fps · Zero KB"},
        {"no transcript", 59.94, 1'500'000, std::nullopt, "1920 × 1080 · 60 fps · 1.5 MB"},
        {"a frame rate that isn't a number", nan, 0, std::nullopt, "1920 × 1080 · Zero KB"},
        {"an endless frame rate", HUGE_VAL, 0, std::nullopt, "1920 × 1080 · Zero KB"},
    };
    for (const Case& c : cases) {
        ProjectInfo info = setupInfo(30, 90);
        info.source.fps = c.fps;
        EXPECT_EQ(sourceDetails(info, c.size, c.speakers), QString::fromUtf8(c.expected)) << c.name;
    }
    // Without project info the whole line is empty, whatever size and speakers are passed.
    EXPECT_EQ(sourceDetails(std::nullopt, 100, 2), "");
}

TEST(SetupRules, TranscriptionStatus) {
    // A finished transcript wins over a later stop. Otherwise the second flag alone decides
    // between stopped and transcribing.
    EXPECT_EQ(transcriptionState(true, true), TranscriptionState::transcribed); // a later problem: still transcribed
    EXPECT_EQ(transcriptionState(false, false), TranscriptionState::transcribing);
    EXPECT_EQ(transcriptionState(false, true), TranscriptionState::stopped);
    // Progress is cut down to a whole percent (0.999 gives 99%, not 100%), and NaN or infinity
    // shows 0%.
    const std::pair<double, const char*> texts[] = {
        {0, "Transcribing 0%"},
        {0.429, "Transcribing 42%"},
        {0.999, "Transcribing 99%"},
        {1, "Transcribing 100%"},
        {std::numeric_limits<double>::quiet_NaN(), "Transcribing 0%"},
        {std::numeric_limits<double>::infinity(), "Transcribing 0%"},
    };
    for (const auto& [progress, text] : texts) EXPECT_EQ(transcribingText(progress), text) << progress;
}

TEST(SetupRules, PresetLabels) {
    // The description is joined after " · " in lower case, and an empty description leaves only
    // the name.
    EXPECT_EQ(presetLabel("Bold", "Big Yellow Words"), QString::fromUtf8("Bold · big yellow words"));
    EXPECT_EQ(presetLabel("Mine", ""), "Mine");
}

TEST(SetupRules, FilmstripFramesComeFromTheMiddleOfEachTile) {
    // The arguments are start, optional end, duration and tile count. With no end the duration
    // ends the span, so 100–340 over 24 tiles gives 10 s tiles and frames at each tile's middle:
    // 105, 115 and so on up to 335.
    const auto times = frameTimes(100, std::nullopt, 340, 24);
    ASSERT_EQ(times.size(), 24u);
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_DOUBLE_EQ(times[i], 105 + 10.0 * double(i));
    EXPECT_EQ(frameTimes(0, 10, 340, 2), (std::vector<double>{2.5, 7.5}));
    // A tile count of 0, a duration of 0 or a negative duration gives no frames.
    EXPECT_TRUE(frameTimes(0, std::nullopt, 340, 0).empty());
    EXPECT_TRUE(frameTimes(0, std::nullopt, 0, 24).empty());
    EXPECT_TRUE(frameTimes(0, 10, -1, 24).empty());
}

TEST(SetupRules, FilmstripKeyAndTiles) {
    // The key holds the path and then both ends in whole tenths of a second, cut down rather than
    // rounded: 12.34 gives 123 and 60.09 gives 600. With no end the duration is used, so 3600
    // gives 36000.
    EXPECT_EQ(filmstripKey("/v/a.mp4", 0, std::nullopt, 3600), "/v/a.mp4|0|36000");
    EXPECT_EQ(filmstripKey("/v/a.mp4", 12.34, 60.09, 3600), "/v/a.mp4|123|600");
    // Within the same tenth: the same key, no new stills.
    EXPECT_EQ(filmstripKey("", 12.31, 60.01, 0), filmstripKey("", 12.39, 60.09, 0));
    // A NaN start counts as 0.
    EXPECT_EQ(filmstripKey("", std::numeric_limits<double>::quiet_NaN(), std::nullopt, 1), "|0|10");

    // Tiles sit 1 point apart, so 400 wide with 24 tiles gives (400 − 23) / 24, about 15.7 each.
    // When the gaps leave nothing, each tile is 1 point wide, and a count of 0 gives 0.
    EXPECT_DOUBLE_EQ(tileWidth(400, 24), (400 - 23) / 24.0);
    EXPECT_EQ(tileWidth(10, 24), 1); // narrower than the gaps: one point each
    EXPECT_EQ(tileWidth(400, 0), 0);
}

TEST(SetupRules, SliderDragsKeepTheSpanAndTheTrack) {
    // A 600-s track 300 wide, a 30-s minimum span.
    EXPECT_EQ(sliderValue(150, 300, 0, 600), 300);
    EXPECT_EQ(sliderValue(-40, 300, 0, 600), 0);   // beyond the start
    EXPECT_EQ(sliderValue(900, 300, 0, 600), 600); // beyond the end
    EXPECT_EQ(sliderValue(5, 0, 0, 600), 600);     // no width: one point

    struct Case {
        const char* name;
        double value;
        double lower;
        double upper;
        double lo;
        double hi;
        double draggedLower;
        double draggedUpper;
    };
    // dragLower clamps to [lo, upper − span], so 390 becomes 370. dragUpper clamps to [lower +
    // span, hi], so 50 becomes 130. When the range is shorter than the span, each end goes to the
    // range's own edge.
    const Case cases[] = {
        {"inside the range", 200, 100, 400, 0, 600, 200, 200},
        {"start past upper − span, end below lower + span", 390, 100, 400, 0, 600, 370, 390},
        {"end well below lower", 50, 100, 400, 0, 600, 50, 130},
        {"past the track's ends", 700, 100, 400, 0, 600, 370, 600},
        {"before the track's start", -5, 100, 400, 0, 600, 0, 130},
        // A 20-s video with a 30-s span: the ends stay on the track, the whole video.
        {"range shorter than the span", 5, 0, 20, 0, 20, 0, 20},
        {"short range, start pushed right", 21, 0, 20, 0, 20, 0, 20},
        {"short range with ends inside it", 5, 2, 15, 0, 20, 0, 20},
        {"no range at all", 5, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dragLower(c.value, c.lo, c.hi, c.upper, 30), c.draggedLower);
        EXPECT_EQ(dragUpper(c.value, c.lo, c.hi, c.lower, 30), c.draggedUpper);
    }
}

TEST(SetupRules, ShadesDimWhatLiesOutsideTheRange) {
    // Widths scale to the track: 60 s of 3600 over 600 points gives a 10-point left shade, and the
    // 3000 s after 600 gives 500. A span that covers the whole duration shades nothing.
    EXPECT_EQ(shadeWidths(600, 60, 600, 3600), (std::pair{10.0, 500.0}));
    EXPECT_EQ(shadeWidths(600, 0, 3600, 3600), (std::pair{0.0, 0.0}));
    // No duration: one second counts as the whole.
    EXPECT_EQ(shadeWidths(600, 0, 0, 0), (std::pair{0.0, 600.0}));
}

} // namespace
} // namespace vantrel
