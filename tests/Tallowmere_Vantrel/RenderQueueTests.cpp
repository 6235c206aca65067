// The application-wide render queue, run against the stand-in engine: each
// render waits until the test lets it end with a chosen exit code.

#include "Pipeline/RenderQueue.h"
#include "PipelineFixtures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace vantrel {
namespace {

using test::qpath;
using Outcome = RenderQueue::Outcome;

constexpr const char* heldRender = R"(
clip="$4"
printf 'progress 0.5 Rendering\n' >&2
while [ ! -e "$2/go-$clip" ]; do sleep 0.02; done
code=$(cat "$2/go-$clip")
[ "$code" = 0 ] || printf 'Error: %s broke\n' "$clip" >&2
exit "$code"
)";

// A fixture with two episode folders, A and B, each holding the script. It also holds one shared
// RenderQueue and a log of every finish callback in the order the callbacks came.
struct Queue {
    test::TemporaryFolder place;
    // place is declared first so it is built before folder() uses it in these initializers.
    QString a = folder("A");
    QString b = folder("B");
    RenderQueue queue;
    std::vector<std::tuple<QString, QString, Outcome>> finished;

    // One callback per episode appends (episode, clip, outcome), so the tests can check the order
    // in which renders finished.
    Queue() {
        for (const QString& episode : {a, b})
            queue.setOnFinish(episode, [this, episode](const QString& clip, Outcome outcome) {
                finished.emplace_back(episode, clip, outcome);
            });
    }
    QString folder(const std::string& name) {
        std::filesystem::create_directories(place / name);
        test::writeScenario(place / name, "render", heldRender);
        return qpath(place / name);
    }
    // Only c01 to c05 are checked, which covers every clip these tests queue as a valid id.
    QStringList running(const QString& episode) const {
        QStringList clips;
        for (const char* clip : {"c01", "c02", "c03", "c04", "c05"})
            if (queue.isRunning(episode, clip)) clips << clip;
        return clips;
    }
    // Lets one render end and waits until the queue has heard it.
    void release(const QString& episode, const QString& clip, int code = 0) {
        const std::size_t before = finished.size();
        test::writeFile(std::filesystem::path(episode.toStdString()) / ("go-" + clip.toStdString()),
                        std::to_string(code));
        // The ASSERT returns only from this helper on timeout, not from the calling test.
        ASSERT_TRUE(test::waitFor([&] { return finished.size() > before; })) << clip.toStdString();
    }
};

TEST(RenderQueue, StartsInQueuedOrderUpToTheLimit) {
    Queue q;
    q.queue.enqueue(q.a, {"c01", "c02", "c03", "c04", "c05"});
    // Two start under the default limit. counts gives (running, waiting).
    EXPECT_EQ(q.running(q.a), (QStringList{"c01", "c02"}));
    // A just-started clip reports 0.0 before the script's progress line is read.
    EXPECT_EQ(q.queue.progress(q.a, "c01"), 0.0);
    EXPECT_EQ(q.queue.counts(q.a), std::pair(2, 3));
    EXPECT_TRUE(q.queue.isQueued(q.a, "c05"));

    // Queuing what waits or runs changes nothing.
    q.queue.enqueue(q.a, {"c02", "c03"});
    EXPECT_EQ(q.queue.counts(q.a), std::pair(2, 3));

    // Waiting for 0.5 makes sure c02's script is running before its go file is written.
    ASSERT_TRUE(test::waitFor([&] { return q.queue.progress(q.a, "c02") == 0.5; }));
    q.release(q.a, "c02");
    EXPECT_EQ(q.running(q.a), (QStringList{"c01", "c03"}));
    // A finished clip has no progress any more.
    EXPECT_EQ(q.queue.progress(q.a, "c02"), std::nullopt);
    q.release(q.a, "c01");
    q.release(q.a, "c03");
    // Each finish starts the next waiting clip in queued order.
    EXPECT_EQ(q.running(q.a), (QStringList{"c04", "c05"}));
    q.release(q.a, "c05");
    q.release(q.a, "c04");
    // Callbacks follow the release order, not the queued order.
    EXPECT_EQ(q.finished, (std::vector<std::tuple<QString, QString, Outcome>>{
                              {q.a, "c02", Outcome::rendered},
                              {q.a, "c01", Outcome::rendered},
                              {q.a, "c03", Outcome::rendered},
                              {q.a, "c05", Outcome::rendered},
                              {q.a, "c04", Outcome::rendered}}));
    EXPECT_FALSE(q.queue.isQueued(q.a, "c04"));
}

