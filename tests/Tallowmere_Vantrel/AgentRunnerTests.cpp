// The agent runner with real processes: the stand-in tool replays fixtures as
// "claude" or "codex" from a temporary home, and the runner starts, follows,
// stops and re-attaches to it.

#include "Agents/AgentArguments.h"
#include "Agents/AgentInstaller.h"
#include "Agents/AgentRunner.h"
#include "Agents/ChildProcesses.h"
#include "Agents/ProcessIdentity.h"
#include "App/AppFolders.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <unistd.h>

using namespace vantrel;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string fixture(const std::string& name) { return test::sourceFile("fixtures/agent/" + name).string(); }

// Signal 0 sends nothing and only tests that the pid exists; ProcessIdentity must also read a
// start time for it to count.
bool processExists(pid_t pid) { return ::kill(pid, 0) == 0 && ProcessIdentity::startTicks(pid).has_value(); }

// The processes whose working folder is `folder`.
std::vector<pid_t> processesWorkingIn(const fs::path& folder) {
    std::vector<pid_t> found;
    // Both sides are canonical: the folder is resolved here, and the cwd link in /proc holds a
    // resolved path, so a symlinked temp folder still compares equal.
    const fs::path wanted = fs::canonical(folder);
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only numeric entries in /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code ec;
        // Reading the cwd of another user's process, or of one that has just ended, fails; ec
        // keeps that from throwing, and such a process is skipped.
        const fs::path cwd = fs::read_symlink(entry.path() / "cwd", ec);
        const pid_t pid = std::stoi(name);
        if (!ec && cwd == wanted && processExists(pid)) found.push_back(pid);
    }
    return found;
}

// A home with the stand-in installed as both tools, an episode folder and the
// stand-in's settings for the next run.
struct AgentPlace {
    // temp comes first because every path below is built from it.
    test::TemporaryFolder temp;
    fs::path home = temp / "home";
    fs::path episode = temp / "Episode";
    fs::path record = temp / "calls.jsonl";
    fs::path release = temp / "release";
    std::map<QString, QString> settings;
    AgentInstaller::Places places{QString::fromStdString(home.string()), QString::fromStdString((temp / "root").string())};
    // effects().now returns this fixed instant, so run ids start with 1767200000 and repeat within
    // a test.
    double clock = 1767200000.0;
    // Counts installWorkspace calls: 1 after a started run, 0 after the refused ones.
    int workspaceInstalls = 0;

    AgentPlace() {
        fs::create_directories(home / ".local/bin");
        fs::create_directories(episode);
        fs::create_directories(temp / "root");
        for (const char* tool : {"claude", "codex"})
            fs::create_symlink(test::binFolder() / "stand-in-agent", home / ".local/bin" / tool);
        // Set for every run, so calls() can read back each invocation of either tool.
        settings[QStringLiteral("STANDIN_RECORD")] = QString::fromStdString(record.string());
    }

    QString folder() const { return QString::fromStdString(episode.string()); }

    // Rebuilt on each call from the system environment, the current settings and the temp home, so
    // settings changed between two starts reach only the second run.
    QProcessEnvironment environment() const {
        QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
        for (const auto& [key, value] : settings) base.insert(key, value);
        return AppFolders::childEnvironment(base, QStringLiteral("/engine"), QString::fromStdString(home.string()));
    }

    AgentRunner::Effects effects() {
        AgentRunner::Effects effects;
        // Resolves the tool through AgentInstaller with the temp Places, the same lookup the
        // installer tests cover.
        effects.findTool = [this](AgentKind agent) { return AgentInstaller::executable(agent, places); };
        effects.installWorkspace = [this](const ProjectFolder&) { ++workspaceInstalls; };
        effects.environment = [this] { return environment(); };
        // The clock's double seconds are converted to Instant's own duration.
        effects.now = [this] {
            return AgentEvents::Instant(std::chrono::duration_cast<AgentEvents::Instant::duration>(
                std::chrono::duration<double>(clock)));
        };
        effects.tailIntervalMs = 50;
        return effects;
    }

    std::vector<Json> calls() const {
        std::vector<Json> out;
        std::ifstream in(record);
        std::string line;
        while (std::getline(in, line)) out.push_back(Json::parse(line));
        return out;
    }

    // Writing this file lets go of a tool started with STANDIN_WAIT_FOR naming it.
    void releaseTool() const { test::writeFile(release, "go"); }
    fs::path agentFile(const std::string& name) const { return episode / ".agent" / name; }
};

