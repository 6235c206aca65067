/*
 * Checks ClipPlanValidator against a synthetic transcript. Most tests build Rows, each starting
 * from a clean one-clip plan and a 15 to 60 s request and applying one change. Each row then
 * compares the full list of issues, each a severity, a JSON path and a message, in the order the
 * validator gives them. The rows cover plan and clip checks, B-roll, text overlays and story
 * parts. Further tests cover sentence edges in a hand-made transcript, decoding failures from raw
 * text, B-roll files outside the allowed folders, and normalise, which moves times to word edges
 * and clamps or trims fields.
 */
#include "Model/ClipPlanValidator.h"
#include "Model/VantrelJSON.h"
#include "TestSupport.h"

#include "Printers.h"
#include "Shorthands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>


namespace fs = std::filesystem;
using namespace vantrel;
using Issue = ValidationIssue;
using Issues = std::vector<ValidationIssue>;

namespace {
// 90 s of words, one every 0.5 s lasting 0.4 s; every tenth ends a sentence; the
// source lasts 100 s. Word 50 (25.0 s) is "And".
const Transcript& transcript() {
    // Built once and shared by every row. Word i runs from i × 0.5 s to 0.4 s later, rounded to
    // milliseconds so ends like 40.4 compare exactly; the last word, 179, ends at 89.9.
    static const Transcript t = [] {
        Transcript t;
        t.duration = 100;
        for (int i = 0; i < 180; ++i) {
            const double start = i * 0.5;
            std::string text = i % 10 == 9 ? "end." : "word";
            if (i == 50) text = "And";
            t.words.push_back({text, start, std::round((start + 0.4) * 1000) / 1000, "S1"});
        }
        return t;
    }();
    return t;
}

ClipPlan cleanPlan() {
    // 10.0 is the start of word 20 and 40.4 the end of word 80, so the 30.4 s clip sits on word
    // boundaries and inside the 15 to 60 s range.
    Clip clip{"c01", 10.0, 40.4};
    clip.hook = "A hook";
    clip.hookScore = 50;
    return ClipPlan{1, "bold", {clip}};
}

PlanRequest request() {
    PlanRequest r;
    r.minLength = 15;
    r.maxLength = 60;
    return r;
}

struct Row {
    const char* what;
    std::function<void(ClipPlan&, PlanRequest&)> change;
    Issues expected;
    // False passes no transcript, which skips the checks that need words or the source length.
    bool withTranscript = true;
};

void runRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        ClipPlan plan = cleanPlan();
        PlanRequest req = request();
        row.change(plan, req);
        // Each row gets a fresh plan and request, so changes don't carry over from one row to the
        // next.
        const auto issues = ClipPlanValidator::validate(plan, row.withTranscript ? &transcript() : nullptr, &req);
        EXPECT_EQ(issues, row.expected) << row.what << "\n  first: "
                                        << (issues.empty() ? std::string("(none)") : issues[0].description());
    }
}

Clip& first(ClipPlan& plan) { return plan.clips[0]; }
} // namespace

