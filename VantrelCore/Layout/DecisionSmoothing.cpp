/*
 * Cleans per-frame layout decisions in place before they become segments. fillFaceGaps gives a
 * face to fill decisions that have none, copying it from a neighbour in the same override region
 * and never across a cut. smoothDecisions then folds runs too short to show into a neighbouring
 * decision, over three passes. Both take decisions, frames and regions as parallel vectors indexed
 * by frame.
 */
#include "Layout/LayoutPlanner.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {
// Only fill decisions take part; split, grid and other layouts keep whatever tracks they have.
bool isFaceless(const LayoutPlanner::Decision& d) { return d.layout == LayoutMode::fill && d.tracks.empty(); }
bool isFaced(const LayoutPlanner::Decision& d) { return d.layout == LayoutMode::fill && !d.tracks.empty(); }

// Decisions shorter than this many seconds are absorbed whatever their faces.
constexpr double tinyRun = 0.3;
constexpr int smoothingPasses = 3;
} // namespace

void LayoutPlanner::fillFaceGaps(std::vector<Decision>& decisions, const std::vector<Frame>& frames,
                                 const std::vector<int>& regions) {
    // Each copied face makes its frame faced, so the forward loop carries one face through a whole
    // faceless stretch; only tracks are copied, and the speaker stays.
    const size_t n = decisions.size();
    // A faceless stretch takes the face before it; only one at a region's start
    // or right after a cut takes the face after it.
    for (size_t i = 1; i < n; ++i)
        if (isFaceless(decisions[i]) && isFaced(decisions[i - 1]) && regions[i - 1] == regions[i] && !frames[i].cut)
            decisions[i].tracks = decisions[i - 1].tracks;
    // Walking backwards spreads a face leftwards across a stretch; a cut frame still takes the
    // face after it but passes nothing to the frame before.
    for (size_t i = n; i-- > 1;)
        if (isFaceless(decisions[i - 1]) && isFaced(decisions[i]) && regions[i - 1] == regions[i] && !frames[i].cut)
            decisions[i - 1].tracks = decisions[i].tracks;
}

void LayoutPlanner::smoothDecisions(std::vector<Decision>& decisions, const std::vector<Frame>& frames,
                                    const std::vector<int>& regions) const {
    const size_t n = decisions.size();
    if (n == 0) return;
    // Average seconds per frame, or 0.1 s for a lone frame; each duration below becomes a frame
    // count, e.g. tinyRun at 0.1 s per frame gives 3 frames.
    const double u = n >= 2 ? (frames.back().t - frames.front().t) / double(n - 1) : 0.1;
    // Kept as doubles: frames all at one time give an unbounded count, not an overflow.
    const double segFrames = std::round(minSegment / u);
    const double holdFrames = std::round(minHold / u);
    const double tinyFrames = std::round(tinyRun / u);

    // True when the track is seen in at least half the frames from..to: a 5-frame run needs 3 such
    // frames, and a 4-frame run needs 2.
    const auto present = [&](int track, size_t from, size_t to) {
        size_t count = 0;
        for (size_t j = from; j <= to; ++j)
            count += std::any_of(frames[j].faces.begin(), frames[j].faces.end(),
                                 [&](const FaceSample& f) { return f.track == track; });
        return count * 2 >= to - from + 1;
    };

    for (int pass = 0; pass < smoothingPasses; ++pass) {
        size_t L = 0;
        while (L < n) {
            size_t c = L;
            while (c + 1 < n && decisions[c + 1] == decisions[L] && regions[c + 1] == regions[L]) ++c;
            const size_t len = c - L + 1, M = c + 1;
            const bool atStart = L == 0 || regions[L - 1] != regions[L];
            const bool atEnd = M == n || regions[M] != regions[L];
            const LayoutMode before = atStart ? decisions[L].layout : decisions[L - 1].layout;
            // A run that keeps the previous run's layout, changing only faces or speaker, must
            // last holdFrames; a run that switches layout must last segFrames. A run at a region's
            // start compares with itself and so uses holdFrames.
            const double threshold = decisions[L].layout == before ? holdFrames : segFrames;

            // Runs that start on a cut, and runs that fill their whole region, are kept however
            // short.
            if (double(len) < threshold && !frames[L].cut && !(atStart && atEnd)) {
                std::vector<const Decision*> candidates;
                if (!atStart) candidates.push_back(&decisions[L - 1]);
                if (!atEnd) candidates.push_back(&decisions[M]);
                std::optional<Decision> chosen;
                // The earlier neighbour is tried first; it wins if every face it shows is present
                // for at least half the run, and a neighbour with no tracks always qualifies.
                for (const Decision* candidate : candidates)
                    if (std::all_of(candidate->tracks.begin(), candidate->tracks.end(),
                                    [&](int track) { return present(track, L, c); })) {
                        chosen = *candidate;
                        break;
                    }
                // A run under tinyFrames takes the earlier neighbour anyway; the region check
                // above ensures at least one candidate exists.
                if (!chosen && double(len) < tinyFrames) chosen = *candidates.front();
                if (chosen) std::fill(decisions.begin() + long(L), decisions.begin() + long(c) + 1, *chosen);
            }
            // An absorbed run is not rejoined with its new neighbours until the next pass.
            L = M;
        }
    }
}

} // namespace vantrel
