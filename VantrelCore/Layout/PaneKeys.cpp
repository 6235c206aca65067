/*
 * Builds the panes and crop keyframes of one layout segment. makeSegment places the panes for the
 * decided layout and, for each face pane, asks followKeys for a crop that follows the face: gaps
 * in the face's boxes are filled, the crop is sized from the median face height, and its centre is
 * smoothed by a moving average and a dead zone. Keys are made only where the crop moves. For fill,
 * the frames are split into sub-runs at track changes and shot cuts, and each sub-run either
 * starts with a hard cut (a hold key) or eases in from the previous crop through glideKeys. When
 * there is no face to follow, contentCrop frames the content box.
 */
#include "Layout/LayoutPlanner.h"
#include "Layout/TimeSlack.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {
// Share of the output height a full-width 16:9 picture takes, per output width ÷ height.
constexpr double wideShare = 0.5625;
// The game picture's share of the output height in gameplay.
constexpr double gameShare = 0.62;
// 0.62 + 0.38 = 1, so the game pane and the face pane below it fill the output height.
constexpr double gameFaceShare = 0.38; // the rest below the game
// Faces below this median height are webcam insets and may be framed closer.
constexpr double smallFaceHeight = 0.2;
// Used in place of minCropHeight as the lower bound on crop height when the followed face is
// small, so webcam insets can be framed closer.
constexpr double smallCropHeight = 0.12;
// The share passed to followKeys for a small face in screenshare, and below it the share for the
// gameplay face pane.
constexpr double smallFaceShare = 0.42;
constexpr double gameplayFaceShare = 0.45;
// The face centre moves the camera only when it leaves this share of the crop.
constexpr double deadZone = 0.02;
// The crop sits this share of its height lower than centred, for headroom.
constexpr double headroom = 0.1;
// The moving average reaches this many frames to each side, so it covers up to 11 frames in the
// middle of a run and fewer near its ends.
constexpr int averageReach = 5;
// Key positions closer than this count as a still camera.
constexpr double stillDistance = 0.001;
// A 0.4 s glide gets round(0.4 × 30) = 12 steps, which makes 13 keys.
constexpr double glideStepsPerSecond = 30;
// A glide no longer than this is not worth making.
constexpr double shortestGlide = 0.05;
// A glide ends this long before a following hard cut.
constexpr double cutLead = 0.05;

const NormRect wholeFrame{0, 0, 1, 1};

// A throwaway Pane is built only to reuse its crop interpolation over the keys at time t.
NormRect cropAt(const std::vector<CropKey>& keys, double t) { return Pane{{}, keys, false}.crop(t); }

// Linear interpolation of each field: e = 0 gives from, e = 1 gives to.
NormRect toward(const NormRect& from, const NormRect& to, double e) {
    return {from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e, from.w + (to.w - from.w) * e,
            from.h + (to.h - from.h) * e};
}

// Returns the first face with that track. The pointer points into frame.faces and is only valid
// while the frame lives.
const FaceSample* faceWith(const LayoutPlanner::Frame& frame, int track) {
    for (const FaceSample& face : frame.faces)
        if (face.track == track) return &face;
    return nullptr;
}

// The followed face is a webcam inset when its median height is small.
bool isSmallFace(std::span<const LayoutPlanner::Frame> frames, int track) {
    std::vector<double> heights;
    for (const auto& frame : frames)
        if (const FaceSample* face = faceWith(frame, track)) heights.push_back(face->box.h);
    if (heights.empty()) return false;
    std::sort(heights.begin(), heights.end());
    // For an even count this takes the upper median; with 4 heights it reads index 2.
    return heights[heights.size() / 2] < smallFaceHeight;
}
} // namespace

// Widths are in source-width units, so a pane aspect becomes w = paneAR × h ÷ srcAR. For a 9:16
// pane over a 16:9 whole frame: h = 1 and w = 0.5625 ÷ 1.778 ≈ 0.316, which is centred at x ≈
// 0.342. For a 2:1 pane, w would be 1.125, so w is cut to 1 and h becomes 1.778 ÷ 2 ≈ 0.889.
NormRect LayoutPlanner::contentCrop(const ContentMap* map, double paneAR, double srcAR) {
    const NormRect box = map ? map->bounds() : wholeFrame;
    double h = std::min(box.h, 1.0);
    double w = paneAR * h / srcAR;
    if (box.w < w) {
        w = box.w;
        h = srcAR * box.w / paneAR;
    }
    // Centres the crop in the box and clamps it so it stays inside the box.
    const double x = std::min(box.x + box.w - w, std::max(box.x, box.x + box.w / 2 - w / 2));
    const double y = std::min(box.y + box.h - h, std::max(box.y, box.y + box.h / 2 - h / 2));
    return {x, y, w, h};
}

