// The agent event parser, the activity texts, the feed's reducer, the outcome
// rules and the run record: pure rules over single log lines and values.

#include "Agents/AgentArguments.h"
#include "Agents/AgentEvents.h"
#include "Agents/AgentOutcome.h"
#include "Agents/AgentRunRecord.h"
#include "Agents/AgentRunState.h"
#include "Model/VantrelJSON.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace std::chrono_literals;
using AgentEvents::Instant;
using Kind = ActivityLine::Kind;
using Json = nlohmann::json;

namespace {

// A fixed clock for every parse, so relative reset times give fixed numbers: "Try again in 2
// hours" becomes 1767200000 + 7200 = 1767207200.
const Instant now = Instant(std::chrono::seconds(1767200000));

// Claude is the default kind; the Codex table passes its kind explicitly.
std::vector<AgentEvents::Item> parse(const std::string& line, AgentKind agent = AgentKind::claude) {
    return AgentEvents::line(line, agent, now);
}

// The items as short texts, so a whole list compares in one line.
std::vector<std::string> describe(const std::vector<AgentEvents::Item>& items) {
    // Each line prints as "line <kind> <text>", with " | <detail>" whenever a detail is present,
    // even an empty one. A limit prints its reset as epoch seconds, or just "limit". Any
    // alternative not matched below prints as "completed".
    std::vector<std::string> out;
    for (const auto& item : items) {
        if (const auto* line = std::get_if<ActivityLine>(&item))
            out.push_back("line " + kindName(line->kind).toStdString() + " " + line->text.toStdString() +
                          (line->detail ? " | " + line->detail->toStdString() : ""));
        else if (const auto* session = std::get_if<AgentEvents::Session>(&item))
            out.push_back("session " + session->id.toStdString());
        else if (const auto* result = std::get_if<AgentEvents::Result>(&item))
            out.push_back("result " + result->text.toStdString());
        else if (const auto* limit = std::get_if<AgentEvents::Limit>(&item))
            out.push_back(limit->resetAt ? "limit at " + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                                            limit->resetAt->time_since_epoch())
                                                                            .count())
                                         : "limit");
        else
            out.push_back("completed");
    }
    return out;
}

using Lines = std::vector<std::string>;

} // namespace