// A runner with its finish handler counting the runs it reports.
struct Runner {
    AgentRunner runner;
    std::vector<std::pair<AgentRunRecord, AgentOutcome>> finished;

    explicit Runner(AgentPlace& place) : runner(place.folder(), place.effects()) {
        // Each finish is appended in order, so finished.size() counts the runs the runner
        // reported.
        runner.setOnFinish([this](const AgentRunRecord& record, const AgentOutcome& outcome) {
            finished.emplace_back(record, outcome);
        });
    }
    bool waitForFinish(int ms = 20000) {
        // Polls isRunning while the event loop turns, for up to 20 seconds by default.
        return QTest::qWaitFor([this] { return !runner.isRunning(); }, ms);
    }
    std::vector<QString> feed() const {
        std::vector<QString> texts;
        for (const auto& line : runner.activity()) texts.push_back(line.text);
        return texts;
    }
};

} // namespace

TEST(AgentRunner, AClaudeRunIsLoggedRecordedFollowedAndFinished) {
    AgentPlace place;
    place.settings[QStringLiteral("STANDIN_SCRIPT")] = QString::fromStdString(fixture("claude-success.jsonl"));
    place.settings[QStringLiteral("STANDIN_WAIT_FOR")] = QString::fromStdString(place.release.string());
    place.settings[QStringLiteral("STANDIN_STDERR")] = QStringLiteral("a note on standard error");
    Runner r(place);

    r.runner.start(AgentKind::claude, "clip-finder", "Plan the clips", std::nullopt, QString("opus"));
    EXPECT_TRUE(r.runner.isRunning());
    EXPECT_EQ(place.workspaceInstalls, 1);
    ASSERT_TRUE(r.runner.current());
    const AgentRunRecord record = *r.runner.current();
    // The id is the clock's seconds, a dash and the skill; the log is the id with ".jsonl" added.
    EXPECT_EQ(record.id, "1767200000-clip-finder");
    EXPECT_EQ(record.log, "1767200000-clip-finder.jsonl");

    // While it runs, the record is on disk without a session, and the feed grows.
    const Json onDisk = Json::parse(test::readFile(place.agentFile("current.json")));
    EXPECT_FALSE(onDisk.contains("session_id"));
    EXPECT_EQ(onDisk.at("pid"), record.pid);
    EXPECT_EQ(onDisk.at("prompt"), "Plan the clips");
    EXPECT_EQ(onDisk.at("started_at"), "2025-12-31T16:53:20Z");
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.runner.lastActivityText() == "Updated the clip plan"; }, 20000));
    EXPECT_TRUE(r.finished.empty());

    // Starting again while it runs changes nothing.
    r.runner.start(AgentKind::codex, "writer", "Write");
    EXPECT_EQ(r.runner.current()->id, record.id);

    place.releaseTool();
    ASSERT_TRUE(r.waitForFinish());
    ASSERT_EQ(r.finished.size(), 1u);
    EXPECT_EQ(r.finished[0].first, record);
    // The finish handler and lastOutcome agree, and the session S1 comes from the replayed
    // fixture.
    EXPECT_EQ(r.finished[0].second, AgentOutcome::success("Wrote 12 clips."));
    EXPECT_EQ(r.runner.lastOutcome(), AgentOutcome::success("Wrote 12 clips."));
    EXPECT_EQ(r.runner.lastSessionID(), QString("S1"));
    // The fixture's events are shown as these plain lines, each with a detail such as the skill, a
    // time range, an error text or the summary.
    EXPECT_EQ(r.feed(), (std::vector<QString>{"Claude Code started", "Reading its instructions",
                                              "Reading words around a moment", "A step didn't work; trying again",
                                              "Updated the clip plan", "Finished"}));
    EXPECT_EQ(r.runner.activity()[0].detail, QString("clip-finder"));
    EXPECT_EQ(r.runner.activity()[2].detail, QString("1:05 to 1:32"));
    EXPECT_EQ(r.runner.activity()[3].detail, QString("Error: no such span try again"));
    EXPECT_EQ(r.runner.activity().back().detail, QString("Wrote 12 clips."));
    // current.json is gone once the run ends, yet current() still returns the finished record.
    EXPECT_FALSE(fs::exists(place.agentFile("current.json")));
    EXPECT_EQ(r.runner.current(), record);
    // The log holds both streams, byte for byte.
    EXPECT_EQ(test::readFile(place.agentFile(record.log)),
              "a note on standard error\n" + test::readFile(fixture("claude-success.jsonl")));

    // The tool saw the fixed arguments, the episode folder and the child environment.
    const auto calls = place.calls();
    ASSERT_EQ(calls.size(), 1u);
    std::vector<std::string> expected{(place.home / ".local/bin/claude").string()};
    for (const QString& argument : AgentArguments::claude("Plan the clips", std::nullopt, QString("opus")))
        expected.push_back(argument.toStdString());
    // argv holds the tool's full path followed by exactly what AgentArguments::claude builds for
    // this prompt and model.
    EXPECT_EQ(calls[0].at("argv").get<std::vector<std::string>>(), expected);
    EXPECT_EQ(fs::canonical(calls[0].at("cwd").get<std::string>()), fs::canonical(place.episode));
    EXPECT_EQ(calls[0].at("env").at("NO_COLOR"), "1");
    // PATH reached the tool exactly as environment() built it.
    EXPECT_EQ(calls[0].at("env").at("PATH"), place.environment().value("PATH").toStdString());
}