std::vector<CropKey> LayoutPlanner::followKeys(int track, std::span<const Frame> frames, const ContentMap* map,
                                               bool small, double paneAR, double share, double srcAR) const {
    const size_t n = frames.size();
    std::vector<std::optional<NormRect>> found(n);
    std::optional<NormRect> first;
    for (size_t j = 0; j < n; ++j)
        if (const FaceSample* face = faceWith(frames[j], track)) {
            found[j] = face->box;
            if (!first) first = face->box;
        }
    // When the face never appears in the run, the result is a single key that frames the content.
    if (!first) return {CropKey{n > 0 ? frames[0].t : 0, contentCrop(map, paneAR, srcAR), false}};

    // Frames without the face keep its last box (its first one before it appears).
    std::vector<NormRect> boxes(n);
    NormRect last = *first;
    for (size_t j = 0; j < n; ++j) {
        if (found[j]) last = *found[j];
        boxes[j] = last;
    }

    // The crop is bounded by the map's panel at the centre of the face's first box, or by the
    // whole frame when there is no map.
    const NormRect panel = map ? map->panel(boxes[0].midX(), boxes[0].midY()) : wholeFrame;

    std::vector<double> heights(n);
    for (size_t j = 0; j < n; ++j) heights[j] = boxes[j].h;
    // The crop size comes from the median height, so one bad detection does not resize the whole
    // run. W and H stay the same for every key.
    std::nth_element(heights.begin(), heights.begin() + long(n / 2), heights.end());
    const double median = heights[n / 2];

    // Example: a median of 0.1 with share 0.22 gives c ≈ 0.455. That is above minCropHeight, so
    // for 9:16 output on a 16:9 source W = 0.5625 × 0.455 ÷ 1.778 ≈ 0.144.
    double c = median / share;
    c = std::max(c, small ? smallCropHeight : minCropHeight);
    c = std::min(c, panel.h);
    double H = std::min(c, 1.0);
    double W = paneAR * H / srcAR;
    // When the panel is too narrow for the pane shape, the width is fitted to the panel and the
    // height is derived from it.
    if (panel.w < W) {
        W = panel.w;
        H = srcAR * panel.w / paneAR;
    }
    // The dead zone is 2% of the crop, measured from c and not from H, in each axis.
    const double dx = paneAR * c / srcAR * deadZone;
    const double dy = c * deadZone;

    // Prefix sums of the centres for the centred moving average.
    std::vector<double> sumX(n + 1, 0), sumY(n + 1, 0);
    for (size_t j = 0; j < n; ++j) {
        sumX[j + 1] = sumX[j] + boxes[j].midX();
        sumY[j + 1] = sumY[j] + boxes[j].midY();
    }

    std::vector<CropKey> keys;
    double cx = 0, cy = 0;
    for (size_t j = 0; j < n; ++j) {
        // The window is [j − 5, j + 5], clipped to the run. The prefix sums make each average cost
        // O(1).
        const size_t from = j >= averageReach ? j - averageReach : 0;
        const size_t to = std::min(j + averageReach, n - 1);
        const double count = double(to - from + 1);
        const double X = (sumX[to + 1] - sumX[from]) / count;
        const double Y = (sumY[to + 1] - sumY[from]) / count;
        // The first frame always places the camera. After that, the centre moves only when the
        // average leaves the dead zone on either axis.
        if (j == 0 || !(std::abs(X - cx) < dx && std::abs(Y - cy) < dy)) {
            cx = X;
            cy = Y;
        }
        const double x = std::min(panel.x + panel.w - W, std::max(panel.x, cx - W / 2));
        // Adding headroom × c moves the crop down, which puts the face above the crop's centre.
        const double y = std::min(panel.y + panel.h - H, std::max(panel.y, cy + headroom * c - H / 2));
        // A still camera makes no keys, except the run's last.
        if (j + 1 < n && !keys.empty() && std::abs(keys.back().crop.x - x) <= stillDistance &&
            std::abs(keys.back().crop.y - y) <= stillDistance)
            continue;
        keys.push_back({frames[j].t, {x, y, W, H}, false});
    }
    return keys;
}

