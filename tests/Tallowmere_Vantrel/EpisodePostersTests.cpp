// The open episode's poster cache follows the controller's documents, and the
// clip cards' poster item shows what it holds.
#include "Pipeline/EpisodeController.h"
#include "PipelineFixtures.h"
#include "Playback/PosterCache.h"
#include "Playback/PosterImage.h"
#include "TestSupport.h"

#include <QQuickView>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// An episode over the frame-index source with one clip, c01 from 0.5 to 3 s.
Clip writeEpisode(const fs::path& path) {
    auto record = test::projectRecord("Talk", {{"transcribe", "done"}});
    record["source"]["width"] = 320;
    record["source"]["height"] = 180;
    record["source"]["duration"] = 4.0;
    test::writeJson(path / "project.json", record);
    fs::copy_file(test::media("frame-index.mp4"), path / "source.mp4");
    Clip clip;
    clip.id = "c01";
    clip.start = 0.5;
    clip.end = 3;
    ClipPlan plan;
    plan.preset = "bold";
    plan.clips = {clip};
    VantrelJSON::write(plan, path / "clips.json");
    return clip;
}

TEST(EpisodePosters, AReloadReachesThePosterCache) {
    test::ModelPlace place;
    auto model = place.makeModel();
    const fs::path path = place.root() / "Talk";
    const Clip clip = writeEpisode(path);

    EpisodeController& controller = *model->controller(test::qpath(path));
    PosterCache& posters = *controller.posterCache();
    QSignalSpy landed(&posters, &PosterCache::postersChanged);

    // No transcript yet: the request waits.
    EXPECT_FALSE(posters.poster(clip));
    QTest::qWait(100);
    EXPECT_EQ(landed.count(), 0);

    // The transcript arrives; the waiting clip is drawn without being asked
    // for again (its key is the same, so a request would not queue it anew).
    VantrelJSON::write(test::timedTranscript(10), path / "transcript.json");
    controller.reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return landed.count() == 1 && !posters.busy(); }, 60000));
    ASSERT_TRUE(posters.poster(clip));
    EXPECT_FALSE(posters.busy()) << "drawn for what is loaded";

    // A style changed on disk reaches the cache with the watcher's reload: the poster is stale.
    Style style = controller.style();
    style.hook.enabled = !style.hook.enabled;
    VantrelJSON::write(style, path / "style.json");
    ASSERT_TRUE(controller.reloadChanged());
    EXPECT_TRUE(posters.poster(clip)) << "the older poster shows meanwhile";
    EXPECT_TRUE(posters.busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return landed.count() == 2 && !posters.busy(); }, 60000));
}

// Opening reads the transcript in the background: the cache gets it when it
// lands, and the card's item shows the poster with its length and layouts.
TEST(EpisodePosters, TheTranscriptReadOnOpeningReachesTheCardsPoster) {
    test::ModelPlace place;
    auto model = place.makeModel();
    const fs::path path = place.root() / "Talk";
    writeEpisode(path);
    VantrelJSON::write(test::timedTranscript(10), path / "transcript.json");

    EpisodeController& controller = *model->controller(test::qpath(path));
    QQuickView view;
    view.resize(144, 256);
    auto* poster = new PosterImage(view.contentItem());
    poster->setSize(QSizeF(144, 256));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.grabWindow().pixelColor(72, 128), QColor(0x24, 0x24, 0x2B)) << "the fill before a poster";

    poster->setClipId(QStringLiteral("c01"));
    poster->setController(&controller);
    ASSERT_TRUE(QTest::qWaitFor([&] { return poster->hasPoster(); }, 60000));
    EXPECT_FALSE(controller.isReadingTranscript());
    EXPECT_NEAR(poster->duration(), 2.5, 1e-6);
    EXPECT_EQ(poster->layouts(), QStringList{QStringLiteral("fill")});
    QTest::qWait(50);
    const QImage grab = view.grabWindow().convertToFormat(QImage::Format_ARGB32);
    ASSERT_TRUE(grab.save(test::qpath(test::binFolder() / "clip-poster.png")));
    EXPECT_NE(grab.pixelColor(72, 128), QColor(0x24, 0x24, 0x2B)) << "the poster covers the fill";

    // A clip that is not in the plan shows the fill again.
    poster->setClipId(QStringLiteral("c99"));
    EXPECT_FALSE(poster->hasPoster());
    EXPECT_EQ(poster->duration(), 0);
}

} // namespace
} // namespace vantrel