// Each case feeds one raw Claude line and compares every item in order. A session id yields a
// session item whatever the type, and it comes first. "completed" follows a result only when
// is_error is present and false; a missing or true flag gives the result without it.
TEST(AgentEvents, ClaudeEventsBecomeFeedLinesSessionsResultsAndLimits) {
    struct Case {
        const char* name;
        std::string line;
        Lines expected;
    };
    // In these rows, a tool_use without a name is dropped, while Grep with a string input still
    // gets its line. Assistant text reaches the output only through the limit detector. A failed
    // tool_result joins its text blocks with a space and skips the image, and non-text content
    // gives an empty detail.
    const std::vector<Case> cases{
        {"an opening event gives only its session", R"({"type":"system","subtype":"init","session_id":"S1"})",
         {"session S1"}},
        {"a session without a type", R"({"session_id":"S1"})", {"session S1"}},
        {"tool calls in order, a nameless one skipped",
         R"({"type":"assistant","message":{"content":[{"type":"tool_use","name":"Read","input":{"file_path":"a/transcript.json"}},{"type":"tool_use","input":{}},{"type":"tool_use","name":"Grep","input":"x"}]}})",
         {"line doing Reading the transcript", "line doing Looking through the episode files"}},
        {"the agent's words are never shown, but a limit in them counts",
         R"({"type":"assistant","message":{"id":"msg_01","type":"message","role":"assistant","content":[{"type":"text","text":"Claude AI usage limit reached|1767225600"}]},"session_id":"S2"})",
         {"session S2", "limit at 1767225600"}},
        {"words without a limit give nothing",
         R"({"type":"assistant","message":{"content":[{"type":"text","text":"Reading the transcript now."}]}})", {}},
        {"content that is not a list of objects", R"({"type":"assistant","message":{"content":["Read"]}})", {}},
        {"a failed tool call with text, image and text",
         R"({"type":"user","message":{"content":[{"type":"tool_result","is_error":true,"content":[{"type":"text","text":"a"},{"type":"image"},{"type":"text","text":"b"}]}]}})",
         {"line problem A step didn't work; trying again | a b"}},
        {"a failed tool call without text gives an empty detail",
         R"({"type":"user","message":{"content":[{"type":"tool_result","is_error":true,"content":7}]}})",
         {"line problem A step didn't work; trying again | "}},
        {"a tool result that is not an error",
         R"({"type":"user","message":{"content":[{"type":"tool_result","is_error":false,"content":"fine"}]}})", {}},
        {"a closing result", R"({"type":"result","subtype":"success","is_error":false,"result":"Wrote 12 clips."})",
         {"result Wrote 12 clips.", "completed"}},
        {"a result without its text", R"({"type":"result","is_error":false})", {"result ", "completed"}},
        {"a limit in a result that is not flagged as an error",
         R"({"type":"result","subtype":"success","is_error":false,"result":"Claude AI usage limit reached|1767225600","session_id":"S2"})",
         {"session S2", "limit at 1767225600", "result Claude AI usage limit reached|1767225600", "completed"}},
        {"a limit in a result without an error flag",
         R"({"type":"result","subtype":"success","result":"You've hit your limit. Try again in 2 hours."})",
         {"limit at 1767207200", "result You've hit your limit. Try again in 2 hours."}},
        {"an error result naming the reset",
         R"({"type":"result","subtype":"success","is_error":true,"result":"Claude AI usage limit reached|1767225600"})",
         {"limit at 1767225600", "result Claude AI usage limit reached|1767225600"}},
        {"an error result without a limit", R"({"type":"result","subtype":"error_max_turns","result":"Too many turns"})",
         {"result Too many turns"}},
        {"an unknown type", R"({"type":"stream_event","session_id":"S9"})", {"session S9"}},
    };
    // The case name rides along as the failure message, so a failing row names itself.
    for (const Case& c : cases) EXPECT_EQ(describe(parse(c.line)), c.expected) << c.name;
}

