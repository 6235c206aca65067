// The clips tab's rules as tables: grid columns and placeholders, the layout
// a clip is counted under, the four orders and the filter, the keys, the
// request bar, the processing steps, the paused banner and the card texts.

#include "Clips/AskRules.h"
#include "Clips/ClipCardTexts.h"
#include "Clips/ClipGridRules.h"
#include "Clips/GridKeys.h"
#include "Clips/PausedBannerTexts.h"
#include "Clips/ProcessingRows.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The hook text "Hook of <id>" is what the card tests expect to hear in spoken labels.
Clip clipOf(const std::string& id, double start, double end, std::optional<int> hook = std::nullopt,
            std::optional<LayoutMode> layout = std::nullopt) {
    Clip clip;
    clip.id = id;
    clip.start = start;
    clip.end = end;
    clip.hookScore = hook;
    clip.layout = layout;
    clip.hook = "Hook of " + id;
    return clip;
}

std::vector<std::string> idsOf(const std::vector<Clip>& clips) {
    std::vector<std::string> ids;
    for (const Clip& clip : clips) ids.push_back(clip.id);
    return ids;
}

TEST(ClipGridRules, ColumnsFollowTheWidthBetweenThreeAndSix) {
    // The column count grows with width. It is 3 up to 647 and 4 from 648; 900 gives 5, and 1000
    // or more gives 6. Zero, negative and NaN widths all give 3.
    const std::pair<double, int> cases[] = {{400, 3}, {650, 4}, {900, 5}, {1200, 6}, {1000, 6}, {0, 3},
                                            {-50, 3}, {482, 3}, {647, 3}, {648, 4}, {2000, 6}, {std::nan(""), 3}};
    for (const auto& [width, columns] : cases) EXPECT_EQ(ClipGrid::columnCount(width), columns) << width;
}

TEST(ClipGridRules, PlaceholdersFillOutTheRowsOfFour) {
    // Worked counts of clips and placeholders: 1 gets 3, 3 gets 5, 5 gets 3, 7 gets 5, and 0, 2,
    // 4, 8 and −1 each get 2.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 3}, {2, 2}, {3, 5}, {4, 2}, {5, 3}, {7, 5}, {8, 2}, {-1, 2}};
    for (const auto& [clips, placeholders] : cases) EXPECT_EQ(ClipGrid::skeletonCount(clips), placeholders) << clips;
}

TEST(ClipGridRules, AClipIsCountedUnderItsRenderedLayoutsElseItsOwn) {
    using L = LayoutMode;
    using Layouts = std::optional<std::set<L>>;
    struct Case {
        Layouts poster;
        std::optional<L> own;
        L shown;
    };
    // Rendered poster layouts decide over the clip's own layout. Among several, the cases pick
    // split over screenshare, four over screenshare, three over split, gameplay over screenshare,
    // and fill over auto. An empty poster set, an own auto layout, or no layout at all gives fill.
    const Case cases[] = {
        {std::set<L>{L::split, L::screenshare}, L::fill, L::split},
        {std::set<L>{L::screenshare, L::four}, std::nullopt, L::four},
        {std::set<L>{L::three, L::split}, std::nullopt, L::three},
        {std::set<L>{L::gameplay, L::screenshare}, std::nullopt, L::gameplay},
        {std::set<L>{L::fill, L::autoLayout}, L::split, L::fill}, // the render wins over the plan
        {std::set<L>{}, L::four, L::fill},
        {std::nullopt, L::autoLayout, L::fill},
        {std::nullopt, std::nullopt, L::fill},
        {std::nullopt, L::screenshare, L::screenshare},
    };
    for (const Case& c : cases) EXPECT_EQ(ClipGrid::shownLayout(c.poster, c.own), c.shown);
    EXPECT_EQ(ClipGrid::layoutName(L::screenshare), "Screen");
    EXPECT_EQ(ClipGrid::layoutFromKey(ClipGrid::layoutKey(L::gameplay)), L::gameplay);
    EXPECT_EQ(ClipGrid::layoutFromKey("sideways"), std::nullopt);
}

