/*
 * Rewrites the analysed samples in time order. First, cut flags that come in bursts are cleared.
 * Next, face tracks that disappear and come back under a new id are stitched back onto a recently
 * seen track. Finally, every face is given the majority person label of its track. The memory of
 * recent tracks is cleared at each cut that is kept, and tracks unseen for longer than memorySpan
 * are dropped from it. Faces whose tracks never carried a label end up with no person.
 */
#include "Layout/LayoutPlanner.h"
#include "Layout/TimeSlack.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace vantrel {

namespace {
// A track not seen for longer than this cannot be continued by a new one.
constexpr double memorySpan = 1.5;

// One possible join of a new face to a remembered track. Lower scores win.
struct Candidate {
    double score = 0;
    size_t face = 0; // index in the sample's faces
    int track = 0;   // remembered track it would continue
};

double centreDistance(const NormRect& a, const NormRect& b) {
    return std::hypot(a.midX() - b.midX(), a.midY() - b.midY());
}

// The score of joining a new face to a remembered track, or none.
std::optional<double> joinScore(const FaceSample& face, const LayoutPlanner::Seen& seen, double t) {
    const double dt = t - seen.t;
    const double dist = centreDistance(face.box, seen.box);
    const bool bothLabelled = face.person && seen.person;
    // A same-person match scores its distance alone. That is at most √2, so it always outranks the
    // other joins, which add 10.
    if (bothLabelled && *face.person == *seen.person) return dist;
    // A height change by a factor of 2 or more rules out a join. The 0.001 floor guards against
    // division by zero.
    const double ratio = face.box.h / std::max(seen.box.h, 0.001);
    if (!(0.5 < ratio && ratio < 2)) return std::nullopt;
    // Two different known persons are joined only when very close in time and place.
    if (dt <= 0.3 + timeSlack && dist < 0.15) return dist + 10;
    // When at most one of the two is labelled, the limits widen to 0.5 s and 0.35.
    if (!bothLabelled && dt <= 0.5 + timeSlack && dist < 0.35) return dist + 10;
    return std::nullopt;
}
} // namespace

std::vector<VisualSample> LayoutPlanner::cleanedSamples(std::vector<VisualSample> samples) const {
    std::vector<double> cutTimes;
    // The original flags are kept, because clearing sample.cut below must not hide a neighbour's
    // flag from the burst test.
    std::vector<bool> rawCut(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        rawCut[i] = samples[i].cut;
        if (samples[i].cut) cutTimes.push_back(samples[i].t);
    }

    std::map<int, Seen> memory; // ordered, so equal scores resolve the same way every run
    std::unordered_set<int> seenTracks;
    std::unordered_map<int, int> trackMap;

    for (size_t i = 0; i < samples.size(); ++i) {
        VisualSample& sample = samples[i];
        const double t = sample.t;

        if (sample.cut) {
            // A cut is a burst when the next sample is also flagged, or when another flagged cut
            // lies between timeSlack and about 0.35 s earlier. For example, with cuts at 10.0 and
            // 10.2 (the next sample), both flags are cleared.
            const bool burst = (i + 1 < samples.size() && rawCut[i + 1]) ||
                               std::any_of(cutTimes.begin(), cutTimes.end(), [&](double cutTime) {
                                   const double gap = t - cutTime;
                                   return gap > timeSlack && gap < cameraMoveGap - timeSlack;
                               });
            if (burst)
                sample.cut = false;
            else
                memory.clear(); // no stitching across a real cut
        }

        std::erase_if(memory, [&](const auto& entry) { return t - entry.second.t > memorySpan + timeSlack; });

        std::vector<size_t> newFaces;
        std::unordered_set<int> claimed;
        // Only raw ids never seen before can be stitched. A known id claims its mapped track, so
        // no new face can take that track in this sample.
        for (size_t f = 0; f < sample.faces.size(); ++f) {
            const int raw = sample.faces[f].track;
            if (seenTracks.insert(raw).second) {
                newFaces.push_back(f);
            } else {
                const auto mapped = trackMap.find(raw);
                claimed.insert(mapped != trackMap.end() ? mapped->second : raw);
            }
        }

        std::vector<Candidate> candidates;
        for (size_t f : newFaces)
            for (const auto& [track, seen] : memory)
                if (auto score = joinScore(sample.faces[f], seen, t)) candidates.push_back({*score, f, track});
        // Sorting is by score. Ties keep the candidate order, which follows face order and then
        // track id, so results repeat from run to run.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
        std::set<size_t> assigned;
        // Greedy matching: each face joins at most one track, and each track takes at most one
        // face.
        for (const Candidate& candidate : candidates) {
            if (assigned.contains(candidate.face) || claimed.contains(candidate.track)) continue;
            trackMap[sample.faces[candidate.face].track] = candidate.track;
            assigned.insert(candidate.face);
            claimed.insert(candidate.track);
        }

        for (FaceSample& face : sample.faces) {
            const auto mapped = trackMap.find(face.track);
            if (mapped != trackMap.end()) face.track = mapped->second;
            auto remembered = memory.find(face.track);
            std::optional<std::string> person = face.person;
            // An unlabelled face inherits the label its track last carried.
            if (!person && remembered != memory.end()) person = remembered->second.person;
            memory[face.track] = Seen{t, face.box, std::move(person)};
        }
    }

    // One person per track: the label most of its faces carried, ties to the smaller id.
    std::unordered_map<int, std::map<std::string, int>> votes;
    for (const VisualSample& sample : samples)
        for (const FaceSample& face : sample.faces)
            if (face.person) ++votes[face.track][*face.person];
    std::unordered_map<int, std::string> personOfTrack;
    for (const auto& [track, counts] : votes) {
        // The map is ordered by label and max_element returns the first greatest count, so a tie
        // goes to the label that sorts first.
        const auto best = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        personOfTrack[track] = best->first;
    }
    for (VisualSample& sample : samples)
        for (FaceSample& face : sample.faces) {
            const auto found = personOfTrack.find(face.track);
            face.person = found != personOfTrack.end() ? std::optional<std::string>(found->second) : std::nullopt;
        }
    return samples;
}

} // namespace vantrel
