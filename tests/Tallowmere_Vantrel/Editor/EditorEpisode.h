#pragma once
// A real episode folder over the frame-index source (320x180, 4 s, 30 fps)
// with a timed transcript and one clip, c01 from 0.5 to 3 s, opened by its
// controller; `open` makes the editor's whole stack for a clip, as the
// episode screen does. For tests of the editor and the views inside it.

#include "../EpisodeFixtures.h"
#include "../PipelineFixtures.h"
#include "Editor/ClipEditorStack.h"
#include "Pipeline/EpisodeController.h"
#include "TestSupport.h"

#include <QtTest/QTest>

#include <memory>

namespace vantrel::test {

struct EditorEpisode {
    ModelPlace place;
    std::unique_ptr<AppModel> model = place.makeModel();
    std::filesystem::path path = place.root() / "Talk";

    // `transcriptWords` timed words spread over the 4 s source.
    explicit EditorEpisode(int transcriptWords = 12) {
        // The editor's B-roll folder is the test's, never the user's own.
        place.settings->setValue("brollFolder", qpath(place.folder / "B-roll"));
        auto record = projectRecord("Talk", {{"transcribe", "done"}});
        record["source"]["width"] = 320;
        record["source"]["height"] = 180;
        record["source"]["fps"] = 30;
        record["source"]["duration"] = 4.0;
        writeJson(path / "project.json", record);
        std::filesystem::copy_file(media("frame-index.mp4"), path / "source.mp4");
        Transcript transcript = timedTranscript(transcriptWords);
        const double step = 4.0 / std::max(transcriptWords, 1);
        for (std::size_t i = 0; i < transcript.words.size(); ++i) {
            transcript.words[i].start = step * double(i);
            transcript.words[i].end = step * double(i) + step * 0.8;
        }
        transcript.duration = 4;
        VantrelJSON::write(transcript, path / "transcript.json");
        Clip clip;
        clip.id = "c01";
        clip.start = 0.5;
        clip.end = 3;
        clip.title = "First clip";
        clip.hook = "A hook worth reading";
        ClipPlan plan;
        plan.preset = "bold";
        plan.clips = {clip};
        VantrelJSON::write(plan, path / "clips.json");
    }

    EpisodeController& controller() { return *model->controller(qpath(path)); }

    // The stack for `clipID` once the controller has read the transcript.
    std::unique_ptr<ClipEditorStack> open(const std::string& clipID = "c01", bool sound = false) {
        EpisodeController& episode = controller();
        QTest::qWaitFor([&] { return episode.transcript().has_value(); }, 20000);
        ClipEditorStack::Options options;
        options.sound = sound;
        return std::make_unique<ClipEditorStack>(episode, clipID, options);
    }

    ClipPlan stored() const { return VantrelJSON::read<ClipPlan>(path / "clips.json"); }
    Style storedStyle() const { return VantrelJSON::read<Style>(path / "style.json"); }
};

} // namespace vantrel::test