// Lengths are end minus start: 5.4 − 10 gives −4.6 and 100.6 − 89.5 gives 11.1, so each row also
// gets a range error besides the one it targets. The hook limit counts after trimming, so 91 h's
// wrapped in whitespace fail while 90 pass. With minLength 30, a 24 s clip passes and 23.9 s
// fails. A timeframe of 11 to 39.5 passes, while 0 to 39 leaves 1.4 s of the clip outside and
// fails.
TEST(ClipPlanValidator, PlanAndClipChecks) {
    // Emphasis matching ignores case and punctuation: "WORD!" and "wor" pass, the empty entry is
    // skipped, and only "missing" is flagged. A removed span of 9.995 to 40.405 covers the whole
    // clip. Spans of 50 to 60 and the zero-length 20 to 20 warn, while 20 to 21 passes. A clip
    // from 90.4 to 99 lies after the last word, which ends at 89.9, so it has no speech.
    runRows({
        {"clean", [](ClipPlan&, PlanRequest&) {}, {}},
        {"version and no clips", [](ClipPlan& p, PlanRequest&) { p.version = 2; p.clips.clear(); },
         {{E, "$.version", "must be 1"}, {E, "$.clips", "has no clips"}}},
        {"eight ideas, one blank",
         [](ClipPlan& p, PlanRequest&) { p.ideas = {"a", "b", "c", " \n", "e", "f", "g", "h"}; },
         {{W, "$.ideas", "has 8; the app shows 6, so keep the best 4 to 6"}, {W, "$.ideas[3]", "is empty"}}},
        {"long idea", [](ClipPlan& p, PlanRequest&) { p.ideas = {std::string(61, 'i')}; },
         {{W, "$.ideas[0]", "is 61 characters; keep it to 3 to 8 words"}}},
        {"duplicate id", [](ClipPlan& p, PlanRequest&) { p.clips.push_back(p.clips[0]); },
         {{E, "$.clips[1].id", "duplicate id c01"}}},
        {"blank id", [](ClipPlan& p, PlanRequest&) { first(p).id = "   "; }, {{E, "$.clips[0].id", "is empty"}}},
        {"id that would leave the renders folder", [](ClipPlan& p, PlanRequest&) { first(p).id = "../c01"; },
         {{E, "$.clips[0].id", "must be 1 to 64 letters, digits, - or _, starting with a letter or digit"}}},
        {"id read as an option", [](ClipPlan& p, PlanRequest&) { first(p).id = "-c01"; },
         {{E, "$.clips[0].id", "must be 1 to 64 letters, digits, - or _, starting with a letter or digit"}}},
        {"non-finite start skips the clip",
         [](ClipPlan& p, PlanRequest&) {
             // With a non-finite start the clip gets this one error and nothing else, so the empty
             // hook and the bad B-roll below raise no issues.
             first(p).start = std::nan("");
             first(p).hook = "";
             first(p).broll = {{"", 5, 1, BRoll::Mode::fill}};
         },
         {{E, "$.clips[0]", "start and end must be numbers of seconds"}}},
        {"end before start",
         [](ClipPlan& p, PlanRequest&) { first(p).end = 5.4; },
         {{E, "$.clips[0].end", "must be after start"},
          {E, "$.clips[0]", "is -4.6 s long; the requested range is 15 to 60 s"},
          {E, "$.clips[0]", "contains no speech"}}},
        {"before the video", [](ClipPlan& p, PlanRequest&) { first(p).start = -1; first(p).end = 20.4; },
         {{E, "$.clips[0].start", "is before the start of the video"},
          {W, "$.clips[0].start", "not on a word boundary; it will be snapped"}}},
        {"past the end", [](ClipPlan& p, PlanRequest& r) { first(p).start = 89.5; first(p).end = 100.6; r.maxLength = 90; },
         {{E, "$.clips[0].end", "is past the end of the video (100.00 s)"},
          {E, "$.clips[0]", "is 11.1 s long; the requested range is 15 to 90 s"},
          {W, "$.clips[0].end", "not on a word boundary; it will be snapped"}}},
        {"no end check without a transcript", [](ClipPlan& p, PlanRequest&) { first(p).end = 50; }, {}, false},
        {"blank hook", [](ClipPlan& p, PlanRequest&) { first(p).hook = " \n\t"; },
         {{E, "$.clips[0].hook", "is empty"}}},
        {"hook of 90", [](ClipPlan& p, PlanRequest&) { first(p).hook = std::string(90, 'h'); }, {}},
        {"hook of 91", [](ClipPlan& p, PlanRequest&) { first(p).hook = " " + std::string(91, 'h') + "\n"; },
         {{E, "$.clips[0].hook", "is 91 characters; keep it under 90"}}},
        {"everything removed", [](ClipPlan& p, PlanRequest&) { first(p).removed = {{9.995, 40.405}}; },
         {{E, "$.clips[0].removed", "deletes every part of the clip"}}},
        {"removed outside and empty",
         [](ClipPlan& p, PlanRequest&) { first(p).removed = {{50, 60}, {20, 20}, {20, 21}}; },
         {{W, "$.clips[0].removed[0]", "is empty or outside the clip"},
          {W, "$.clips[0].removed[1]", "is empty or outside the clip"}}},
        {"hook score -1", [](ClipPlan& p, PlanRequest&) { first(p).hookScore = -1; },
         {{E, "$.clips[0].hook_score", "must be 0 to 100"}}},
        {"hook score 101", [](ClipPlan& p, PlanRequest&) { first(p).hookScore = 101; },
         {{E, "$.clips[0].hook_score", "must be 0 to 100"}}},
        {"hook scores 0 and 100",
         [](ClipPlan& p, PlanRequest&) { first(p).hookScore = 0; p.clips.push_back(first(p)); p.clips[1].id = "c02"; p.clips[1].hookScore = 100; },
         {}},
        {"shortest allowed length", [](ClipPlan& p, PlanRequest& r) { first(p).end = 34; r.minLength = 30; }, {}, false},
        {"too short", [](ClipPlan& p, PlanRequest& r) { first(p).end = 33.9; r.minLength = 30; },
         {{E, "$.clips[0]", "is 23.9 s long; the requested range is 30 to 60 s"}}, false},
        {"outside the timeframe", [](ClipPlan&, PlanRequest& r) { r.timeframe = TimeSpan{0, 39}; },
         {{E, "$.clips[0]", "is outside the requested timeframe"}}},
        {"inside the timeframe within 1 s", [](ClipPlan&, PlanRequest& r) { r.timeframe = TimeSpan{11, 39.5}; }, {}},
        {"emphasis", [](ClipPlan& p, PlanRequest&) { first(p).emphasis = {"WORD!", "wor", "", "missing"}; },
         {{W, "$.clips[0].emphasis[3]", "\"missing\" is not spoken in this clip"}}},
        {"emphasis through a word fix",
         [](ClipPlan& p, PlanRequest&) {
             first(p).emphasis = {"running"};
             // The entry in fixes replaces the word at 15.0 with "Running", so the emphasis
             // "running" counts as spoken.
             first(p).fixes = {{15.0, 15.4, "Running"}};
         },
         {}},
        {"no speech", [](ClipPlan& p, PlanRequest&) { first(p).start = 90.4; first(p).end = 99; first(p).emphasis = {"x"}; },
         {{E, "$.clips[0]", "is 8.6 s long; the requested range is 15 to 60 s"},
          {E, "$.clips[0]", "contains no speech"},
          {W, "$.clips[0].emphasis[0]", "\"x\" is not spoken in this clip"},
          {W, "$.clips[0].start", "not on a word boundary; it will be snapped"},
          {W, "$.clips[0].end", "not on a word boundary; it will be snapped"}}},
        {"off word boundaries", [](ClipPlan& p, PlanRequest&) { first(p).start = 10.2; first(p).end = 40.46; },
         {{W, "$.clips[0].start", "not on a word boundary; it will be snapped"},
          {W, "$.clips[0].end", "not on a word boundary; it will be snapped"}}},
    });
}

