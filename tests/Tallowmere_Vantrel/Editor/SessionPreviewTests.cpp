// The session's preview on the real playback engine, over the frame-index source.
#include "Editor/SessionPreview.h"
#include "SessionFakes.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Copies the given media into a temporary folder as source.mp4 and fills the fake documents with a
// 320 x 180, 30 fps, 4 s source, a two-word transcript and one clip from 0.5 s to 3 s, so the clip
// keeps 2.5 s.
struct PreviewEpisode {
    vantrel::test::TemporaryFolder temporary;
    test::FakeDocuments documents;
    Clip clip;

    explicit PreviewEpisode(const std::string& media = "frame-index.mp4") {
        // Any media is copied under the name source.mp4 whatever its kind, so the audio-only case
        // below is served under the same name.
        fs::copy_file(test::media(media), temporary / "source.mp4");
        documents.folderPath = temporary.path();
        documents.infoValue->source.width = 320;
        documents.infoValue->source.height = 180;
        documents.infoValue->source.fps = 30;
        documents.infoValue->source.duration = 4;
        documents.transcriptValue->duration = 4;
        documents.transcriptValue->words = {{"Hello", 0.6, 1.2, "S1", 0.9, false},
                                            {"there", 1.3, 1.8, "S1", 0.9, false}};
        documents.transcriptValue->speakers = {{"S1", "Ana", 1}};
        clip.id = "c01";
        clip.start = 0.5;
        clip.end = 3;
        documents.planValue.clips = {clip};
    }
};

// A look change keeps the same player and its position; a trim builds a new player asynchronously
// and lands at the same source moment.
TEST(SessionPreview, ALookChangeSwapsTheSceneAndAnEditRebuildsAtTheSameMoment) {
    PreviewEpisode episode;
    SessionPreview preview(episode.documents, {}, false);
    QSignalSpy players(&preview, &SessionPreview::playerChanged);
    EXPECT_EQ(preview.cuts(), nullptr);
    EXPECT_EQ(preview.currentTime(), 0);

    preview.show(episode.clip, episode.documents.styleValue);
    ASSERT_NE(preview.player(), nullptr) << preview.error().toStdString();
    ASSERT_NE(preview.cuts(), nullptr);
    ASSERT_NE(preview.layoutPlan(), nullptr);
    // 2.5 is clip.end 3 minus clip.start 0.5; the player's duration comes from the decoded media,
    // hence the looser tolerance on the next line.
    EXPECT_NEAR(preview.cuts()->duration(), 2.5, 1e-6);
    EXPECT_NEAR(preview.player()->duration(), 2.5, 0.05);
    EXPECT_EQ(players.count(), 1);

    // Source 1.5 s is 1.0 s into the clip.
    preview.player()->seek(1.0);
    // Kept to check that the look change reuses this very player.
    LivePlayer* first = preview.player();
    Style look = episode.documents.styleValue;
    // Flipping the hook changes only the style, not the kept spans.
    look.hook.enabled = !look.hook.enabled;
    preview.show(episode.clip, look);
    EXPECT_EQ(preview.player(), first) << "only the look changed";
    EXPECT_EQ(players.count(), 1);
    EXPECT_NEAR(preview.currentTime(), 1.0, 1e-6);

    // A trim changes the kept spans: a new player, built while the old one stays, still at source 1.5 s.
    Clip trimmed = episode.clip;
    // Start 1.0 shortens the clip to 2.0 s, and source 1.5 s now lies 0.5 s into it.
    trimmed.start = 1.0;
    preview.show(trimmed, look);
    // Right after show the old player is still in place while the new one builds.
    EXPECT_EQ(preview.player(), first);
    // Waits up to 10 s for the second playerChanged, the one the rebuild sends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return players.count() == 2; }, 10000));
    EXPECT_FALSE(preview.building());
    ASSERT_NE(preview.player(), nullptr);
    EXPECT_NEAR(preview.cuts()->duration(), 2.0, 1e-6);
    EXPECT_NEAR(preview.currentTime(), 0.5, 0.05);
    preview.pause();
    EXPECT_FALSE(preview.player()->isRunning());
    QTest::qWait(10); // the replaced player goes with the event loop
}

TEST(SessionPreview, WithoutAPlayableSourceTheTimelineStillFollowsTheClip) {
    PreviewEpisode episode("audio-only.m4a");
    SessionPreview preview(episode.documents, {}, false);
    preview.show(episode.clip, episode.documents.styleValue);
    // An audio-only source gives no player and an error text, yet the cuts are still built from
    // the clip's times.
    EXPECT_EQ(preview.player(), nullptr);
    EXPECT_EQ(preview.error(), "The source has no video.");
    ASSERT_NE(preview.cuts(), nullptr);
    EXPECT_NEAR(preview.cuts()->duration(), 2.5, 1e-6);
    EXPECT_EQ(preview.currentTime(), 0);

    // Nothing to show before the transcript is loaded.
    PreviewEpisode unloaded;
    // With no transcript, show builds no cuts at all.
    unloaded.documents.transcriptValue.reset();
    SessionPreview waiting(unloaded.documents, {}, false);
    waiting.show(unloaded.clip, unloaded.documents.styleValue);
    EXPECT_EQ(waiting.cuts(), nullptr);
}

} // namespace
} // namespace vantrel