TEST(ClipGridRules, SortsKeepThePlanOrderForEqualKeys) {
    // c02 and c04 share a hook score of 90, c01 and c03 share a start of 30, and c01 and c04 are
    // both 20 s long. These ties exercise the tie rule.
    const std::vector<Clip> plan = {clipOf("c01", 30, 50, 60), clipOf("c02", 10, 40, 90), clipOf("c03", 30, 45),
                                    clipOf("c04", 5, 25, 90)};
    // The display order differs from the plan order, so the tie results show which of the two
    // decides. Ties follow `plan`, not `ordered`.
    const std::vector<Clip> ordered = {plan[3], plan[0], plan[2], plan[1]};
    using S = ClipGrid::Sort;
    const std::pair<S, std::vector<std::string>> cases[] = {
        {S::added, {"c04", "c01", "c03", "c02"}},    // the episode's display order as given
        {S::hook, {"c02", "c04", "c01", "c03"}},     // ties keep clips.json order; no score counts 0
        {S::timeline, {"c04", "c02", "c01", "c03"}}, // c01 and c03 start together
        {S::length, {"c03", "c01", "c04", "c02"}},   // c01 and c04 are both 20 s
    };
    for (const auto& [sort, ids] : cases) EXPECT_EQ(idsOf(ClipGrid::sorted(sort, ordered, plan)), ids);
    // Every sort survives a round trip through its name.
    for (S sort : ClipGrid::allSorts) EXPECT_EQ(ClipGrid::sortFromName(ClipGrid::sortName(sort)), sort);
    EXPECT_EQ(ClipGrid::sortLabel(S::length), "Shortest first");
}

TEST(ClipGridRules, TheFilterShowsOnlyItsLayoutAndItsSegmentsOnlyLayoutsWithClips) {
    using L = LayoutMode;
    const std::vector<ClipGrid::LaidOutClip> laidOut = {
        {clipOf("c01", 0, 1), L::split}, {clipOf("c02", 0, 1), L::fill}, {clipOf("c03", 0, 1), L::split}};
    EXPECT_EQ(idsOf(ClipGrid::visible(laidOut, std::nullopt)), (std::vector<std::string>{"c01", "c02", "c03"}));
    EXPECT_EQ(idsOf(ClipGrid::visible(laidOut, L::split)), (std::vector<std::string>{"c01", "c03"}));
    EXPECT_TRUE(ClipGrid::visible(laidOut, L::four).empty());

    // "All" counts every clip, duplicates included (4). Each layout appears once with its count,
    // in an order different from the input's. An empty input leaves only "All" with 0.
    const std::vector<ClipGrid::FilterOption> options = ClipGrid::filterOptions({L::gameplay, L::fill, L::split, L::fill});
    const std::vector<ClipGrid::FilterOption> expected = {
        {std::nullopt, "All", 4}, {L::fill, "Fill", 2}, {L::split, "Split", 1}, {L::gameplay, "Gameplay", 1}};
    EXPECT_EQ(options, expected);
    EXPECT_EQ(ClipGrid::filterOptions({}), (std::vector<ClipGrid::FilterOption>{{std::nullopt, "All", 0}}));
    EXPECT_EQ(ClipGrid::emptyFilterText(L::screenshare), "No Screen clips. Pick All to see every clip.");
}

