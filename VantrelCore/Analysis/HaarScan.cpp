#include "Analysis/HaarScan.h"

#include <cmath>

namespace vantrel {

namespace {

void planCorners(int (&corners)[4], int x, int y, int w, int h, int step) {
    corners[0] = y * step + x;
    corners[1] = y * step + x + w;
    corners[2] = (y + h) * step + x;
    corners[3] = (y + h) * step + x + w;
}

// Sums wrap as OpenCV's do: the integral of squares overflows 32 bits over a
// large picture, but a window's share of it does not.
std::int32_t boxSum(const std::int32_t* p, const int (&c)[4]) {
    const auto u = [&](int i) { return static_cast<std::uint32_t>(p[c[i]]); };
    return static_cast<std::int32_t>(u(0) - u(1) - u(2) + u(3));
}

// 1 for a window that passes every stage, 0 for one turned down by the
// first, -1 for one too even to look at, -k for one turned down by stage k.
int evaluate(const HaarPlan& plan, const std::int32_t* sum, const std::int32_t* squares) {
    const std::int32_t total = boxSum(sum, plan.normCorners);
    const auto totalSquares = static_cast<std::uint32_t>(boxSum(squares, plan.normCorners));
    double spread = plan.normArea * totalSquares - static_cast<double>(total) * total;
    if (!(spread > 0))
        return -1;
    spread = std::sqrt(spread);
    const auto norm = static_cast<float>(1. / spread);
    if (!(plan.normArea * norm < 1e-1))
        return -1;

    const HaarPlannedStump* stump = plan.stumps.data();
    for (std::size_t s = 0; s < plan.stages.size(); ++s) {
        const HaarStage& stage = plan.stages[s];
        double sumOfLeaves = 0;
        for (int i = 0; i < stage.count; ++i, ++stump) {
            float value = stump->weights[0] * static_cast<float>(boxSum(sum, stump->corners[0])) +
                          stump->weights[1] * static_cast<float>(boxSum(sum, stump->corners[1]));
            if (stump->rects == 3)
                value += stump->weights[2] * static_cast<float>(boxSum(sum, stump->corners[2]));
            value *= norm;
            sumOfLeaves += value < stump->threshold ? stump->left : stump->right;
        }
        if (sumOfLeaves < stage.threshold)
            return -static_cast<int>(s);
    }
    return 1;
}

} // namespace

HaarPlan planHaar(const HaarCascade& cascade, int step) {
    HaarPlan plan;
    plan.step = step;
    const cv::Size window = cascade.window();
    planCorners(plan.normCorners, 1, 1, window.width - 2, window.height - 2, step);
    plan.normArea = static_cast<double>(window.width - 2) * (window.height - 2);
    plan.stages = cascade.stages();
    plan.stumps.reserve(cascade.stumps().size());
    for (const HaarStump& s : cascade.stumps()) {
        const HaarFeature& feature = cascade.features()[static_cast<std::size_t>(s.feature)];
        HaarPlannedStump planned;
        planned.rects = static_cast<int>(feature.rects.size());
        for (int r = 0; r < planned.rects; ++r) {
            const HaarRect& rect = feature.rects[static_cast<std::size_t>(r)];
            planCorners(planned.corners[r], rect.x, rect.y, rect.w, rect.h, step);
            planned.weights[r] = rect.weight;
        }
        // A third rectangle of no weight counts for nothing, as in OpenCV.
        if (planned.rects == 3 && planned.weights[2] == 0.0f)
            planned.rects = 2;
        planned.threshold = s.threshold;
        planned.left = s.left;
        planned.right = s.right;
        plan.stumps.push_back(planned);
    }
    return plan;
}

void scanHaarOneAtATime(const HaarPlan& plan, const HaarScale& scale, std::vector<cv::Point>& hits) {
    for (int y = 0; y < scale.working.height; y += scale.stride) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(plan.step);
        for (int x = 0; x < scale.working.width; x += scale.stride) {
            const int result = evaluate(plan, scale.sum + row + x, scale.squares + row + x);
            if (result > 0)
                hits.emplace_back(x, y);
            // Next to a window the first stage turned down there is rarely a
            // face: OpenCV steps over it, and so do we.
            if (result == 0)
                x += scale.stride;
        }
    }
}

} // namespace vantrel