TEST(ClipPlanValidator, BRollAndTextChecks) {
    // Each B-roll item goes in twice, with the copy renamed b2, so every B-roll issue appears for
    // index 0 and 1 while the ids stay unique.
    auto broll = [](BRoll item) { return [item](ClipPlan& p, PlanRequest&) { first(p).broll = {item, item}; first(p).broll[1].id = "b2"; }; };
    auto text = [](TextOverlay t) { return [t](ClipPlan& p, PlanRequest&) { first(p).texts = {t}; }; };
    // 12 to 20 lies inside the clip and has a query but no file.
    const BRoll good{"b1", 12, 20, BRoll::Mode::pip, std::nullopt, 0, "city at night"};
    const TextOverlay caption{"t1", "Hi", 12, 15, 0.5, 0.5, 0.05, TextOverlay::Template::box, "#FFFFFF", "#000000"};
    // Edits a copy, leaving good and caption unchanged for later rows.
    auto changed = [](auto value, auto edit) { edit(value); return value; };
    // An empty id gets the same message as a duplicate. B-roll from 50 to 59.7 lies wholly after
    // the clip's end at 40.4, so it warns that it never shows as well as for its length.
    runRows({
        {"good B-roll of 8 s", broll(good), {}},
        {"duplicate B-roll ids",
         [&](ClipPlan& p, PlanRequest&) { first(p).broll = {good, good, changed(good, [](BRoll& b) { b.id = ""; })}; },
         {{E, "$.clips[0].broll[1].id", "is empty or a duplicate"}, {E, "$.clips[0].broll[2].id", "is empty or a duplicate"}}},
        {"B-roll end", broll(changed(good, [](BRoll& b) { b.end = 12; })),
         {{E, "$.clips[0].broll[0].end", "must be after start"}, {E, "$.clips[0].broll[1].end", "must be after start"}}},
        {"B-roll without footage", broll(changed(good, [](BRoll& b) { b.query = "  "; })),
         {{E, "$.clips[0].broll[0]", "needs a file or a query describing the footage"},
          {E, "$.clips[0].broll[1]", "needs a file or a query describing the footage"}}},
        {"B-roll outside and long", broll(changed(good, [](BRoll& b) { b.start = 50; b.end = 59.7; })),
         {{W, "$.clips[0].broll[0]", "is outside the clip, so it never shows"},
          {W, "$.clips[0].broll[0]", "is 9 s long; B-roll reads best under 6 s"},
          {W, "$.clips[0].broll[1]", "is outside the clip, so it never shows"},
          {W, "$.clips[0].broll[1]", "is 9 s long; B-roll reads best under 6 s"}}},
        {"good text", text(caption), {}},
        {"text checks",
         [&](ClipPlan& p, PlanRequest&) {
             // The second overlay keeps the id t1, so it is a duplicate. Its blank text, end
             // before start, 59 to 60 span after the clip, x of 1.2 and size of 0.25 each add one
             // issue; in the next row, a NaN y or size fails the same range checks.
             first(p).texts = {caption, changed(caption, [](TextOverlay& t) {
                                   t.text = " \n";
                                   t.start = 60;
                                   t.end = 59;
                                   t.x = 1.2;
                                   t.size = 0.25;
                               })};
         },
         {{E, "$.clips[0].texts[1].id", "is empty or a duplicate"},
          {E, "$.clips[0].texts[1].text", "is empty"},
          {E, "$.clips[0].texts[1].end", "must be after start"},
          {W, "$.clips[0].texts[1]", "is outside the clip, so it never shows"},
          {E, "$.clips[0].texts[1]", "x and y are shares of the frame, 0 to 1"},
          {E, "$.clips[0].texts[1].size", "is a share of the frame width, 0.02 to 0.2"}}},
        {"text position not a number", text(changed(caption, [](TextOverlay& t) { t.y = std::nan(""); t.size = std::nan(""); })),
         {{E, "$.clips[0].texts[0]", "x and y are shares of the frame, 0 to 1"},
          {E, "$.clips[0].texts[0].size", "is a share of the frame width, 0.02 to 0.2"}}},
    });
}