TEST(GridKeys, ArrowsSpaceReturnAndDeleteActOnTheFocusedClip) {
    using K = GridKeys::Key;
    // Seven ids with 5 passed as the row width. "Down" from b (index 1) goes to g (index 6), and
    // "down" from f would go past the end, so it stops at g.
    const std::vector<QString> ids = {"a", "b", "c", "d", "e", "f", "g"};
    const std::optional<QString> none;
    struct Case {
        const char* what;
        GridKeys::Press press;
        GridKeys::Focus focus;
        GridKeys::Outcome outcome;
    };
    // A focus pairs the focused id with the id being previewed. An outcome may also carry a clip
    // to open and a clip to ask about deleting.
    const auto outcome = [](bool handled, GridKeys::Focus focus, std::optional<QString> open = {},
                            std::optional<QString> confirmDelete = {}) {
        return GridKeys::Outcome{handled, std::move(focus), std::move(open), std::move(confirmDelete)};
    };
    // Moving focus always ends a preview. Space toggles the preview on the focused clip. The
    // second and third `Press` fields are the ones the case names call ctrl and typing.
    const Case cases[] = {
        {"down with nothing focused ends the first row", {K::down}, {}, outcome(true, {"e", none})},
        {"right with nothing focused takes the first", {K::right}, {}, outcome(true, {"a", none})},
        {"left with nothing focused takes the first", {K::left}, {}, outcome(true, {"a", none})},
        {"up with nothing focused takes the first", {K::up}, {}, outcome(true, {"a", none})},
        {"down moves a row and stops the preview", {K::down}, {"b", "b"}, outcome(true, {"g", none})},
        {"down past the end stops at the last", {K::down}, {"f", none}, outcome(true, {"g", none})},
        {"up past the start stops at the first", {K::up}, {"b", none}, outcome(true, {"a", none})},
        {"a focused clip the filter hides moves like none", {K::right}, {"zz", none}, outcome(true, {"a", none})},
        {"space with nothing focused focuses without preview", {K::space}, {}, outcome(true, {"a", none})},
        {"space previews the focused clip", {K::space}, {"c", none}, outcome(true, {"c", "c"})},
        {"a second space stops it", {K::space}, {"c", "c"}, outcome(true, {"c", none})},
        {"return opens the focused clip", {K::enter}, {"c", none}, outcome(true, {"c", none}, "c")},
        {"return with nothing focused is still handled", {K::enter}, {}, outcome(true, {})},
        {"delete alone does nothing", {K::backspace}, {"c", none}, outcome(false, {"c", none})},
        {"ctrl+delete asks", {K::forwardDelete, true}, {"c", none}, outcome(true, {"c", none}, none, "c")},
        {"ctrl+backspace asks", {K::backspace, true}, {"c", none}, outcome(true, {"c", none}, none, "c")},
        {"keys while typing pass on", {K::space, false, true}, {"c", none}, outcome(false, {"c", none})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridKeys::press(c.press, ids, 5, c.focus, true), c.outcome) << c.what;

    // With no ids no key is handled. A ctrl+delete on an id that is not in the list asks about
    // nothing.
    EXPECT_FALSE(GridKeys::press({K::down}, {}, 5, {}, false).handled) << "an empty grid passes keys on";
    EXPECT_FALSE(GridKeys::press({K::forwardDelete, true}, ids, 5, {"zz", none}, false).confirmDelete)
        << "a clip no longer in the plan is not asked about";
}

TEST(AskRules, IdeasPlaceholdersAndRequests) {
    using M = AskRules::Mode;
    // Ideas are trimmed and blank ones dropped. At most six are kept. When none remain, the
    // built-in list is used instead.
    EXPECT_EQ(AskRules::ideas(M::moments, {" ", "  Rent prices \n", ""}), QStringList{"Rent prices"});
    EXPECT_EQ(AskRules::placeholder(M::moments, true), "Find more moments, or pick an idea below");
    EXPECT_EQ(AskRules::placeholder(M::moments, false), "Find more moments, like \u201Crent\u201D or \u201Cfirst hire\u201D");
    EXPECT_EQ(AskRules::placeholder(M::story, true), "Tell one topic start to finish, like \u201Chow skills work\u201D");
    EXPECT_EQ(AskRules::ideas(M::moments, {"1", "2", "3", "4", "5", "6", "7", "8"}),
              (QStringList{"1", "2", "3", "4", "5", "6"}));
    // Story mode always uses its own built-in ideas, whatever the caller passes.
    EXPECT_EQ(AskRules::ideas(M::story, {"Rent"}), AskRules::builtInIdeas(M::story));
    EXPECT_EQ(AskRules::ideas(M::moments, {"  "}), AskRules::builtInIdeas(M::moments));
    EXPECT_EQ(AskRules::builtInIdeas(M::moments).size(), 4);

    // A request trims its text, and one that is all blank is no request.
    EXPECT_EQ(AskRules::request(M::moments, "  \n "), std::nullopt);
    EXPECT_EQ(AskRules::request(M::moments, "  rent \n"), (AskRules::Request{M::moments, "rent"}));
    EXPECT_EQ(AskRules::momentsChange("rent"), "Add clips: rent");
    EXPECT_EQ(AskRules::request(M::story, " how skills work "), (AskRules::Request{M::story, "how skills work"}));

    // The mode is taken from the environment only when the first flag is set, and only for the
    // exact lower-case "story".
    EXPECT_EQ(AskRules::modeFromEnvironment(true, QString("story")), M::story);
    EXPECT_EQ(AskRules::modeFromEnvironment(true, QString("Story")), std::nullopt);
    EXPECT_EQ(AskRules::modeFromEnvironment(false, QString("story")), std::nullopt);
    EXPECT_EQ(AskRules::modeFromEnvironment(true, std::nullopt), std::nullopt);

    EXPECT_EQ(AskRules::workingTitle("Codex"), "Codex is working");
    EXPECT_EQ(AskRules::workingLine(std::nullopt), "Reading the clip plan");
    EXPECT_EQ(AskRules::workingLine(QString("Reading clips.json")), "Reading clips.json");
    EXPECT_TRUE(AskRules::storyExplanation("Codex").startsWith("Codex picks parts from anywhere"));
}

TEST(ProcessingRows, EachRowTakesTheFirstMatchingState) {
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    ProcessingRows::Inputs base;
    base.hasInfo = true;
    // The source is 12,300,000 bytes, shown as "12.3 MB".
    base.sourceBytes = 12'300'000;
    base.targetCount = 12;
    base.agentName = "Claude Code";

    // Transcribing: the phase (or "Starting"), the bar and the cut percentage.
    ProcessingRows::Inputs transcribing = base;
    transcribing.transcribeProgress = 0.427;
    auto rows = ProcessingRows::rows(transcribing, locale);
    // Rows are copy, transcribe, find and previews. A step number (3 or 4) appears only on rows
    // still to do; other rows carry −1.
    EXPECT_EQ(rows[0], (ProcessingRows::Row{"done", -1, "Copied to this computer", "12.3 MB", std::nullopt, ""}));
    // 0.427 shows as "42%", so the percentage is cut off, not rounded.
    EXPECT_EQ(rows[1], (ProcessingRows::Row{"active", -1, "Transcribing on this computer", "Starting", 0.427, "42%"}));
    EXPECT_EQ(rows[2], (ProcessingRows::Row{"todo", 3, "Finding clips with Claude Code",
                                            "Starts when the transcript is ready", std::nullopt, ""}));
    EXPECT_EQ(rows[3], (ProcessingRows::Row{"todo", 4, "Making previews", "Starts as clips arrive", std::nullopt, ""}));

    transcribing.hasProblem = true;
    EXPECT_EQ(ProcessingRows::rows(transcribing, locale)[1],
              (ProcessingRows::Row{"fail", -1, "Transcription stopped", "Try again from the banner", std::nullopt, ""}));

    // Transcribed: speakers (singular for one) and grouped words.
    ProcessingRows::Inputs found = base;
    found.hasTranscript = true;
    found.speakers = 1;
    found.words = 12345;
    // The word count is grouped by the locale, and one speaker takes the singular.
    EXPECT_EQ(ProcessingRows::rows(found, locale)[1].detail, "1 speaker \u00B7 12,345 words");
    found.speakers = 2;
    EXPECT_EQ(ProcessingRows::rows(found, locale)[1].detail, "2 speakers \u00B7 12,345 words");

    // Finding clips: the last activity, the bar held at 0.95 and N of ~T.
    struct Planning {
        int clips;
        std::optional<int> target;
        double bar;
        QString figure;
    };
    // The bar is clips over target: 3 of 12 gives 0.25. It is held at 0.95, so 14 of 12, 1 of 1
    // and a target of 0 all show 0.95. An unset target still reads "~12" here, and with no clips
    // the bar is 0.
    const Planning planning[] = {{3, 12, 0.25, "3 of ~12"}, {14, 12, 0.95, "14 of ~12"}, {1, 1, 0.95, "1 of ~1"},
                                 {1, 0, 0.95, "1 of ~0"},   {0, std::nullopt, 0, "0 of ~12"}};
    for (const Planning& p : planning) {
        ProcessingRows::Inputs in = found;
        in.planning = true;
        in.clips = p.clips;
        in.posters = p.clips;
        in.targetCount = p.target;
        const auto row = ProcessingRows::rows(in, locale);
        EXPECT_EQ(row[2].state, "active");
        EXPECT_EQ(row[2].detail, "Reading the transcript and checking frames");
        EXPECT_DOUBLE_EQ(*row[2].progress, p.bar) << p.clips;
        EXPECT_EQ(row[2].figure, p.figure);
        if (p.clips > 0) {
            EXPECT_EQ(row[3].state, "active") << "previews are never done while finding runs";
        }
    }
    ProcessingRows::Inputs running = found;
    running.planning = true;
    running.lastActivity = QString("Reading the transcript");
    EXPECT_EQ(ProcessingRows::rows(running, locale)[2].detail, "Reading the transcript");

    // Paused wins over planning; the reset time or the plan's reset.
    ProcessingRows::Inputs paused = running;
    paused.paused = true;
    EXPECT_EQ(ProcessingRows::rows(paused, locale)[2],
              (ProcessingRows::Row{"paused", -1, "Paused: plan limit", "Resumes when your plan resets", std::nullopt, ""}));
    paused.pausedUntil = QDateTime(QDate(2026, 3, 1), QTime(15, 30));
    // Before the reset time the detail shows that time in the locale's format. At the time or
    // after it, it says "Resumes shortly".
    EXPECT_EQ(ProcessingRows::rows(paused, locale)[2].detail, "Resumes at 3:30 PM");
    // Told against the clock: before the time, at it, and past it while the
    // resume waits for a run still going.
    const std::pair<QTime, QString> clockCases[] = {{QTime(15, 29), "Resumes at 3:30 PM"},
                                                    {QTime(15, 30), "Resumes shortly"},
                                                    {QTime(15, 31, 21), "Resumes shortly"}};
    for (const auto& [time, detail] : clockCases) {
        paused.now = QDateTime(QDate(2026, 3, 1), time);
        EXPECT_EQ(ProcessingRows::rows(paused, locale)[2].detail, detail) << time.toString().toStdString();
    }

    // Done with clips; previews count posters.
    ProcessingRows::Inputs done = found;
    // With 5 clips and 2 posters the previews row stays active. Once posters equal clips it reads
    // "Previews ready".
    done.clips = 5;
    done.posters = 2;
    rows = ProcessingRows::rows(done, locale);
    EXPECT_EQ(rows[2].title, "Found 5 clips with Claude Code");
    EXPECT_EQ(rows[3], (ProcessingRows::Row{"active", -1, "Making previews", "2 of 5 ready to watch", std::nullopt, ""}));
    done.posters = 5;
    EXPECT_EQ(ProcessingRows::rows(done, locale)[3].title, "Previews ready");

    // Without a source the size text is empty. A source of 0 bytes still shows "0 bytes".
    EXPECT_EQ(ProcessingRows::sourceSizeText(false, 100, locale), "");
    EXPECT_EQ(ProcessingRows::sourceSizeText(true, 0, locale), "0 bytes");
    // The percentage is clamped to 0–100 and cut off, so 0.999 gives 99. NaN gives 0.
    const std::pair<double, int> percents[] = {{0.999, 99}, {1.5, 100}, {-0.2, 0}, {std::nan(""), 0}};
    for (const auto& [progress, shown] : percents) EXPECT_EQ(ProcessingRows::percent(progress), shown);
}

TEST(PausedBanner, TitleMessageAndActionFollowTheAgentsAndTheClock) {
    using A = AgentKind;
    EXPECT_EQ(PausedBanner::title(A::claude), "You've reached your Claude plan's limit");
    EXPECT_EQ(PausedBanner::title(A::codex), "You've reached your ChatGPT plan's limit");

    struct Case {
        A agent;
        std::map<A, AgentSignIn> states;
        PausedBanner::Action action;
    };
    // Switching is offered only when the other agent is signed in, with or without a plan name. If
    // it is signed out or not installed, the banner offers "Try now". The paused agent's own
    // sign-in does not count.
    const Case cases[] = {
        {A::claude, {{A::codex, AgentSignIn::signedIn()}}, {"Continue with Codex", A::codex}},
        {A::claude, {{A::codex, AgentSignIn::signedIn(QString("Pro"))}}, {"Continue with Codex", A::codex}},
        {A::claude, {{A::codex, AgentSignIn::signedOut()}}, {"Try now", std::nullopt}},
        {A::claude, {{A::codex, AgentSignIn::notInstalled()}}, {"Try now", std::nullopt}},
        {A::claude, {{A::claude, AgentSignIn::signedIn()}}, {"Try now", std::nullopt}},
        {A::codex, {{A::claude, AgentSignIn::signedIn()}}, {"Continue with Claude Code", A::claude}},
    };
    for (const Case& c : cases) EXPECT_EQ(PausedBanner::action(c.agent, c.states), c.action);

    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QDateTime now(QDate(2026, 3, 1), QTime(13, 25));
    // An unknown time and no time at all both give the "when your plan resets" text. With zero
    // clips the sentence about clips found is left out, and one clip takes the singular.
    const std::optional<std::optional<QDateTime>> unknown{std::nullopt};
    EXPECT_EQ(PausedBanner::message(unknown, 0, now, locale), "Finding clips continues by itself when your plan resets.");
    EXPECT_EQ(PausedBanner::message(std::nullopt, 1, now, locale),
              "Finding clips continues by itself when your plan resets. The 1 clip found so far is ready to edit.");
    // From 1:25 PM to 3:30 PM is 2 hours and 5 minutes.
    EXPECT_EQ(PausedBanner::message(QDateTime(QDate(2026, 3, 1), QTime(15, 30)), 3, now, locale),
              "Finding clips continues by itself at 3:30 PM, about 2 hours, 5 minutes from now. The 3 clips found "
              "so far are ready to edit.");
    // 30 seconds ahead shows the clock minute 1:25 PM and rounds up to "about 1 minute".
    EXPECT_EQ(PausedBanner::message(now.addSecs(30), 0, now, locale),
              "Finding clips continues by itself at 1:25 PM, about 1 minute from now.");
    // A reset time already past is never "from now".
    EXPECT_EQ(PausedBanner::message(now.addSecs(-81), 4, now, locale),
              "Finding clips continues by itself shortly. The 4 clips found so far are ready to edit.");
    EXPECT_EQ(PausedBanner::message(now, 0, now, locale), "Finding clips continues by itself shortly.");

    // Durations round up to whole minutes, with 1 minute as the least, so 150 s gives 3 minutes
    // and −600 s gives 1 minute. Whole hours drop the minutes part.
    const std::pair<qint64, QString> durations[] = {{30, "1 minute"},  {-600, "1 minute"}, {3600, "1 hour"},
                                                    {7500, "2 hours, 5 minutes"}, {150, "3 minutes"}};
    for (const auto& [seconds, words] : durations) EXPECT_EQ(PausedBanner::durationWords(seconds), words);
}

TEST(ClipCardTexts, ChipsCentreTitleAndSpokenLabel) {
    // A story clip shows the story chip even though it also has a caption patch. With no title,
    // the spoken label is the hook plus its score.
    Clip story = clipOf("c01", 0, 10, 87);
    story.story = {StoryPart{}};
    StylePatch patch;
    patch.captionY = 0.7;
    story.style = patch;
    auto card = ClipCardTexts::card(story, 3, {});
    ASSERT_TRUE(card.topChip);
    EXPECT_EQ(*card.topChip, (ClipCardTexts::Chip{"rectangle.stack", "Story \u00B7 1 parts"}));
    EXPECT_EQ(card.spokenLabel, "Clip 3: Hook of c01, hook score 87");

    // A patch with a value shows the own-style chip, and a title replaces the hook in the spoken
    // label. Auto layout without posters is shown as Fill, and 75 s shows as "1:15".
    Clip styled = clipOf("c02", 0, 75, std::nullopt, LayoutMode::autoLayout);
    styled.style = patch;
    styled.title = "A title";
    card = ClipCardTexts::card(styled, 1, {});
    EXPECT_EQ(*card.topChip, (ClipCardTexts::Chip{"paintbrush", "Own style"}));
    EXPECT_EQ(card.layout, (ClipCardTexts::Chip{"rectangle.portrait", "Fill"}));
    EXPECT_EQ(card.duration, "1:15");
    EXPECT_EQ(card.spokenLabel, "Clip 1: A title");

    Clip plain = clipOf("c03", 0, 20);
    plain.style = StylePatch{};
    ClipCardTexts::Facts facts;
    // Poster facts win over the clip's own values: the split layout over screenshare, and 31.4 s
    // over 20 s, shown as "0:31".
    facts.posterLayouts = std::set<LayoutMode>{LayoutMode::split, LayoutMode::screenshare};
    facts.posterDuration = 31.4;
    facts.renderProgress = 0.999;
    facts.renderFailure = QString("Out of disk");
    card = ClipCardTexts::card(plain, 2, facts);
    EXPECT_FALSE(card.topChip) << "an empty patch is no own style";
    EXPECT_EQ(card.layout, (ClipCardTexts::Chip{"rectangle.split.1x2", "Split"}));
    EXPECT_EQ(card.duration, "0:31");
    EXPECT_EQ(card.centre, "rendering") << "a running render wins over an old failure";
    EXPECT_EQ(card.centreText, "Rendering 99%");
    facts.renderProgress.reset();
    // With no render running, the old failure shows as "Render failed".
    EXPECT_EQ(ClipCardTexts::card(plain, 2, facts).centreText, "Render failed");
}

} // namespace
} // namespace vantrel