TEST(AgentRunner, EachWayAToolEndsBecomesItsOutcome) {
    struct Case {
        const char* name;
        AgentKind agent;
        const char* script;
        int exit;
        AgentOutcome expected;
        const char* closing;
    };
    using Clock = std::chrono::system_clock;
    // STANDIN_EXIT sets the tool's exit status. A usage-limit event wins over status 0, a failed
    // turn's own message is used, and with no result event, status 0 succeeds with "Done." while
    // any other status names its code.
    const std::vector<Case> cases{
        {"codex success", AgentKind::codex, "codex-success.jsonl", 0, AgentOutcome::success("Added 12 clips."), "Finished"},
        {"no result, status 0", AgentKind::claude, nullptr, 0, AgentOutcome::success("Done."), "Finished"},
        {"no result, status 2", AgentKind::codex, nullptr, 2, AgentOutcome::failed("Codex stopped unexpectedly (code 2)."),
         "Stopped with a problem"},
        {"a failed turn", AgentKind::codex, "codex-failed.jsonl", 1, AgentOutcome::failed("The model is not available."),
         "Stopped with a problem"},
        {"a usage limit, even with status 0", AgentKind::claude, "claude-limit.jsonl", 0,
         AgentOutcome::limit(Clock::time_point(std::chrono::seconds(1767225600))), "Reached your plan's usage limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh place per case, so ids and logs from one case never meet the next.
        AgentPlace place;
        if (c.script) place.settings[QStringLiteral("STANDIN_SCRIPT")] = QString::fromStdString(fixture(c.script));
        place.settings[QStringLiteral("STANDIN_EXIT")] = QString::number(c.exit);
        Runner r(place);
        r.runner.start(c.agent, "clip-finder", "Plan");
        ASSERT_TRUE(r.waitForFinish());
        ASSERT_EQ(r.finished.size(), 1u);
        EXPECT_EQ(r.finished[0].second, c.expected);
        EXPECT_EQ(r.feed().back(), c.closing);
        EXPECT_FALSE(fs::exists(place.agentFile("current.json")));
    }
}

TEST(AgentRunner, ASecondRunStartsCleanKeepsTheSessionAndNeverReplacesALog) {
    AgentPlace place;
    place.settings[QStringLiteral("STANDIN_SCRIPT")] = QString::fromStdString(fixture("codex-success.jsonl"));
    Runner r(place);
    r.runner.start(AgentKind::codex, "clip-finder", "Plan");
    ASSERT_TRUE(r.waitForFinish());
    const std::string firstLog = test::readFile(place.agentFile("1767200000-clip-finder.jsonl"));

    // The same skill in the same second: the fix loop does this.
    place.settings[QStringLiteral("STANDIN_SCRIPT")] = QString();
    place.settings[QStringLiteral("STANDIN_WAIT_FOR")] = QString::fromStdString(place.release.string());
    r.runner.start(AgentKind::codex, "clip-finder", "Fix it", QString("T1"), std::nullopt);
    // Same skill and same clock second: the id gets "-2", so the first log stays as it was, as
    // checked below.
    EXPECT_EQ(r.runner.current()->id, "1767200000-clip-finder-2");
    // The feed holds only the new start line, the previous outcome is cleared, and the session
    // given to start is current at once and written to current.json.
    EXPECT_EQ(r.feed(), std::vector<QString>{"Codex started"});
    EXPECT_FALSE(r.runner.lastOutcome());
    EXPECT_EQ(r.runner.lastSessionID(), QString("T1"));
    EXPECT_EQ(Json::parse(test::readFile(place.agentFile("current.json"))).at("session_id"), "T1");
    place.releaseTool();
    ASSERT_TRUE(r.waitForFinish());
    EXPECT_EQ(r.finished.size(), 2u);
    EXPECT_EQ(test::readFile(place.agentFile("1767200000-clip-finder.jsonl")), firstLog);
    // Codex went on with its own thread.
    const auto argv = place.calls().back().at("argv").get<std::vector<std::string>>();
    // With a session, codex's arguments end with resume, the session id and the prompt.
    EXPECT_EQ(std::vector<std::string>(argv.end() - 3, argv.end()), (std::vector<std::string>{"resume", "T1", "Fix it"}));
}

TEST(AgentRunner, ARunThatCannotStartThrowsAndLeavesTheFolderAlone) {
    AgentPlace place;
    fs::remove(place.home / ".local/bin/codex");
    Runner r(place);
    // Each refused start throws AgentStartError before anything is made: a missing tool, with a
    // message for the user, then a model that looks like an option, a session that does too, and a
    // skill naming a parent folder.
    try {
        r.runner.start(AgentKind::codex, "clip-finder", "Plan");
        FAIL() << "no codex";
    } catch (const AgentStartError& error) {
        EXPECT_STREQ(error.what(), "Codex isn't installed. Install it in Settings.");
    }
    EXPECT_THROW(r.runner.start(AgentKind::claude, "clip-finder", "Plan", std::nullopt, QString("--dangerously-skip-permissions")),
                 AgentStartError);
    EXPECT_THROW(r.runner.start(AgentKind::claude, "clip-finder", "Plan", QString("-x"), std::nullopt), AgentStartError);
    EXPECT_THROW(r.runner.start(AgentKind::claude, "../skill", "Plan"), AgentStartError);
    // Nothing was written, installed or run.
    EXPECT_FALSE(fs::exists(place.episode / ".agent"));
    EXPECT_EQ(place.workspaceInstalls, 0);
    EXPECT_FALSE(r.runner.isRunning());
    EXPECT_TRUE(place.calls().empty());
}

TEST(AgentRunner, WhenTheRecordCannotBeWrittenTheJustStartedToolIsStopped) {
    AgentPlace place;
    place.settings[QStringLiteral("STANDIN_HOLD")] = QStringLiteral("1");
    // A folder at current.json's path makes writing the record fail after the tool was launched.
    fs::create_directories(place.agentFile("current.json") / "in-the-way");
    Runner r(place);
    EXPECT_ANY_THROW(r.runner.start(AgentKind::claude, "clip-finder", "Plan"));
    EXPECT_FALSE(r.runner.isRunning());
    EXPECT_TRUE(fs::exists(place.agentFile("1767200000-clip-finder.jsonl"))); // it was started
    // The runner stops the tool it launched: no process is left working in the episode folder, and
    // no finish is reported.
    EXPECT_TRUE(QTest::qWaitFor([&] { return processesWorkingIn(place.episode).empty(); }, 20000));
    EXPECT_TRUE(r.finished.empty());
}

TEST(AgentRunner, StoppingARunEndsItAsStoppedWhateverItsStatus) {
    AgentPlace place;
    place.settings[QStringLiteral("STANDIN_SCRIPT")] = QString::fromStdString(fixture("claude-started.jsonl"));
    place.settings[QStringLiteral("STANDIN_HOLD")] = QStringLiteral("1");
    // STANDIN_TERM_EXIT of 0 lets the stopped tool end with status 0; the outcome must still be
    // stopped.
    place.settings[QStringLiteral("STANDIN_TERM_EXIT")] = QStringLiteral("0");
    Runner r(place);
    r.runner.stop(); // idle: nothing happens
    r.runner.start(AgentKind::claude, "clip-editor", "Change it");
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.runner.lastActivityText() == "Reading the transcript"; }, 20000));
    r.runner.stop();
    // lastOutcome is stopped as soon as stop returns, before the process has ended.
    EXPECT_EQ(r.runner.lastOutcome(), AgentOutcome::stopped());
    ASSERT_TRUE(r.waitForFinish());
    ASSERT_EQ(r.finished.size(), 1u);
    EXPECT_EQ(r.finished[0].second, AgentOutcome::stopped());
    // The last line is a note saying the user stopped it.
    EXPECT_EQ(r.runner.activity().back().kind, ActivityLine::Kind::note);
    EXPECT_EQ(r.feed().back(), "You stopped it");
}

