// One engine run against the stand-in engine: progress and error lines as they
// come, the failure texts, large output, signals, the child's environment and
// cancelling.

#include "Pipeline/EngineJob.h"
#include "PipelineFixtures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

using test::qpath;

// Holds one run's state: a temporary folder for the scenario, every progress report in the order
// it arrived, and the outcome. go waits for the outcome to be present.
struct EngineRun {
    test::TemporaryFolder folder;
    std::vector<std::pair<double, QString>> reports;
    std::optional<EngineJob::Outcome> outcome;

    // Runs "transcribe <folder>" with the given scenario and waits for its end.
    EngineJob::Outcome go(const std::string& scenario, const std::function<void(EngineJob&)>& whileRunning = {}) {
        test::writeScenario(folder.path(), "transcribe", scenario);
        EngineJob job({QStringLiteral("transcribe"), qpath(folder.path())});
        // Both signals are connected before start, so no report or early finish can be emitted
        // before its handler exists.
        QObject::connect(&job, &EngineJob::progress,
                         [this](double fraction, const QString& phase) { reports.emplace_back(fraction, phase); });
        QObject::connect(&job, &EngineJob::finished, [this](const EngineJob::Outcome& ended) { outcome = ended; });
        job.start();
        // whileRunning is called after start and before the wait, which lets a test act on the
        // live job, as the cancelling test does.
        if (whileRunning) whileRunning(job);
        EXPECT_TRUE(test::waitFor([this] { return outcome.has_value(); }));
        // If the wait timed out, a default Outcome is returned, so the caller's own expectations
        // report the failure.
        return outcome.value_or(EngineJob::Outcome{});
    }
};

TEST(EngineJob, ReportsProgressLinesInOrderAndReturnsTheOutput) {
    EngineRun run;
    // The second progress line is written in two pieces 0.1 s apart, yet it is reported once, as
    // 0.75 with an empty phase. The Error line adds no report and does not fail a run that exits
    // with 0.
    const auto outcome = run.go(R"(
printf 'progress 0.5 Loading model\n' >&2
printf 'progress 0.' >&2; sleep 0.1; printf '75\n' >&2
printf 'Error: seen but the run succeeds\n' >&2
echo "Transcribed 12 words."
)");
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.output, "Transcribed 12 words.\n");
    EXPECT_EQ(run.reports, (std::vector<std::pair<double, QString>>{{0.5, "Loading model"}, {0.75, ""}}));
}

TEST(EngineJob, FailuresReadAsTheLastErrorOrTheStopCode) {
    struct Case {
        const char* scenario;
        const char* failure;
    };
    // With several Error lines the last one wins. Without any, the stop code is named. An Error
    // line with no line feed still counts once the output ends. A killed child reports its signal
    // number as the code.
    const Case cases[] = {
        {"printf 'Error: first\\nError: second\\n' >&2; exit 2", "second"},
        {"exit 3", "The engine stopped (code 3)."},
        {"printf 'Error: no line feed at the end' >&2; exit 1", "no line feed at the end"},
        {"kill -9 $$", "The engine stopped (code 9)."}, // ended by a signal: its number
    };
    for (const Case& c : cases) {
        EngineRun run;
        const auto outcome = run.go(c.scenario);
        EXPECT_FALSE(outcome.ok) << c.scenario;
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_EQ(outcome.failure, QString::fromUtf8(c.failure)) << c.scenario;
    }
}

TEST(EngineJob, OutputLargerThanAPipeBufferArrivesWhole) {
    EngineRun run;
    // 300000 bytes is more than a usual pipe buffer holds, so the output only arrives whole if it
    // is read while the child is still writing.
    const auto outcome = run.go("head -c 300000 /dev/zero | tr '\\0' 'x'");
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.output.size(), 300000);
}

TEST(EngineJob, TheChildGetsTheApplicationsEnvironment) {
    EngineRun run;
    const auto outcome = run.go("echo \"$NO_COLOR|$PATH\"");
    ASSERT_TRUE(outcome.ok);
    // The child echoes two variables joined by '|'. NO_COLOR must be 1, and PATH must begin with
    // the application's folder followed by ':'.
    const QStringList parts = outcome.output.trimmed().split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0], "1");
    EXPECT_TRUE(parts[1].startsWith(QCoreApplication::applicationDirPath() + QLatin1Char(':'))) << parts[1].toStdString();
}

TEST(EngineJob, CancellingStopsTheChild) {
    EngineRun run;
    const auto outcome = run.go("printf 'progress 0.1 Working\\n' >&2; sleep 30", [&](EngineJob& job) {
        // The test waits for the first report so the child has surely started. Because of sleep
        // 30, only the cancel can end the run within the wait.
        ASSERT_TRUE(test::waitFor([&] { return !run.reports.empty(); }));
        job.cancel();
    });
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.cancelled);

    // Before it started: the run ends without a child.
    std::optional<EngineJob::Outcome> early;
    // This job is never started, and cancel alone must still emit finished, marked cancelled, with
    // no child running.
    EngineJob job({QStringLiteral("transcribe"), qpath(run.folder.path())});
    QObject::connect(&job, &EngineJob::finished, [&](const EngineJob::Outcome& ended) { early = ended; });
    job.cancel();
    ASSERT_TRUE(test::waitFor([&] { return early.has_value(); }));
    EXPECT_TRUE(early->cancelled);
    EXPECT_FALSE(job.isRunning());
}

TEST(EngineJob, AMissingEngineFailsToStart) {
    test::TemporaryFolder folder;
    std::optional<EngineJob::Outcome> outcome;
    // This constructor takes the engine's path first. A path to a file that doesn't exist gives a
    // failure text that begins "The engine couldn't be started".
    EngineJob job(qpath(folder / "no-engine-here"), {QStringLiteral("transcribe"), qpath(folder.path())});
    QObject::connect(&job, &EngineJob::finished, [&](const EngineJob::Outcome& ended) { outcome = ended; });
    job.start();
    ASSERT_TRUE(test::waitFor([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->ok);
    EXPECT_TRUE(outcome->failure.startsWith("The engine couldn't be started")) << outcome->failure.toStdString();
}

} // namespace
} // namespace vantrel