// A thread.started event or a bare thread_id gives the session. A command shows when it starts and
// not again when it completes. An agent_message is the result, and turn.completed gives completed.
// A failed turn naming a limit gives only the limit; otherwise its error.message becomes the
// result. A top-level error's message, or an empty text, becomes the result.
TEST(AgentEvents, CodexEventsBecomeFeedLinesSessionsResultsAndLimits) {
    struct Case {
        const char* name;
        std::string line;
        Lines expected;
    };
    // The quoted-command row shows that a closing quote glued to 92.4 still lets it read as 1:32.
    const std::vector<Case> cases{
        {"the thread", R"({"type":"thread.started","thread_id":"T1"})", {"session T1"}},
        {"a started command",
         R"({"type":"item.started","item":{"type":"command_execution","command":"bash -lc 'vantrel locate \"rent\"'"}})",
         {"line doing Finding exact start and end times"}},
        {"the command is shown once", R"({"type":"item.completed","item":{"type":"command_execution","exit_code":0}})",
         {}},
        {"a quoted last number still counts",
         R"({"type":"item.started","item":{"type":"command_execution","command":"bash -lc 'vantrel frames --start 65 --end 92.4'"}})",
         {"line doing Checking a visual moment | 1:05 to 1:32"}},
        {"a file change", R"({"type":"item.completed","item":{"type":"file_change"}})", {"line done Saved changes"}},
        {"the agent's message is the result",
         R"({"type":"item.completed","item":{"id":"item_4","type":"agent_message","text":"Wrote 9 clips."}})",
         {"result Wrote 9 clips."}},
        {"an agent message naming a limit is a limit and the result",
         R"({"type":"item.completed","item":{"id":"item_4","type":"agent_message","text":"You've hit your usage limit. Try again in 2 hours."}})",
         {"limit at 1767207200", "result You've hit your usage limit. Try again in 2 hours."}},
        {"a completed turn", R"({"type":"turn.completed","usage":{}})", {"completed"}},
        {"a failed turn naming a limit",
         R"({"type":"turn.failed","error":{"message":"You've hit your usage limit. Try again in 2 hours."}})",
         {"limit at 1767207200"}},
        {"a failed turn", R"({"type":"turn.failed","error":{"message":"The model is not available."}})",
         {"result The model is not available."}},
        {"an error event with its message on top", R"({"type":"error","message":"stream disconnected"})",
         {"result stream disconnected"}},
        {"an error without any message", R"({"type":"error"})", {"result "}},
        {"no type", R"({"thread_id":"T2"})", {"session T2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(parse(c.line, AgentKind::codex)), c.expected) << c.name;
}

// Lines that are not JSON objects (plain text, arrays, bare numbers, cut-off JSON) make no items
// unless the text names a limit. A "|<epoch>" suffix gives the reset time; other limit wordings
// give a limit without one.
TEST(AgentEvents, LinesThatAreNotObjectsOnlyReachTheLimitDetector) {
    EXPECT_EQ(describe(parse("Claude AI usage limit reached|1767225600")), Lines{"limit at 1767225600"});
    EXPECT_EQ(describe(parse("warning: rate limit reached")), Lines{"limit"});
    EXPECT_EQ(describe(parse(R"(["usage limit reached"])")), Lines{"limit"});
    EXPECT_EQ(describe(parse("some progress text")), Lines{});
    EXPECT_EQ(describe(parse("")), Lines{});
    EXPECT_EQ(describe(parse("42")), Lines{});
    EXPECT_EQ(describe(parse(R"({"type":"result","is_error":false)")), Lines{}); // half a line
}

TEST(AgentEvents, AToolErrorDetailKeepsItsFirst160Characters) {
    const std::string longText(500, 'x');
    const auto items =
        parse(R"({"type":"user","message":{"content":[{"type":"tool_result","is_error":true,"content":")" + longText +
              R"("}]}})");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(std::get<ActivityLine>(items[0]).detail, QString(160, 'x'));

    // Characters, not bytes: an accented letter written as two code points is one.
    QString accented;
    // Each pair is two QString units, so 200 pairs make 400 units. Keeping 160 characters leaves
    // 320 units, which shows the cut counts the accent together with its letter.
    for (int i = 0; i < 200; ++i) accented += QStringLiteral("e\u0301");
    // Built as JSON and passed straight to AgentEvents::claude, so the library encodes the
    // accented text instead of a raw string escaping it by hand.
    const Json event{{"type", "user"},
                     {"message",
                      {{"content", Json::array({{{"type", "tool_result"}, {"is_error", true},
                                                 {"content", accented.toStdString()}}})}}}};
    // .at(0) throws if no item came back, failing the test instead of reading past the end.
    const auto line = std::get<ActivityLine>(AgentEvents::claude(event, now).at(0));
    EXPECT_EQ(line.detail->size(), 320);
}

