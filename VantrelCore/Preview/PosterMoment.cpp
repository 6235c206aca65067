/*
 * Picks the output time of a clip's poster still by stepping through candidate times and testing
 * each against the scene's layout plan and its B-roll inserts.
 */
#include "Preview/PosterMoment.h"

#include <algorithm>

namespace vantrel::PosterMoment {

bool isPosterMoment(const ClipScene& scene, double t) {
    const double source = scene.cuts().sourceTime(t);
    if (const LayoutSegment* segment = scene.plan().segment(source); segment && segment->layout == LayoutMode::screenshare)
        return false;
    if (const auto insert = scene.brollShowing(t)) return insert->item.mode != BRoll::Mode::fill;
    return true;
}

double posterFrameTime(const ClipScene& scene) {
    const double d = scene.cuts().duration();
    const HookStyle& hook = scene.style().hook;
    // With a hook, the limit is 0.3 s before the hook or the clip ends. Without one, it is 30% of
    // the clip, capped at 3 s. Example: d = 20 with no hook gives 3, tried at 0.9, 1.2, … 3.0.
    const double limit = hook.enabled ? std::min(d, hook.duration) - 0.3 : std::min(0.3 * d, 3.0);
    if (limit > 0.9) {
        for (int i = 0;; ++i) {
            const double t = 0.9 + 0.3 * i;
            if (t > limit) break;
            if (isPosterMoment(scene, t)) return t;
        }
    }
    // The second pass steps one second at a time from 0.9 s to half a second before the end.
    const double last = std::max(d - 0.5, 0.9);
    for (int i = 0;; ++i) {
        const double t = 0.9 + i;
        if (t > last) break;
        if (isPosterMoment(scene, t)) return t;
    }
    // When no time suits, the result is 30% of the length, at most 1.4 s.
    return std::min(0.3 * d, 1.4);
}

} // namespace vantrel::PosterMoment
