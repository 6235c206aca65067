#pragma once
// An episode for the clip maker: 30 s of the long frame-index video
// (160x128, 10 fps), a transcript of Ana and Ben with a word every 0.5 s
// (0.4 s long) and one planned clip, c01 from 5 to 9 s. Without a transcript
// when asked.

#include "../OneClipEpisode.h"
#include "Pipeline/EpisodeController.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantrel::test {

struct MakerEpisode {
    ModelPlace place;
    std::unique_ptr<AppModel> model = place.makeModel();
    std::filesystem::path path = place.root() / "Talk";

    explicit MakerEpisode(bool withTranscript = true) {
        writeOneClipEpisode(path, {.source = longIndexVideo,
                                   .steps = {{"transcribe", "done"}, {"plan", "done"}},
                                   .transcript = withTranscript ? std::optional(timedTranscript(60)) : std::nullopt,
                                   .clipStart = 5,
                                   .clipEnd = 9,
                                   .hook = "A hook",
                                   .analysed = true});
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