TEST(RenderQueue, TheLimitIsSharedAndFollowsItsSetting) {
    Queue q;
    q.queue.setParallel(0); // below one: one at a time
    q.queue.enqueue(q.a, {"c01", "c02"});
    q.queue.enqueue(q.b, {"c01", "c02"});
    EXPECT_EQ(q.running(q.a), QStringList{"c01"});
    EXPECT_EQ(q.queue.counts(q.b), std::pair(0, 2));

    // Raising it starts waiting renders at once, in queued order across episodes.
    q.queue.setParallel(3);
    EXPECT_EQ(q.running(q.a), (QStringList{"c01", "c02"}));
    EXPECT_EQ(q.running(q.b), QStringList{"c01"});

    // Lowering it stops nothing; nothing starts until fewer than one run.
    QSignalSpy parallel(&q.queue, &RenderQueue::parallelChanged);
    q.queue.setParallel(1);
    // setParallel emits parallelChanged once for the change from 3 to 1.
    EXPECT_EQ(parallel.count(), 1);
    q.release(q.a, "c01");
    // Two still run, which isn't fewer than one, so b's c02 keeps waiting.
    EXPECT_EQ(q.queue.counts(q.b), std::pair(1, 1));
    q.release(q.a, "c02");
    // Only b's c01 runs now, which is still not below the limit.
    EXPECT_EQ(q.queue.counts(q.b), std::pair(1, 1));
    q.release(q.b, "c01");
    EXPECT_EQ(q.running(q.b), QStringList{"c02"});
    q.release(q.b, "c02");
}

TEST(RenderQueue, AFailureIsKeptUntilTheClipIsQueuedAgain) {
    Queue q;
    q.queue.enqueue(q.a, {"c01"});
    q.release(q.a, "c01", 2);
    EXPECT_EQ(std::get<2>(q.finished.back()), Outcome::failed);
    // The failure text is the script's stderr Error line without its "Error: " prefix.
    EXPECT_EQ(q.queue.failure(q.a, "c01"), QStringLiteral("c01 broke"));
    EXPECT_FALSE(q.queue.isQueued(q.a, "c01"));

    // The old go file must go first; otherwise the re-queued render would read code 2 at once and
    // fail again.
    std::filesystem::remove(std::filesystem::path(q.a.toStdString()) / "go-c01");
    q.queue.enqueue(q.a, {"c01"});
    // Queuing the clip again clears its stored failure.
    EXPECT_EQ(q.queue.failure(q.a, "c01"), std::nullopt);
    q.release(q.a, "c01");
    EXPECT_EQ(std::get<2>(q.finished.back()), Outcome::rendered);
}

TEST(RenderQueue, CancellingDropsWaitingClipsSilentlyAndStopsRunningOnes) {
    Queue q;
    q.queue.setParallel(1);
    q.queue.enqueue(q.a, {"c01", "c02", "c03"});
    q.queue.enqueue(q.b, {"c01"});

    // A waiting clip is dropped with no finish callback.
    q.queue.cancel(q.a, QStringLiteral("c02"));
    EXPECT_EQ(q.queue.counts(q.a), std::pair(1, 1));
    EXPECT_TRUE(q.finished.empty());

    // A running clip ends with a cancelled callback once its process stops, records no failure,
    // and frees its slot for c03.
    q.queue.cancel(q.a, QStringLiteral("c01"));
    ASSERT_TRUE(test::waitFor([&] { return !q.finished.empty(); }));
    EXPECT_EQ(q.finished.front(), std::tuple(q.a, QStringLiteral("c01"), Outcome::cancelled));
    EXPECT_EQ(q.queue.failure(q.a, "c01"), std::nullopt);
    EXPECT_EQ(q.running(q.a), QStringList{"c03"});

    // A whole folder: its running and waiting renders; the other episode goes on.
    q.queue.cancel(q.a);
    // Only c03 was left in A, so one more callback is expected.
    ASSERT_TRUE(test::waitFor([&] { return q.finished.size() == 2; }));
    EXPECT_EQ(q.queue.counts(q.a), std::pair(0, 0));
    EXPECT_EQ(q.running(q.b), QStringList{"c01"});
    q.release(q.b, "c01");
}

TEST(RenderQueue, AClipIdThatIsNoSafeArgumentIsRefused) {
    Queue q;
    q.queue.enqueue(q.a, {"../x", "--force", "c01"});
    // "../x" and "--force" are refused at enqueue with a failure recorded and are never started;
    // only c01 runs.
    EXPECT_EQ(q.queue.counts(q.a), std::pair(1, 0));
    EXPECT_TRUE(q.queue.failure(q.a, "../x").has_value());
    EXPECT_TRUE(q.queue.failure(q.a, "--force").has_value());
    // c01 is released so its process ends before the fixture is torn down.
    q.release(q.a, "c01");
}

} // namespace
} // namespace vantrel
