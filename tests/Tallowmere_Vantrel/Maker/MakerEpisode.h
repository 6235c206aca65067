#pragma once
// An episode for the clip maker: 30 s of the long frame-index video
// (160x128, 10 fps), a transcript of Ana and Ben with a word every 0.5 s
// (0.4 s long) and one planned clip, c01 from 5 to 9 s. Without a transcript
// when asked.

#include "../PipelineFixtures.h"
#include "Pipeline/EpisodeController.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantrel::test {

struct MakerEpisode {
    ModelPlace place;
    std::unique_ptr<AppModel> model = place.makeModel();
    std::filesystem::path path = place.root() / "Talk";

    explicit MakerEpisode(bool withTranscript = true) {
        auto record = projectRecord("Talk", {{"transcribe", "done"}, {"plan", "done"}});
        record["source"]["width"] = 160;
        record["source"]["height"] = 128;
        record["source"]["fps"] = 10;
        record["source"]["duration"] = 30.0;
        writeJson(path / "project.json", record);
        std::filesystem::copy_file(media("long-index.mp4"), path / "source.mp4");
        if (withTranscript) VantrelJSON::write(timedTranscript(60), path / "transcript.json");
        writeFile(path / "analysis.json", "{}"); // no analysis run on opening
        Clip clip;
        clip.id = "c01";
        clip.start = 5;
        clip.end = 9;
        clip.title = "First clip";
        clip.hook = "A hook";
        ClipPlan plan;
        plan.preset = "bold";
        plan.clips = {clip};
        VantrelJSON::write(plan, path / "clips.json");
        model->setSetupComplete(true);
    }

    QString folder() const { return qpath(path); }
    // The controller once its transcript is read.
    EpisodeController& controller() {
        EpisodeController& opened = *model->controller(folder());
        EXPECT_TRUE(waitFor([&] { return !opened.isReadingTranscript(); }));
        return opened;
    }
    ClipPlan stored() const { return VantrelJSON::read<ClipPlan>(path / "clips.json"); }
};

} // namespace vantrel::test