// 30.5 starts word 61, right after the plain "word" at 60, and 34.4 ends word 68, which is not
// "end.", so both edges are mid-sentence. 25.0 starts "And" right after a sentence end, so only
// the joining word is flagged.
TEST(ClipPlanValidator, StoryChecks) {
    // Replaces the clip's story with the given parts.
    auto story = [](std::vector<StoryPart> parts) {
        return [parts](ClipPlan& p, PlanRequest&) { first(p).story = parts; };
    };
    // The clean story is 14.8 s, under the 15 s minimum, yet it passes, so stories skip the
    // request's length range; long stories only warn, and 1e300 prints as 1e+300. A part starting
    // at −1 flags the clip start as well as its own. An overlap of 0.04 s passes while 0.06 s is
    // an error. A part ending past 100 s flags both the clip end and the part end.
    runRows({
        {"clean story (no length check)", story({{10.0, 19.9}, {30.0, 34.9}}), {}},
        {"one part", story({{10.0, 19.9}}),
         {{W, "$.clips[0].story", "has one part; a story is 2 to 5 parts, or a plain clip with start and end"}}},
        {"long story", story({{0, 100}, {150, 250}}),
         {{W, "$.clips[0].story", "is 200 s long; stories read best under 60 s unless asked for longer"}}, false},
        {"absurd end reads as a number, not as blank bytes", story({{0, 10}, {20, 1e300}}),
         {{W, "$.clips[0].story", "is 1e+300 s long; stories read best under 60 s unless asked for longer"}}, false},
        {"reversed and short parts", story({{5, 4}, {20, 20.5}, {-1, 3}}),
         {{E, "$.clips[0].start", "is before the start of the video"},
          {E, "$.clips[0].story[0]", "end must be after start, in seconds"},
          {E, "$.clips[0].story[1]", "is under 1 s; a part is at least a whole phrase"},
          {E, "$.clips[0].story[2].start", "is before the start of the video"}}, false},
        {"overlap of 0.04 s passes", story({{10, 12.04}, {12, 14}}), {}, false},
        {"overlap of 0.06 s", story({{10, 12.06}, {12, 14}}),
         {{E, "$.clips[0].story[0]", "overlaps story[1]; parts can't share a moment"}}, false},
        {"part outside the timeframe",
         [](ClipPlan& p, PlanRequest& r) { first(p).story = {{10.0, 19.9}, {30.0, 34.9}}; r.timeframe = TimeSpan{9, 20}; },
         {{E, "$.clips[0].story[1]", "is outside the requested timeframe"}}},
        {"past the end", story({{10.0, 19.9}, {95, 100.6}}),
         {{E, "$.clips[0].end", "is past the end of the video (100.00 s)"},
          {E, "$.clips[0].story[1].end", "is past the end of the video (100.00 s)"},
          {E, "$.clips[0].story[1]", "contains no speech"}}},
        {"mid-sentence edges", story({{10.0, 19.9}, {30.5, 34.4}}),
         {{W, "$.clips[0].story[1].start", "starts mid-sentence, after \"word\"; start where a sentence starts"},
          {W, "$.clips[0].story[1].end", "ends mid-sentence, on \"word\"; end on the last word of a sentence"}}},
        {"joining word", story({{10.0, 19.9}, {25.0, 29.9}}),
         {{W, "$.clips[0].story[1].start", "starts with \"And\"; check it reads on from the part before"}}},
        {"part off word boundaries", story({{10.0, 19.9}, {30.2, 34.96}}),
         {{W, "$.clips[0].story[1].start", "not on a word boundary; it will be snapped"},
          {W, "$.clips[0].story[1].end", "not on a word boundary; it will be snapped"}}},
    });
}

