// The screenshot run's sample state and model preparation: the link importer's
// sample states, the forced episode state, the generated sample episode, and
// the library changes that only an episodes folder of the run's own allows.

#include "../EpisodeFixtures.h"

#include "Harness/SampleEpisode.h"
#include "Harness/SnapshotSamples.h"
#include "Harness/Snapshotter.h"
#include "LinkImport/LinkImporter.h"
#include "Media/MediaProbe.h"
#include "Pipeline/EpisodeController.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::ModelPlace;
using vantrel::test::qpath;

namespace {

// Each case names a sample word and the full importer state it must produce. Phase, link, chosen
// row, progress, notice, failure and finished address are all checked, so no word can leave behind
// stray state from another phase.
TEST(SnapshotLinkSample, EachValuePutsTheImporterInItsState) {
    struct Case {
        const char* value;
        const char* phase;
        bool linkKept;
        int choice;        // -1: none
        double progress;   // -1: none shown
        bool notice;
        bool failure;
        bool finished;
    };
    // Progress is a byte ratio: for "tools", 31,000,000 of 76,800,000 gives about 0.404, and for
    // "downloading", 212,000,000 of 722,714,232 gives about 0.293. A value of -1 marks where no
    // progress is shown. "space" differs from "ready" only by its notice.
    const Case cases[] = {
        {"tools", "gettingTools", true, -1, 31'000'000.0 / 76'800'000.0, false, false, false},
        {"lookup", "lookingUp", true, -1, -1, false, false, false},
        {"ready", "ready", true, 0, -1, false, false, false},
        {"space", "ready", true, 0, -1, true, false, false},
        {"downloading", "downloading", true, 0, 212'000'000.0 / 722'714'232.0, false, false, false},
        {"merging", "merging", true, 0, -1, false, false, false},
        {"failed", "failed", true, 0, -1, false, true, false},
        {"done", "idle", true, -1, -1, false, false, true},
        // Exact words only: anything else empties the field and changes nothing.
        {"Ready", "idle", false, -1, -1, false, false, false},
        {"", "idle", false, -1, -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A fresh importer for each case, so every expectation reflects one word applied to
        // default state.
        LinkImporter links;
        SnapshotSamples::applyLinkSample(QString::fromUtf8(c.value), links);
        EXPECT_EQ(links.phaseName(), c.phase);
        // A kept link must equal the sample's own link; a rejected word leaves it empty.
        EXPECT_EQ(links.link(), c.linkKept ? SnapshotSamples::sampleLink() : QString());
        EXPECT_EQ(links.choiceIndex(), c.choice);
        EXPECT_DOUBLE_EQ(links.progressValue(), c.progress);
        EXPECT_EQ(links.notice().isEmpty(), !c.notice);
        EXPECT_EQ(links.failureMessage().isEmpty(), !c.failure);
        // Only "done" reports a finished address, and it is the fixed path /tmp/none rather than a
        // file the test made.
        EXPECT_EQ(links.finishedUrl(), c.finished ? QStringLiteral("/tmp/none") : QString());
    }
}

// One importer takes two words in turn, so the second call must bring in the failure details after
// the downloading ones.
TEST(SnapshotLinkSample, TheSampleVideoShowsWithItsChosenSizeAndTheFailureDetail) {
    LinkImporter links;
    SnapshotSamples::applyLinkSample(QStringLiteral("downloading"), links);
    EXPECT_EQ(links.videoTitle(), "From $17K to $120K a month with 3 niche apps");
    // The downloading sample lists three size choices; the ASSERT stops the test if the row count
    // differs.
    ASSERT_EQ(links.choiceRows().size(), 3);
    EXPECT_EQ(links.speed(), 3'400'000);

    SnapshotSamples::applyLinkSample(QStringLiteral("failed"), links);
    EXPECT_TRUE(links.failureDetail().endsWith(
        ": Private video. Sign in if you've been granted access to this video"));
    // Only the two ends of the failure detail are fixed: it opens with a bracket and closes with
    // the service's sentence.
    EXPECT_TRUE(links.failureDetail().startsWith("["));
}

// Each forced word turns on at most one of the three flags, and "idle" turns on none.
TEST(SnapshotEpisodeState, ForcedWordAndAPauseThirtyEightMinutesOut) {
    ModelPlace place;
    test::writeEpisode(place.root(), "Pilot", "Pilot");
    auto model = place.makeModel();
    // A fixed clock instead of the current time makes the pause deadline an exact value to
    // compare.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    struct Case {
        std::optional<QString> state;
        bool transcribing, planning, paused;
    };
    const Case cases[] = {
        {QStringLiteral("paused"), false, false, true},
        {QStringLiteral("planning"), false, true, false},
        {QStringLiteral("transcribing"), true, false, false},
        {QStringLiteral("idle"), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.value_or("(unset)").toStdString());
        // A new controller for each case, so a pause forced in one case cannot carry into the
        // next.
        EpisodeController controller(qpath(place.root() / "Pilot"), model.get());
        SnapshotSamples::applyEpisodeState({{QStringLiteral("VANTREL_STATE"), *c.state}}, controller, now);
        EXPECT_EQ(controller.isTranscribing(), c.transcribing);
        EXPECT_EQ(controller.isPlanning(), c.planning);
        EXPECT_EQ(controller.isPaused(), c.paused);
        if (c.paused) {
            // The pause ends 2280 seconds after now, which is 38 minutes.
            EXPECT_EQ(controller.pausedUntilDate(), now.addSecs(2280));
        }
    }
    // No variable: the episode keeps its own state.
    EpisodeController untouched(qpath(place.root() / "Pilot"), model.get());
    // An empty environment forces nothing, so the episode reports no pause and an invalid resume
    // date.
    SnapshotSamples::applyEpisodeState({}, untouched, now);
    EXPECT_FALSE(untouched.isPaused());
    EXPECT_FALSE(untouched.pausedUntilDate().isValid());
}

// The written sample must load as a finished episode: all four steps done, no setup marker, a
// source with sound, and clips that fit inside the transcript.
TEST(SnapshotSampleEpisode, IsACompleteEpisodeWithPictureAndSound) {
    test::TemporaryFolder folder;
    const QString root = qpath(folder / "Episodes");
    // write returns the folder it created under root, and that folder is then opened as a project.
    const QString made = SampleEpisode::write(root);
    const ProjectFolder episode(made.toStdString());

    const ProjectInfo info = episode.loadInfo();
    EXPECT_EQ(info.title, SampleEpisode::title().toStdString());
    for (const Step step : {Step::transcribe, Step::analyse, Step::plan, Step::write}) {
        // The ASSERT stops before the dereference on the next line if a step has no state, and
        // prints the step's number.
        ASSERT_TRUE(info.state(step)) << int(step);
        EXPECT_EQ(info.state(step)->phase, StepState::Phase::done);
    }
    EXPECT_FALSE(std::filesystem::exists(episode.url() / ".awaiting-setup"));

    const MediaInfo media = MediaProbe::probe(episode.sourceFile(info));
    // The source must run about 12 seconds, give or take 0.2.
    EXPECT_NEAR(media.duration, 12, 0.2);
    EXPECT_TRUE(media.hasAudio);

    // The plan is what the agent's check accepts, with a copy for every clip.
    const ClipPlan plan = episode.loadClips();
    ASSERT_GE(plan.clips.size(), 3u);
    const Transcript transcript = episode.loadTranscript();
    EXPECT_EQ(transcript.speakers.size(), 2u);
    for (const Clip& clip : plan.clips) {
        // Every clip ends no later than the transcript, and every clip id has at least one post in
        // the copy.
        EXPECT_LE(clip.end, transcript.duration);
        EXPECT_FALSE(episode.loadCopy().posts(clip.id).empty()) << clip.id;
    }

    // A second sample beside it gets a folder of its own.
    EXPECT_NE(SampleEpisode::write(root), made);
}

// prepare is driven by environment variables. Deleting or making episodes happens only when
// VANTREL_EPISODES_ROOT names the run's folder; without it the delete is skipped.
TEST(SnapshotPrepare, LibraryChangesNeedAnEpisodesFolderOfTheRunsOwn) {
    ModelPlace place;
    test::writeEpisode(place.root(), "Pilot", "Pilot");
    // The second episode has a finished transcribe step and a date. It later serves as the source
    // for VANTREL_NEW_FROM, and its folder holds no video.
    test::writeEpisode(place.root(), "Second", "Second", {{"transcribe", "done"}}, "2026-02-01T10:00:00Z");
    test::TrashPlace trash(place.folder / "data");
    auto model = place.makeModel();

    // prepare reports completion through a callback. The helper spins the event loop in 50 ms
    // slices for up to 10 seconds and returns whether the callback ran, so false means it timed
    // out.
    auto prepare = [&](const Snapshotter::Environment& environment) {
        bool done = false;
        Snapshotter::prepare(*model, environment, [&] { done = true; });
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < 10'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return done;
    };

    // Without VANTREL_EPISODES_ROOT the folder it names stays.
    ASSERT_TRUE(prepare({{QStringLiteral("VANTREL_DELETE"), QStringLiteral("Pilot")}}));
    // Even with the delete skipped, prepare still marks setup complete, and the named episode's
    // project file stays in place.
    EXPECT_TRUE(model->setupComplete());
    EXPECT_TRUE(std::filesystem::exists(place.root() / "Pilot" / "project.json"));

    // With it, the episode goes to the Trash; an unknown title changes nothing.
    const QString root = qpath(place.root());
    ASSERT_TRUE(prepare({{QStringLiteral("VANTREL_EPISODES_ROOT"), root},
                         {QStringLiteral("VANTREL_DELETE"), QStringLiteral("Pilot")}}));
    EXPECT_FALSE(std::filesystem::exists(place.root() / "Pilot"));
    ASSERT_TRUE(prepare({{QStringLiteral("VANTREL_EPISODES_ROOT"), root},
                         {QStringLiteral("VANTREL_DELETE"), QStringLiteral("Nobody")}}));
    // Only Second remains after Pilot is removed, and the unknown title leaves the count at one.
    EXPECT_EQ(model->episodes().size(), 1u);

    // A new episode that cannot be made (no video in the folder) still leaves
    // the sidebar without a selection.
    model->setSelection(SidebarItem::library());
    ASSERT_TRUE(prepare({{QStringLiteral("VANTREL_EPISODES_ROOT"), root},
                         {QStringLiteral("VANTREL_NEW_FROM"), QStringLiteral("Second")}}));
    EXPECT_EQ(model->selection(), std::nullopt);
}

} // namespace