TEST(AgentRunner, ARunOutlivesItsRunnerAndTheNextRunnerFollowsItToItsEnd) {
    AgentPlace place;
    place.settings[QStringLiteral("STANDIN_SCRIPT")] = QString::fromStdString(fixture("claude-started.jsonl"));
    place.settings[QStringLiteral("STANDIN_WAIT_FOR")] = QString::fromStdString(place.release.string());
    pid_t pid = 0;
    {
        // This Runner is destroyed at the end of the block while the tool still waits for release.
        Runner first(place);
        first.runner.start(AgentKind::claude, "clip-finder", "Plan");
        pid = first.runner.current()->pid;
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.runner.lastActivityText() == "Reading the transcript"; }, 20000));
    }
    EXPECT_TRUE(processExists(pid));

    Runner second(place);
    second.runner.reattach();
    EXPECT_TRUE(second.runner.isRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.runner.lastActivityText() == "Reading the transcript"; }, 20000));
    // A reattached runner rebuilds the feed from the log, so there is no start line, and finds
    // session S3 there.
    EXPECT_EQ(second.feed().front(), "Reading the transcript"); // rebuilt from the log, no start line
    EXPECT_EQ(second.runner.lastSessionID(), QString("S3"));
    second.runner.reattach(); // while running: nothing
    place.releaseTool();
    ASSERT_TRUE(second.waitForFinish());
    ASSERT_EQ(second.finished.size(), 1u);
    // Still this application's child, so its real exit status is known.
    EXPECT_EQ(second.finished[0].second, AgentOutcome::success("Done."));
    EXPECT_FALSE(fs::exists(place.agentFile("current.json")));
    EXPECT_FALSE(processExists(pid)); // reaped, not a zombie
}