// Replaces the start of the keys with an eased move from prev, so a change of framing inside one
// layout is not a jump.
std::vector<CropKey> LayoutPlanner::glideKeys(const std::vector<CropKey>& keys, const NormRect& prev, double start,
                                              double end) const {
    // The glide must end cutLead before the first hold key after start, so it never runs into a
    // hard cut.
    double until = end;
    for (const CropKey& key : keys)
        if (key.hold && key.t > start) {
            until = key.t - cutLead;
            break;
        }
    // The glide is the shortest of the run, glide, and the time left before that cut.
    const double d = std::min({end - start, glide, until - start});
    const NormRect c0 = cropAt(keys, start);
    const bool samePlace = std::abs(c0.x - prev.x) <= stillDistance && std::abs(c0.y - prev.y) <= stillDistance;
    // A glide is made only when it lasts longer than 0.05 s and the crop either moved or changed
    // height. Otherwise the keys are returned unchanged.
    const bool worth = d > shortestGlide + timeSlack && (!samePlace || std::abs(c0.h - prev.h) >= stillDistance);
    if (!worth) return keys;

    // At least 2 steps, so even a short glide has a middle key.
    const int steps = std::max(2, int(std::round(d * glideStepsPerSecond)));
    std::vector<CropKey> result;
    result.reserve(size_t(steps) + 1 + keys.size());
    for (int k = 0; k <= steps; ++k) {
        const double u = double(k) / steps;
        const double tau = start + d * u;
        // The eased weight runs from 0 at the start to 1 at the end, with zero slope at both ends.
        const double e = u * u * (3 - 2 * u); // smoothstep: eased in and out
        result.push_back({tau, toward(prev, cropAt(keys, tau), e), false});
    }
    // Keys inside the glide are dropped, since the glide already samples them. The 0.0001 margin
    // also drops a key at the glide's exact end.
    for (const CropKey& key : keys)
        if (key.t > start + d + 0.0001) result.push_back(key);
    return result;
}