// A small transcript checks how sentence ends are found: a period before a closing quotation mark
// and a "!" inside parentheses end a sentence, while the 0.3 s pause before "go" does not.
TEST(ClipPlanValidator, SentenceEndsAndPauses) {
    Transcript t;
    t.duration = 20;
    t.words = {{"He", 0, 0.4}, {"said.\u201D", 0.5, 0.9}, {"They", 1.0, 1.4}, {"we", 1.5, 1.9}, {"and", 2.0, 2.4},
               {"go", 2.7, 3.1}, {"(really!)", 3.2, 3.6}, {"so", 4.5, 4.9}, {"fine", 5.0, 5.4}};
    // Makes a two-part story whose first part is the opening sentence, and returns only the
    // messages about the second part's start.
    auto issuesFor = [&](double start, double end) {
        ClipPlan plan = cleanPlan();
        first(plan).story = {{0, 0.9}, {start, end}};
        first(plan).start = 0;
        first(plan).end = end;
        std::vector<std::string> messages;
        for (const auto& issue : ClipPlanValidator::validate(plan, &t))
            if (issue.path == "$.clips[0].story[1].start") messages.push_back(issue.message);
        return messages;
    };
    EXPECT_TRUE(issuesFor(1.0, 3.6).empty()) << "after a closing quotation mark";
    EXPECT_EQ(issuesFor(2.7, 3.6), std::vector<std::string>{"starts mid-sentence, after \"and\"; start where a sentence starts"});
    // "so" follows the sentence end in "(really!)", so it is flagged only as a joining word.
    EXPECT_EQ(issuesFor(4.5, 5.4), std::vector<std::string>{"starts with \"so\"; check it reads on from the part before"})
        << "(really!) ends a sentence";

    // A part whose first word lasts 10 ms is not "after" that word itself.
    t.words.insert(t.words.begin() + 5, Transcript::Word{"Go", 2.6, 2.61});
    // "Go", from 2.6 to 2.61, now comes before "go", and the word reported before a part starting
    // at 2.6 is still "and".
    EXPECT_EQ(issuesFor(2.6, 3.6), std::vector<std::string>{"starts mid-sentence, after \"and\"; start where a sentence starts"});
}

TEST(ClipPlanValidator, DecodingFailuresBecomeOneIssue) {
    // The text overload returns the decoded plan, if there is one, along with its issues; text
    // that isn't JSON gives no plan and one error at "$".
    const auto notJson = ClipPlanValidator::validate("{\"version\": 1,", &transcript());
    EXPECT_FALSE(notJson.plan);
    ASSERT_EQ(notJson.issues.size(), 1u);
    EXPECT_EQ(notJson.issues[0].path, "$");
    EXPECT_EQ(notJson.issues[0].severity, E);
    EXPECT_NE(notJson.issues[0].message.find("parse error"), std::string::npos) << notJson.issues[0].message;

    struct Case {
        const char* document;
        Issue issue;
    } cases[] = {
        {R"({"version": 1, "preset": "p", "clips": [{"id": "c01", "start": 1, "end": 2}]})",
         {E, "$.clips[0].hook", "missing required field"}},
        {R"({"version": 1, "preset": "p", "clips": [{"id": "c01", "start": "1", "end": 2, "hook": "h"}]})",
         {E, "$.clips[0].start", "expected Double"}},
        {R"({"version": 1, "preset": "p", "clips": [{"id": null, "start": 1, "end": 2, "hook": "h"}]})",
         {E, "$.clips[0].id", "expected String, found null"}},
        {R"({"version": 1, "preset": "p", "clips": [{"id": "c", "start": 1, "end": 2, "hook": "h", "hookScore": 7.5}]})",
         {E, "$.clips[0].hook_score", "number 7.5 does not fit in Int"}},
    };
    // Each decoding failure gives no plan and exactly one error at the path of the bad value;
    // hookScore 7.5 is reported under hook_score.
    for (const auto& c : cases) {
        const auto result = ClipPlanValidator::validate(c.document);
        EXPECT_FALSE(result.plan);
        EXPECT_EQ(result.issues, Issues{c.issue}) << c.document;
    }
    // A plan that decodes but breaks rules comes back together with its issues.
    const auto decoded = ClipPlanValidator::validate(R"({"version": 2, "preset": "p", "clips": []})");
    ASSERT_TRUE(decoded.plan);
    EXPECT_EQ(decoded.issues, (Issues{{E, "$.version", "must be 1"}, {E, "$.clips", "has no clips"}}));
    // description joins the severity, path and message in that order.
    EXPECT_EQ(decoded.issues[0].description(), "error: $.version: must be 1");
}

