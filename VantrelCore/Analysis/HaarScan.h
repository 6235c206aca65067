#pragma once
// The evaluation of a cascade's windows over one scale of the picture, on its
// integral images. A plan holds the cascade with its rectangles turned into
// offsets for one row length of the integral images.

#include "Analysis/HaarCascade.h"

#include <cstdint>
#include <vector>

namespace vantrel {

struct HaarPlannedStump {
    int rects = 2;
    int corners[3][4] = {};  // top left, top right, bottom left, bottom right
    float weights[3] = {};
    float threshold = 0, left = 0, right = 0;
};

struct HaarPlan {
    std::vector<HaarPlannedStump> stumps;
    std::vector<HaarStage> stages;
    int normCorners[4] = {}; // the window less its one-pixel rim, whose
    double normArea = 0;     // spread scales every feature
    int step = 0;            // of the integral images, in ints
};

HaarPlan planHaar(const HaarCascade& cascade, int step);

// One scale: `sum` and `squares` are integral images of `step` ints a row,
// the windows' corners (x, y) run over [0, working.width) × [0, working.height)
// by `stride`, and those that pass every stage are added to `hits` by rows.
// The rows may be read up to 16 ints past a window's right edge.
struct HaarScale {
    const std::int32_t* sum = nullptr;
    const std::int32_t* squares = nullptr;
    cv::Size working;
    int stride = 1;
};

void scanHaarOneAtATime(const HaarPlan& plan, const HaarScale& scale, std::vector<cv::Point>& hits);
// False when the processor lacks the instructions; nothing is added then.
bool scanHaarWide(const HaarPlan& plan, const HaarScale& scale, std::vector<cv::Point>& hits);

} // namespace vantrel