TEST(ActivityTexts, ToolCallsReadAsPlainSentences) {
    struct Case {
        const char* tool;
        Json input;
        Kind kind;
        const char* text;
        std::optional<QString> detail;
    };
    // For Bash, only vantrel commands get their own texts, and only transcript and frames carry a
    // time detail. When locate and transcript share one command, the locate text wins with no
    // detail. In these rows, other commands, a missing command, unknown tools and a lowercase tool
    // name fall back to "Working".
    const std::vector<Case> cases{
        {"Read", {{"file_path", "deep/folder/.skills/clip-finder/SKILL.md"}}, Kind::doing, "Reading its instructions", {}},
        {"Read", {{"file_path", "transcript.json"}}, Kind::doing, "Reading the transcript", {}},
        {"Read", {{"file_path", "/e/transcript.txt"}}, Kind::doing, "Reading the transcript", {}},
        {"Read", {{"file_path", "frames/f-12.jpg"}}, Kind::doing, "Looking at a frame", {}},
        {"Read", {{"file_path", "frames/f-12.JPG"}}, Kind::doing, "Reading f-12.JPG", {}},
        {"Read", {{"file_path", "frames/f.jpeg"}}, Kind::doing, "Reading f.jpeg", {}},
        {"Read", Json::object(), Kind::doing, "Reading ", {}},
        {"Edit", {{"file_path", "/e/clips.json"}}, Kind::done, "Updated the clip plan", {}},
        {"MultiEdit", {{"file_path", "copy.json"}}, Kind::done, "Updated the written copy", {}},
        {"Write", {{"file_path", "notes/plan.md"}}, Kind::done, "Saved plan.md", {}},
        {"Write", Json::object(), Kind::done, "Saved ", {}},
        {"Bash", {{"command", "vantrel locate clip && vantrel transcript --start 1"}}, Kind::doing,
         "Finding exact start and end times", {}},
        {"Bash", {{"command", "vantrel transcript . --start 65 --end 92.4"}}, Kind::doing,
         "Reading words around a moment", QString("1:05 to 1:32")},
        {"Bash", {{"command", "vantrel frames . --at=3725"}}, Kind::doing, "Checking a visual moment",
         QString("1:02:05")},
        {"Bash", {{"command", "vantrel frames ."}}, Kind::doing, "Checking a visual moment", {}},
        {"Bash", {{"command", "vantrel validate ."}}, Kind::doing, "Checking the files", {}},
        {"Bash", {{"command", "vantrel style ."}}, Kind::doing, "Reading the episode style", {}},
        {"Bash", {{"command", "ls -la"}}, Kind::doing, "Working", {}},
        {"Bash", Json::object(), Kind::doing, "Working", {}},
        {"Glob", {{"pattern", "*.json"}}, Kind::doing, "Looking through the episode files", {}},
        {"WebFetch", {{"url", "x"}}, Kind::doing, "Working", {}},
        {"read", {{"file_path", "SKILL.md"}}, Kind::doing, "Working", {}},
    };
    for (const Case& c : cases) {
        const ActivityLine line = AgentEvents::activity(QString::fromLatin1(c.tool), c.input);
        SCOPED_TRACE(std::string(c.tool) + " " + c.input.dump());
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.text, QString::fromLatin1(c.text));
        EXPECT_EQ(line.detail, c.detail);
        // Every line must carry a non-null id, including rows without a detail.
        EXPECT_FALSE(line.id.isNull());
    }
}