namespace {

// A run started by an earlier application: not our child, recorded as the
// runner records its own runs.
struct EarlierRun {
    pid_t pid = 0;
    AgentRunRecord record;
};

// Starts the tool detached, with its standard output going straight to the log, and writes
// current.json with the identity the runner would have recorded. With hold, the tool gets
// STANDIN_HOLD and STANDIN_TERM_EXIT 0 as in the stop tests; otherwise it waits for the release
// file.
EarlierRun startEarlierRun(AgentPlace& place, const std::string& script, bool hold) {
    const std::string id = "1767100000-clip-finder";
    fs::create_directories(place.episode / ".agent");
    QProcess process;
    QProcessEnvironment environment = place.environment();
    environment.insert(QStringLiteral("STANDIN_SCRIPT"), QString::fromStdString(fixture(script)));
    if (hold) {
        environment.insert(QStringLiteral("STANDIN_HOLD"), QStringLiteral("1"));
        environment.insert(QStringLiteral("STANDIN_TERM_EXIT"), QStringLiteral("0"));
    } else {
        environment.insert(QStringLiteral("STANDIN_WAIT_FOR"), QString::fromStdString(place.release.string()));
    }
    const QString tool = QString::fromStdString((place.home / ".local/bin/claude").string());
    process.setProgram(tool);
    process.setArguments({QStringLiteral("-p"), QStringLiteral("Plan")});
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(place.folder());
    process.setStandardOutputFile(QString::fromStdString(place.agentFile(id + ".jsonl").string()));
    qint64 pid = 0;
    // startDetached reports the pid; the process is not this test's child, as the comment above
    // the struct says.
    EXPECT_TRUE(process.startDetached(&pid));
    EarlierRun run;
    run.pid = static_cast<pid_t>(pid);
    run.record.id = id;
    run.record.skill = "clip-finder";
    run.record.pid = run.pid;
    run.record.startedAt = Date(std::chrono::seconds(1767100000));
    run.record.log = id + ".jsonl";
    run.record.prompt = "Plan";
    // Waits up to 5 seconds until ProcessIdentity reports the pid running the tool's path.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessIdentity::of(run.pid, tool.toStdString()).has_value(); }, 5000));
    const auto identity = ProcessIdentity::of(run.pid, tool.toStdString());
    // Until its exec the new process is still a copy of this program.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessIdentity::matches(run.pid, *identity); }, 5000));
    run.record.bootId = identity->bootId;
    run.record.processStart = identity->startTicks;
    run.record.executable = identity->executable;
    VantrelJSON::write(run.record, place.agentFile("current.json"));
    return run;
}

} // namespace