TEST(ClipPlanValidator, BRollFilesOutsideTheAllowedFoldersAreErrors) {
    test::TemporaryFolder root;
    fs::create_directories(root / "Episode/broll");
    // Sets the episode folder and one library folder; neither a.mov nor the Library folder exists,
    // and both names still pass.
    const ClipPlanValidator::MediaFolders media{root / "Episode", {root / "Library"}};
    ClipPlan plan = cleanPlan();
    first(plan).broll = {{"b1", 12, 14, BRoll::Mode::fill, "broll/a.mov", 0},
                         {"b2", 12, 14, BRoll::Mode::fill, "../../.ssh/id_rsa", 0},
                         {"b3", 12, 14, BRoll::Mode::fill, (root / "Library/x.mov").string(), 0}};
    // Only b2, whose .. steps lead out of the episode folder, is an error; with no transcript or
    // request passed, the clean clip adds no other issue.
    EXPECT_EQ(ClipPlanValidator::validate(plan, nullptr, nullptr, &media),
              (Issues{{E, "$.clips[0].broll[1].file",
                       "must be inside the episode folder, the B-roll folder or the Brand folder"}}));
}

TEST(ClipPlanValidator, NormaliseSnapsAndTidies) {
    ClipPlan plan = cleanPlan();
    plan.ideas = {"keep"};
    first(plan).start = 10.2;
    first(plan).end = 40.3;
    first(plan).hook = " Hook\n";
    first(plan).hookScore = 140;
    Clip story{"c02", 0, 1};
    story.hook = "s";
    story.hookScore = -5;
    story.story = {{30.1, 34.8}, {12.3456, 14.1}};
    plan.clips.push_back(story);
    Transcript odd;
    odd.words = {{"x", 12.3456, 12.5}};

    // Times move to word edges: 10.2 to 10.0, 40.3 to 40.4, 30.1 to 30.0 and 34.8 to 34.9. 12.3456
    // is 0.1544 from the start at 12.5 and 0.3456 from the one at 12.0, and it becomes 12.5. 14.1
    // becomes 13.9, 0.2 away, rather than 14.4, 0.3 away.
    const ClipPlan tidy = ClipPlanValidator::normalise(plan, transcript());
    EXPECT_EQ(tidy.clips[0].span(), (TimeSpan{10.0, 40.4}));
    // The hook is trimmed and scores are clamped to 0 to 100: 140 gives 100 and −5 gives 0.
    EXPECT_EQ(tidy.clips[0].hook, "Hook");
    EXPECT_EQ(tidy.clips[0].hookScore, 100);
    EXPECT_EQ(tidy.clips[1].hookScore, 0);
    EXPECT_EQ(tidy.clips[1].story[0].span(), (TimeSpan{30.0, 34.9}));
    EXPECT_EQ(tidy.clips[1].story[1].span(), (TimeSpan{12.5, 13.9}));
    // The story clip's span is refit to its parts, which keep their given order.
    EXPECT_EQ(tidy.clips[1].span(), (TimeSpan{12.5, 34.9}));
    EXPECT_EQ(tidy.ideas, plan.ideas);
    // With a word starting at 12.3456, the start stays on that word and is rounded to milliseconds
    // as 12.346.
    EXPECT_EQ(ClipPlanValidator::normalise(plan, odd).clips[1].story[1].start, 12.346);
}