TEST(ActivityTexts, TimeRangesRoundBeforeTheyChooseTheirForm) {
    // Only the first two usable numbers form a range, so "1 2 3" drops the 3. Exponents count (1e2
    // is 100, shown as 1:40) and a sign stays (-0:05). Inf, nan, 1e30 and a number glued to
    // letters are skipped, leaving 7. No number gives no detail.
    const std::vector<std::pair<const char*, std::optional<QString>>> cases{
        {"--start 65 --end 92.4", QString("1:05 to 1:32")},
        {"3725", QString("1:02:05")},
        {"1 2 3", QString("0:01 to 0:02")},
        {"59.5", QString("1:00")},
        {"3599.6", QString("1:00:00")},
        {"--start=1e2", QString("1:40")},
        {"-5", QString("-0:05")},
        {"inf nan 1e30 12abc 7", QString("0:07")},
        {"no numbers here", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [command, expected] : cases)
        EXPECT_EQ(AgentEvents::timeRange(QString::fromLatin1(command)), expected) << command;
}

// The feed holds 300 lines: after 301, the first line "0" is gone and "1" leads. apply reports
// which parts changed, so feeding the same session and result a second time reports nothing.
TEST(AgentRunState, TheFeedKeepsItsNewest300LinesAndUnchangedValuesChangeNothing) {
    AgentRunState state;
    for (int i = 0; i < 301; ++i)
        state.apply({ActivityLine::make(Kind::doing, QString::number(i))});
    ASSERT_EQ(state.activity.size(), 300u);
    EXPECT_EQ(state.activity.front().text, "1");

    auto changes = state.apply({AgentEvents::Session{"S1"}, AgentEvents::Result{"r"}});
    EXPECT_TRUE(changes.session && changes.result);
    changes = state.apply({AgentEvents::Session{"S1"}, AgentEvents::Result{"r"}});
    EXPECT_FALSE(changes.session || changes.result || changes.activity || changes.limit);

    // The last limit wins, also one without a reset time.
    state.apply({AgentEvents::Limit{now + 1h}, AgentEvents::Limit{std::nullopt}});
    // limitHint is doubly optional: the outer level says a limit was seen and the inner one holds
    // its reset time. An engaged outer with an empty inner means the last limit named no reset.
    EXPECT_EQ(state.limitHint, std::optional<std::optional<Instant>>(std::optional<Instant>()));

    state.apply({AgentEvents::Completed{}});
    // beginRun clears the previous run's feed, result, limit and completion but keeps
    // lastSessionID.
    state.beginRun();
    EXPECT_TRUE(state.activity.empty());
    EXPECT_FALSE(state.resultText || state.limitHint || state.completed);
    EXPECT_EQ(state.lastSessionID, QString("S1"));
}

// The rows check the rule order. A user stop beats everything, then a limit, even after status 0
// and a result. Next, status 0 is a success with its result or "Done.". Any other status is a
// failure with its result or a message naming the tool and code; a signal death uses the same
// message with the signal number.
TEST(AgentOutcome, TheFirstRuleThatAppliesDecidesHowARunEnded) {
    const std::optional<Instant> reset = now + 2h;
    struct Case {
        const char* name;
        OutcomeFacts facts;
        AgentOutcome expected;
    };
    // Fields are positional: agent, stopped, limit, result, exit status, completed. For the limit,
    // {} means no limit was seen, while std::optional<Instant>() means a limit with no reset time.
    auto facts = [](AgentKind agent, bool stopped, std::optional<std::optional<Instant>> limit,
                    std::optional<QString> result, std::optional<ExitStatus> exit, bool completed) {
        return OutcomeFacts{agent, stopped, limit, result, exit, completed};
    };
    // The second ExitStatus field marks a death by signal, as the signal row shows.
    const ExitStatus ok{0, false};
    const std::vector<Case> cases{
        {"stopped wins over everything", facts(AgentKind::claude, true, reset, "r", ok, true), AgentOutcome::stopped()},
        {"a limit even with status 0", facts(AgentKind::claude, false, reset, "r", ok, true), AgentOutcome::limit(reset)},
        {"a limit without its reset", facts(AgentKind::codex, false, std::optional<Instant>(), {}, ExitStatus{1, false}, false),
         AgentOutcome::limit(std::nullopt)},
        {"status 0 with a result", facts(AgentKind::claude, false, {}, "Wrote 12 clips.", ok, true),
         AgentOutcome::success("Wrote 12 clips.")},
        {"status 0 without a result", facts(AgentKind::claude, false, {}, {}, ok, false), AgentOutcome::success("Done.")},
        {"a failure keeps the result", facts(AgentKind::codex, false, {}, "The model is not available.", ExitStatus{1, false}, false),
         AgentOutcome::failed("The model is not available.")},
        {"a failure without a result", facts(AgentKind::codex, false, {}, {}, ExitStatus{2, false}, false),
         AgentOutcome::failed("Codex stopped unexpectedly (code 2).")},
        {"killed by a signal", facts(AgentKind::claude, false, {}, {}, ExitStatus{9, true}, false),
         AgentOutcome::failed("Claude Code stopped unexpectedly (code 9).")},
        {"lost exit, closed successfully", facts(AgentKind::claude, false, {}, "Wrote 3 clips.", std::nullopt, true),
         AgentOutcome::success("Wrote 3 clips.")},
        {"lost exit, no closing event", facts(AgentKind::claude, false, {}, "half", std::nullopt, false),
         AgentOutcome::failed("Claude Code stopped while Vantrel was closed.")},
        {"lost exit, stopped", facts(AgentKind::codex, true, {}, {}, std::nullopt, false), AgentOutcome::stopped()},
    };
    // With no exit status known, a completed event makes the run a success. Without that event it
    // fails with a message that it stopped while Vantrel was closed, and a stop still wins.
    for (const Case& c : cases) EXPECT_EQ(decideOutcome(c.facts), c.expected) << c.name;

    struct Closing {
        AgentOutcome outcome;
        Kind kind;
        const char* text;
        std::optional<QString> detail;
    };
    // Success and failure carry their text as the detail; a limit and a user stop carry none.
    const std::vector<Closing> closings{
        {AgentOutcome::success("Wrote"), Kind::done, "Finished", QString("Wrote")},
        {AgentOutcome::limit(reset), Kind::problem, "Reached your plan's usage limit", {}},
        {AgentOutcome::failed("Bad"), Kind::problem, "Stopped with a problem", QString("Bad")},
        {AgentOutcome::stopped(), Kind::note, "You stopped it", {}},
    };
    for (const Closing& c : closings) {
        const ActivityLine line = closingLine(c.outcome);
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.detail, c.detail);
    }
}