// Its exit status can't be read, but it ended while this application watched:
// it counts as status 0, also without the tool's closing event.
TEST(AgentRunner, ARunFromBeforeARelaunchThatEndsWhileOpenCountsAsStatusZero) {
    // A claude run with a result ends with its summary, one with only a start ends with "Done.",
    // and one hitting the usage limit ends with the limit.
    for (const auto& [script, expected] : std::vector<std::pair<std::string, AgentOutcome>>{
             {"claude-success.jsonl", AgentOutcome::success("Wrote 12 clips.")},
             {"claude-started.jsonl", AgentOutcome::success("Done.")},
             {"claude-limit.jsonl", AgentOutcome::limit(std::chrono::system_clock::time_point(std::chrono::seconds(1767225600)))}}) {
        SCOPED_TRACE(script);
        AgentPlace place;
        const EarlierRun earlier = startEarlierRun(place, script, false);
        Runner r(place);
        r.runner.reattach();
        EXPECT_TRUE(r.runner.isRunning());
        // The runner takes the record from current.json exactly as it was written.
        EXPECT_EQ(r.runner.current(), earlier.record);
        place.releaseTool();
        ASSERT_TRUE(r.waitForFinish());
        ASSERT_EQ(r.finished.size(), 1u);
        EXPECT_EQ(r.finished[0].second, expected);
        EXPECT_FALSE(fs::exists(place.agentFile("current.json")));
    }
}

TEST(AgentRunner, StoppingARunFromBeforeARelaunchSignalsItsProcess) {
    AgentPlace place;
    const EarlierRun earlier = startEarlierRun(place, "claude-started.jsonl", true);
    Runner r(place);
    r.runner.reattach();
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.runner.lastActivityText() == "Reading the transcript"; }, 20000));
    r.runner.stop();
    ASSERT_TRUE(r.waitForFinish());
    EXPECT_EQ(r.finished.at(0).second, AgentOutcome::stopped());
    // stop signalled the detached process, which then goes away within 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !processExists(earlier.pid); }, 5000));
}

TEST(AgentRunner, ARecordThatNamesAnotherProcessOrNoneIsFinishedAtOnce) {
    AgentPlace place;
    Runner r(place);
    r.runner.reattach(); // no record: nothing
    EXPECT_FALSE(r.runner.isRunning());

    // This very test program, with another start time: a reused process id.
    fs::create_directories(place.episode / ".agent");
    test::writeFile(place.agentFile("1767100000-writer.jsonl"),
                    test::readFile(fixture("claude-started.jsonl")) + R"({"type":"result","is_er)");
    AgentRunRecord record;
    record.id = "1767100000-writer";
    record.skill = "writer";
    record.pid = ::getpid();
    record.startedAt = Date(std::chrono::seconds(1767100000));
    record.log = "1767100000-writer.jsonl";
    record.prompt = "Write";
    record.bootId = ProcessIdentity::bootId();
    // One tick later than the real start, so the pid is alive but its identity does not match.
    record.processStart = *ProcessIdentity::startTicks(::getpid()) + 1;
    record.executable = (test::binFolder() / "app_tests").string();
    VantrelJSON::write(record, place.agentFile("current.json"));

    r.runner.reattach();
    // The record is still taken as a run, but its process is not this runner's to signal.
    EXPECT_TRUE(r.runner.isRunning());
    r.runner.stop(); // must not signal this program
    ASSERT_TRUE(r.waitForFinish());
    EXPECT_EQ(r.finished.at(0).second, AgentOutcome::stopped());
    EXPECT_EQ(r.feed(), (std::vector<QString>{"Reading the transcript", "You stopped it"}));

    // An unreadable record is no run, and stays where it is.
    test::writeFile(place.agentFile("current.json"), R"({"agent":"claude","log":"../../secret.jsonl"})");
    r.runner.reattach();
    EXPECT_FALSE(r.runner.isRunning());
    EXPECT_TRUE(fs::exists(place.agentFile("current.json")));
}