LayoutSegment LayoutPlanner::makeSegment(std::span<const Decision> decisions, std::span<const Frame> frames,
                                         Aspect aspect, double start, double end, double srcAR, const ContentMap* map,
                                         const std::optional<NormRect>& carry) const {
    const double outAR = ratio(aspect);
    // With no decisions, or decisions that do not line up with the frames, the whole output
    // becomes one fill pane framing the content.
    if (decisions.empty() || decisions.size() != frames.size()) // nothing to follow: frame the content
        return {LayoutMode::fill, {start, end}, {Pane{wholeFrame, {{start, contentCrop(map, outAR, srcAR), false}}, false}}, {}};
    const Decision& decision = decisions.front();
    LayoutSegment segment{decision.layout, {start, end}, {}, {}};

    const auto facePane = [&](const NormRect& dest, int track, bool small, double share) {
        // A pane's own aspect: for 9:16 output, a 1 × 0.5 split pane gives 0.5625 × 2 = 1.125.
        const double paneAR = outAR * dest.w / dest.h;
        return Pane{dest, followKeys(track, frames, map, small, paneAR, share, srcAR), false};
    };

    switch (decision.layout) {
    case LayoutMode::split: {
        const NormRect dests[] = {{0, 0, 1, 0.5}, {0, 0.5, 1, 0.5}};
        // When there are fewer tracks than slots, the later slots get no pane.
        for (size_t i = 0; i < std::min<size_t>(2, decision.tracks.size()); ++i)
            segment.panes.push_back(facePane(dests[i], decision.tracks[i], false, splitFaceShare));
        break;
    }
    case LayoutMode::three: {
        const NormRect dests[] = {{0, 0, 1, 1.0 / 3}, {0, 1.0 / 3, 1, 1.0 / 3}, {0, 2.0 / 3, 1, 1.0 / 3}};
        for (size_t i = 0; i < std::min<size_t>(3, decision.tracks.size()); ++i)
            segment.panes.push_back(facePane(dests[i], decision.tracks[i], false, splitFaceShare));
        break;
    }
    case LayoutMode::four: {
        const NormRect dests[] = {{0, 0, 0.5, 0.5}, {0.5, 0, 0.5, 0.5}, {0, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}};
        for (size_t i = 0; i < std::min<size_t>(4, decision.tracks.size()); ++i)
            segment.panes.push_back(facePane(dests[i], decision.tracks[i], false, splitFaceShare));
        break;
    }
    case LayoutMode::screenshare: {
        segment.speaker = decision.speaker;
        // For 9:16 output, s = 0.5625 × 0.5625 ≈ 0.316 of the height. For 16:9 output, s reaches
        // 1.
        const double s = std::min(outAR * wideShare, 1.0);
        // In landscape output the screen takes the whole height and there is
        // no room left for a face pane.
        const bool faceRoom = 1 - s > 0.001;
        if (decision.tracks.empty() || !faceRoom) {
            segment.panes.push_back({wholeFrame, {{start, wholeFrame, false}}, true});
            break;
        }
        segment.panes.push_back({{0, 0, 1, s}, {{start, wholeFrame, false}}, true});
        const int track = decision.tracks.front();
        const bool small = isSmallFace(frames, track);
        // An ordinary face uses share 0.22 × 1.2 = 0.264.
        segment.panes.push_back(facePane({0, s, 1, 1 - s}, track, small, small ? smallFaceShare : fillFaceShare * 1.2));
        break;
    }
    case LayoutMode::gameplay: {
        segment.speaker = decision.speaker;
        // The game pane is full width and 0.62 high, so its aspect is outAR ÷ 0.62.
        const NormRect game = contentCrop(map, outAR / gameShare, srcAR);
        if (decision.tracks.empty()) {
            segment.panes.push_back({wholeFrame, {{start, game, false}}, false});
            break;
        }
        segment.panes.push_back({{0, 0, 1, gameShare}, {{start, game, false}}, false});
        const int track = decision.tracks.front();
        segment.panes.push_back(facePane({0, gameShare, 1, gameFaceShare}, track, isSmallFace(frames, track),
                                         gameplayFaceShare));
        break;
    }
    case LayoutMode::fill:
    case LayoutMode::autoLayout: {
        segment.speaker = decision.speaker;
        Pane pane{wholeFrame, {}, false};
        const size_t n = decisions.size();
        // Each sub-run extends while the tracks stay the same and no shot cut occurs, so every
        // track change or cut starts a new set of keys.
        for (size_t a = 0; a < n;) {
            size_t m = a + 1;
            while (m < n && decisions[m].tracks == decisions[a].tracks && !frames[m].cut) ++m;
            // The first sub-run starts at the segment start and the last one ends at the segment
            // end. The others start and end on frame times.
            const double W = a == 0 ? start : frames[a].t;
            const double E = m == n ? end : frames[m].t;
            std::optional<NormRect> prev;
            // The first sub-run eases in from carry, the crop from before the segment. Later ones
            // ease in from the keys already built, unless a cut starts them, in which case there
            // is no prev and so no glide.
            if (a == 0)
                prev = carry;
            else if (!frames[a].cut)
                prev = pane.crop(W);

            const auto sub = frames.subspan(a, m - a);
            std::vector<CropKey> keys;
            // The face is followed only when it appears somewhere in the sub-run. Otherwise the
            // previous crop is held, or the content is framed when there is no previous crop.
            const bool seen = !decisions[a].tracks.empty() &&
                              std::any_of(sub.begin(), sub.end(), [&](const Frame& f) {
                                  return faceWith(f, decisions[a].tracks.front()) != nullptr;
                              });
            if (seen)
                keys = followKeys(decisions[a].tracks.front(), sub, map, false, outAR, fillFaceShare, srcAR);
            else
                keys = {CropKey{W, prev ? *prev : contentCrop(map, outAR, srcAR), false}};

            // The first key is moved to the sub-run's start, so the pane is defined from W on.
            keys.front().t = W;
            if (a > 0 && frames[a].cut)
                keys.front().hold = true; // a hard cut
            else if (prev)
                keys = glideKeys(keys, *prev, W, E);
            pane.keys.insert(pane.keys.end(), keys.begin(), keys.end());
            a = m;
        }
        segment.panes.push_back(std::move(pane));
        break;
    }
    }
    return segment;
}

} // namespace vantrel