// Claude's fixed list stays the same in every row, and --resume comes before --model. An empty
// session string still adds --resume with an empty value, while an empty model string adds
// nothing.
TEST(AgentArguments, BothToolsGetTheirFixedListsWithSessionAndModelAtTheEnd) {
    const QStringList fixed{"-p", "Plan it", "--output-format", "stream-json", "--verbose", "--setting-sources",
                            "project", "--strict-mcp-config", "--allowedTools",
                            "Bash(vantrel:*) Read Edit Write Glob Grep"};
    EXPECT_EQ(AgentArguments::claude("Plan it", std::nullopt, std::nullopt), fixed);
    EXPECT_EQ(AgentArguments::claude("Plan it", QString("S1"), QString("")), fixed + QStringList({"--resume", "S1"}));
    EXPECT_EQ(AgentArguments::claude("Plan it", QString(""), std::nullopt), fixed + QStringList({"--resume", ""}));
    EXPECT_EQ(AgentArguments::claude("Plan it", std::nullopt, QString("opus")), fixed + QStringList({"--model", "opus"}));
    EXPECT_EQ(AgentArguments::claude("Plan it", QString("S1"), QString("opus")),
              fixed + QStringList({"--resume", "S1", "--model", "opus"}));

    // Codex puts -m and its model before the "resume <thread>" subcommand, and each row ends with
    // the prompt. Unlike Claude, an empty thread id adds no resume.
    const QStringList codexFixed{"exec", "--json", "--skip-git-repo-check", "--sandbox", "workspace-write", "-C", "/e"};
    EXPECT_EQ(AgentArguments::codex("/e", "Plan it", std::nullopt, std::nullopt), codexFixed + QStringList{"Plan it"});
    EXPECT_EQ(AgentArguments::codex("/e", "Plan it", std::nullopt, QString("gpt-5")),
              codexFixed + QStringList({"-m", "gpt-5", "Plan it"}));
    // Codex goes on with its own thread.
    EXPECT_EQ(AgentArguments::codex("/e", "Go on", QString("T1"), QString("gpt-5")),
              codexFixed + QStringList({"-m", "gpt-5", "resume", "T1", "Go on"}));
    EXPECT_EQ(AgentArguments::codex("/e", "Go on", QString(""), std::nullopt), codexFixed + QStringList{"Go on"});

    // isSafeValue refuses a leading dash, so a value cannot pass as a flag, and it refuses control
    // characters such as newline, tab and DEL. Inner spaces and a trailing dash pass.
    for (const char* bad : {"-x", "--dangerously-skip-permissions", "op\nus", "a\tb", "\x7f"})
        EXPECT_FALSE(AgentArguments::isSafeValue(QString::fromLatin1(bad))) << bad;
    for (const char* good : {"opus", "claude-sonnet-4-5", "gpt-5.1-codex", "a b", "x-"})
        EXPECT_TRUE(AgentArguments::isSafeValue(QString::fromLatin1(good))) << good;
}

