#pragma once
// One still of a real clip drawn in a given style through the live-preview
// composition: the style form's preview and the preset posters. Decoded
// pictures and documents come from `frames`, so drawing the same moment again
// in another style only composes. Any thread; every failure gives a null image.

#include "Model/Clip.h"
#include "Model/Style.h"
#include "Model/Transcript.h"
#include "Project/ProjectInfo.h"

#include <QImage>

#include <filesystem>

namespace vantrel {

class StillFrames;

// The preview still's output time: half the cut length, at least 0.1 s, at most 1.2 s.
double previewStillTime(double cutLength);

// The clip of the folder with its own patch over `style`, at half scale, at
// most 1080 x 1920. Reads project.json and transcript.json; analysis.json when there.
QImage drawPreviewStill(const std::filesystem::path& folder, const Clip& clip, const Style& style,
                        StillFrames& frames);

// The clip in `style` alone (its own patch dropped), at 0.35 scale, at the
// poster moment, at most 378 x 672.
QImage drawPosterStill(const std::filesystem::path& folder, const Clip& clip, const Transcript& transcript,
                       const ProjectInfo& info, const Style& style, StillFrames& frames);

} // namespace vantrel
