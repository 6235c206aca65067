// The open episode's poster cache follows the controller's reloads.
#include "Pipeline/EpisodeController.h"
#include "PipelineFixtures.h"
#include "Playback/PosterCache.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

TEST(EpisodePosters, AReloadReachesThePosterCache) {
    test::ModelPlace place;
    auto model = place.makeModel();
    const fs::path path = place.root() / "Talk";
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

    EpisodeController& controller = *model->controller(test::qpath(path));
    PosterCache& posters = controller.posters();
    QSignalSpy landed(&posters, &PosterCache::postersChanged);

    // No transcript yet: the request waits.
    EXPECT_FALSE(posters.poster(clip));
    QTest::qWait(100);
    EXPECT_EQ(landed.count(), 0);

    VantrelJSON::write(test::timedTranscript(10), path / "transcript.json");
    controller.reload();
    posters.poster(clip);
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

} // namespace
} // namespace vantrel