// The written record uses snake_case keys, and dump lists them sorted, as nlohmann::json objects
// keep them by default. started_at is written in UTC to the second.
TEST(AgentRunRecord, TheRecordFileHoldsItsKeysAndRefusesLogsThatAreNotRunLogs) {
    AgentRunRecord record;
    record.id = "1767200000-clip-finder";
    record.agent = AgentKind::codex;
    record.skill = "clip-finder";
    record.pid = 4242;
    record.startedAt = Date(std::chrono::seconds(1767200001));
    record.log = "1767200000-clip-finder.jsonl";
    record.prompt = "Plan the clips";
    const Json written = VantrelJSON::toJson(record);
    EXPECT_EQ(written.dump(),
              R"({"agent":"codex","id":"1767200000-clip-finder","log":"1767200000-clip-finder.jsonl","pid":4242,)"
              R"("prompt":"Plan the clips","skill":"clip-finder","started_at":"2025-12-31T16:53:21Z"})");
    EXPECT_EQ(VantrelJSON::fromJson<AgentRunRecord>(written), record);

    // session_id, the boot id, process_start and the executable are absent from the first dump and
    // appear once set, and the record still reads back equal.
    record.sessionId = "S1";
    record.bootId = "b";
    record.processStart = 77;
    record.executable = "/home/u/.local/bin/codex";
    const Json withSession = VantrelJSON::toJson(record);
    EXPECT_EQ(withSession.at("session_id"), "S1");
    EXPECT_EQ(withSession.at("process_start"), 77);
    EXPECT_EQ(VantrelJSON::fromJson<AgentRunRecord>(withSession), record);

    // Unknown keys are ignored; a missing key, a foreign agent or a log
    // outside .agent makes the record unreadable.
    Json extra = written;
    extra["note"] = "x";
    EXPECT_NO_THROW(VantrelJSON::fromJson<AgentRunRecord>(extra));
    // A log name that is not a run log (wrong extension, no numeric prefix), a pid of 0 and a null
    // prompt also fail with DocumentError.
    for (const auto& [key, value] : std::vector<std::pair<std::string, Json>>{
             {"log", "../../etc/passwd"}, {"log", "/tmp/1-a.jsonl"}, {"log", "1-a.jsonl.txt"}, {"log", "x-a.jsonl"},
             {"agent", "gemini"}, {"pid", 0}, {"prompt", nullptr}}) {
        Json bad = written;
        bad[key] = value;
        EXPECT_THROW(VantrelJSON::fromJson<AgentRunRecord>(bad), DocumentError) << key << " " << value.dump();
    }
    Json missing = written;
    missing.erase("started_at");
    EXPECT_THROW(VantrelJSON::fromJson<AgentRunRecord>(missing), DocumentError);

    // runID keeps whole seconds: 1767200000999 ms gives 1767200000, joined to the skill by a dash.
    EXPECT_EQ(AgentRunFiles::runID(Date(std::chrono::milliseconds(1767200000999)), "writer"), "1767200000-writer");
    // A name with further dashed parts after the seconds, such as clip-finder-2, also passes as a
    // log name.
    EXPECT_TRUE(AgentRunFiles::isLogName("1767200000-clip-finder-2.jsonl"));
}
