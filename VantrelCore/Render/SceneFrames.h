#pragma once
// The clip scene as the render drives it: one composer per compose thread,
// bumper frames, the B-roll footage to read and what the finished files need
// of the scene (cut list, caption pages, layout plan).

#include "Analysis/VisualAnalysis.h"
#include "Media/DecodedFrame.h"
#include "Model/Aspect.h"
#include "Model/Clip.h"
#include "Model/ClipRecords.h"
#include "Model/LayoutPlan.h"
#include "Model/Style.h"
#include "Model/Transcript.h"
#include "Render/CaptionPage.h"
#include "Render/ClipFrameLoop.h"
#include "Render/CutList.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

struct Bumper;

struct SourceSize {
    int width = 0;
    int height = 0;
};

class SceneFrames {
public:
    SceneFrames(const Clip& clip, const Style& style, const Transcript& transcript, const VisualAnalysis& analysis,
                SourceSize source, RenderSize output);
    ~SceneFrames();

    const CutList& cuts() const;
    const LayoutPlan& plan() const;
    const std::vector<CaptionPage>& pages() const;

    // The B-roll item showing at an output time and the time inside its footage.
    std::optional<std::pair<std::string, double>> brollShowing(double outputTime) const;
    // The footage of every B-roll insert that shows; a file outside the
    // episode folder and `roots` counts as none.
    std::vector<BRollFootage> brollFootage(const std::filesystem::path& episodeFolder, const MediaRoots& roots) const;

    // A composer with its own overlay caches, for one compose thread.
    ClipFrameLoop::Composer composer() const;

    // A bumper picture filling the output frame, nothing over it (BGRA).
    cv::Mat bumperFrame(const Bumper& bumper, const DecodedFrame& picture) const;

private:
    struct State;
    std::shared_ptr<const State> state_;
};

} // namespace vantrel
