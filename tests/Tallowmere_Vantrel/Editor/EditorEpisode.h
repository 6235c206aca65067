#pragma once
// A real episode folder over the frame-index source (320x180, 4 s, 30 fps)
// with a timed transcript and one clip, c01 from 0.5 to 3 s, opened by its
// controller; `open` makes the editor's whole stack for a clip, as the
// episode screen does. For tests of the editor and the views inside it.

#include "../OneClipEpisode.h"
#include "Editor/ClipEditorStack.h"
#include "Pipeline/EpisodeController.h"
#include "TestSupport.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

namespace vantrel::test {

struct EditorEpisode {
    ModelPlace place;
    std::unique_ptr<AppModel> model = place.makeModel();
    std::filesystem::path path = place.root() / "Talk";

    // `transcriptWords` timed words spread over the 4 s source; another
    // source and clip end for a longer clip.
    explicit EditorEpisode(int transcriptWords = 12, const IndexVideo& source = frameIndexVideo, double clipEnd = 3) {
        // The editor's B-roll folder is the test's, never the user's own.
        place.settings->setValue("brollFolder", qpath(place.folder / "B-roll"));
        writeOneClipEpisode(path, {.source = source,
                                   .transcript = transcriptSpreadOver(transcriptWords, source.duration),
                                   .clipStart = 0.5,
                                   .clipEnd = clipEnd,
                                   .hook = "A hook worth reading"});
    }

    EpisodeController& controller() { return *model->controller(qpath(path)); }

    // The stack for `clipID` once the controller has read the transcript.
    std::unique_ptr<ClipEditorStack> open(const std::string& clipID = "c01", bool sound = false) {
        EpisodeController& episode = controller();
        EXPECT_TRUE(QTest::qWaitFor([&] { return episode.transcript().has_value(); }, 20000))
            << "the episode's transcript was never read";
        ClipEditorStack::Options options;
        options.sound = sound;
        return std::make_unique<ClipEditorStack>(episode, clipID, options);
    }

    ClipPlan stored() const { return VantrelJSON::read<ClipPlan>(path / "clips.json"); }
    Style storedStyle() const { return VantrelJSON::read<Style>(path / "style.json"); }
};

} // namespace vantrel::test
