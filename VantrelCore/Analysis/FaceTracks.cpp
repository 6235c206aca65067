// Face tracks from frame to frame, and tracks grouped into persons.

#include "Analysis/AnalysisPipeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <numeric>

namespace vantrel {

namespace {
// Two faces in consecutive samples are linked when their boxes overlap by more than
// overlapThreshold IoU, or, failing that, when their centres lie closer than centreFactor of the
// wider box's width; a centre-only link scores nearScore, below any overlap link, so a real
// overlap always wins.
constexpr double overlapThreshold = 0.2;
constexpr double centreFactor = 0.6;
constexpr double nearScore = 0.1;
constexpr std::size_t newClusterPrints = 2;
constexpr std::size_t printCap = 5;
constexpr double staticThreshold = 0.008;
constexpr double recognitionFactor = 1.1;
constexpr std::size_t debugTrackCap = 40;

double linkScore(const NormRect& face, const NormRect& previous) {
    const double overlap = previous.iou(face);
    if (overlap > overlapThreshold)
        return overlap;
    const double d = std::hypot(face.midX() - previous.midX(), face.midY() - previous.midY());
    return d < centreFactor * std::max(face.w, previous.w) ? nearScore : 0;
}

// The tracks are pointers into the vector given to clusterTracks, so a Cluster must not outlive
// it; prints are the ones new tracks are compared against.
struct Cluster {
    std::vector<const AnalysisPipeline::TrackStats*> tracks;
    std::vector<FeaturePrint> prints;
    std::size_t sampleCount() const {
        std::size_t n = 0;
        for (const auto* t : tracks)
            n += t->samples.size();
        return n;
    }
};
} // namespace

// Greedy matching against the previous sample's boxes: each previous box is claimed by at most one
// face, and a face with no positive score starts a new track. After a cut nothing is carried over,
// so every face starts a track. Returns the ids of the tracks started here.
std::vector<int> AnalysisPipeline::trackFaces(std::vector<FaceSample>& faces, bool cut, TrackerState& state) {
    if (cut)
        state.previous.clear();
    std::vector<std::size_t> order(faces.size());
    std::iota(order.begin(), order.end(), 0);
    // Larger faces choose first, so a small face near a big one can't take the big one's track.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return faces[a].box.area() > faces[b].box.area(); });

    std::vector<bool> claimed(state.previous.size(), false);
    std::vector<std::pair<int, NormRect>> current;
    std::vector<int> started;
    for (std::size_t index : order) {
        FaceSample& face = faces[index];
        double bestScore = 0;
        std::size_t best = state.previous.size();
        for (std::size_t p = 0; p < state.previous.size(); ++p) {
            if (claimed[p])
                continue;
            const double score = linkScore(face.box, state.previous[p].second);
            if (score > bestScore) {
                bestScore = score;
                best = p;
            }
        }
        if (best < state.previous.size()) {
            claimed[best] = true;
            face.track = state.previous[best].first;
        } else {
            // Track ids only grow within one TrackerState, so an id is never reused after its
            // track ends.
            face.track = state.nextTrack++;
            started.push_back(face.track);
        }
        current.emplace_back(face.track, face.box);
    }
    // Only this sample's boxes are kept: a face missed for one sample loses its track.
    state.previous = std::move(current);
    return started;
}

void AnalysisPipeline::updateTrackStats(const std::vector<FaceSample>& faces, double t, const AnalysisFrame& frame,
                                        const std::vector<int>& started, TrackTable& stats) const {
    for (const FaceSample& face : faces) {
        // operator[] creates the entry for a new track id.
        TrackStats& track = stats[face.track];
        track.id = face.track;
        track.samples.push_back({t, face.box, face.mouth});
    }
    // A track gets its print only from the sample that started it, the first face carrying that
    // id.
    for (int id : started) {
        const auto first = std::find_if(faces.begin(), faces.end(), [&](const FaceSample& f) { return f.track == id; });
        if (first == faces.end())
            continue;
        if (auto print = analyzer->print(first->box, frame)) {
            // Made value by value, a print holds nearly twice its size; these stay until the end.
            print->values.shrink_to_fit();
            stats[id].prints.push_back(std::move(*print));
        }
    }
}

// The closest pair across the two sets; infinity when either set is empty, which no threshold
// accepts.
double AnalysisPipeline::printDistance(const std::vector<FeaturePrint>& a, const std::vector<FeaturePrint>& b) {
    double best = std::numeric_limits<double>::infinity();
    for (const FeaturePrint& x : a)
        for (const FeaturePrint& y : b)
            best = std::min(best, FaceAnalyzer::distance(x, y));
    return best;
}

// The mean of the track's boxes, or an all-zero box for a track without samples.
NormRect AnalysisPipeline::typicalBox(const TrackStats& track) {
    NormRect sum{0, 0, 0, 0};
    if (track.samples.empty())
        return sum;
    for (const TrackSample& s : track.samples) {
        sum.x += s.box.x;
        sum.y += s.box.y;
        sum.w += s.box.w;
        sum.h += s.box.h;
    }
    const double n = static_cast<double>(track.samples.size());
    return NormRect{sum.x / n, sum.y / n, sum.w / n, sum.h / n};
}

double AnalysisPipeline::percentile(std::vector<double> values, double q) {
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::floor(q * static_cast<double>(values.size() - 1)));
    return values[std::min(index, values.size() - 1)];
}

// Debug statistics over the 40 longest tracks: distances between their first prints, split by
// whether both tracks' typical centres lie on the same half of the frame. Pairs with a missing
// print count as infinity.
std::string AnalysisPipeline::printStatistics(const std::vector<TrackStats>& tracks) {
    std::vector<const TrackStats*> sorted;
    for (const TrackStats& t : tracks)
        sorted.push_back(&t);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TrackStats* a, const TrackStats* b) { return a->samples.size() > b->samples.size(); });
    sorted.resize(std::min(sorted.size(), debugTrackCap));
    std::vector<double> sameSide, cross;
    for (std::size_t i = 0; i < sorted.size(); ++i)
        for (std::size_t j = i + 1; j < sorted.size(); ++j) {
            const double d = sorted[i]->prints.empty() || sorted[j]->prints.empty()
                                 ? std::numeric_limits<double>::infinity()
                                 : FaceAnalyzer::distance(sorted[i]->prints.front(), sorted[j]->prints.front());
            const bool leftI = typicalBox(*sorted[i]).midX() < 0.5;
            const bool leftJ = typicalBox(*sorted[j]).midX() < 0.5;
            (leftI == leftJ ? sameSide : cross).push_back(d);
        }
    char line[256];
    std::snprintf(line, sizeof line, "same side: p10 %.3f p50 %.3f p90 %.3f max %.3f | cross: min %.3f p10 %.3f p50 %.3f\n",
                  percentile(sameSide, 0.1), percentile(sameSide, 0.5), percentile(sameSide, 0.9),
                  percentile(sameSide, 1.0), percentile(cross, 0), percentile(cross, 0.1), percentile(cross, 0.5));
    return line;
}

// Greedy clustering in order of track length, longest first, so long tracks found the clusters and
// short ones join them: each track joins the nearest cluster if its distance is below
// samePersonDistance, otherwise it founds its own.
AnalysisPipeline::Clustering AnalysisPipeline::clusterTracks(const std::vector<TrackStats>& tracks,
                                                             int expectedSamples) const {
    if (std::getenv("VANTREL_DEBUG_PRINTS"))
        std::cerr << printStatistics(tracks) << std::flush;

    std::vector<const TrackStats*> sorted;
    for (const TrackStats& t : tracks)
        sorted.push_back(&t);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TrackStats* a, const TrackStats* b) { return a->samples.size() > b->samples.size(); });

    std::vector<Cluster> clusters;
    for (const TrackStats* track : sorted) {
        Cluster* chosen = nullptr;
        double best = std::numeric_limits<double>::infinity();
        for (Cluster& cluster : clusters) {
            const double d = printDistance(cluster.prints, track->prints);
            if (!chosen || d < best) {
                chosen = &cluster;
                best = d;
            }
        }
        // A track without prints is at infinite distance from every cluster, so it always founds a
        // cluster of its own.
        if (chosen && best < samePersonDistance) {
            chosen->tracks.push_back(track);
            // Prints are added while the cluster holds at most printCap, so a cluster ends with at
            // most printCap + 1 prints.
            if (chosen->prints.size() <= printCap && !track->prints.empty())
                chosen->prints.push_back(track->prints.front());
        } else {
            Cluster founded;
            founded.tracks.push_back(track);
            const std::size_t n = std::min(track->prints.size(), newClusterPrints);
            founded.prints.assign(track->prints.begin(), track->prints.begin() + static_cast<long>(n));
            clusters.push_back(std::move(founded));
        }
    }
    // Ids follow this order, so P1 is the person with the most samples.
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const Cluster& a, const Cluster& b) { return a.sampleCount() > b.sampleCount(); });

    Clustering result;
    for (std::size_t n = 0; n < clusters.size(); ++n) {
        const Cluster& cluster = clusters[n];
        Person person;
        person.id = "P" + std::to_string(n + 1);
        // Share of the expected samples: 120 samples of 400 expected give 0.3; the max keeps a
        // zero expectation from dividing by zero.
        person.screenTime = static_cast<double>(cluster.sampleCount()) / std::max(expectedSamples, 1);
        // Every cluster is founded with one track, so front() exists.
        const TrackStats* biggest = cluster.tracks.front();
        for (const TrackStats* t : cluster.tracks)
            if (t->samples.size() > biggest->samples.size())
                biggest = t;
        person.typicalBox = typicalBox(*biggest);

        // Population standard deviation of the mouth openings over all of the person's samples; a
        // person whose mouth barely moves, such as one whose every sample reads 0, is marked
        // static.
        double sum = 0;
        std::size_t count = 0;
        for (const TrackStats* t : cluster.tracks)
            for (const TrackSample& s : t->samples) {
                sum += s.mouth;
                ++count;
            }
        const double mean = count ? sum / static_cast<double>(count) : 0;
        double squares = 0;
        for (const TrackStats* t : cluster.tracks)
            for (const TrackSample& s : t->samples)
                squares += (s.mouth - mean) * (s.mouth - mean);
        const double deviation = count ? std::sqrt(squares / static_cast<double>(count)) : 0;
        person.isStatic = deviation < staticThreshold;

        for (const FeaturePrint& p : cluster.prints)
            person.prints.push_back(FaceAnalyzer::archive(p));
        for (const TrackStats* t : cluster.tracks)
            result.trackPersons[t->id] = person.id;
        result.persons.push_back(std::move(person));
    }
    return result;
}

// The known person whose closest print is nearest wins, accepted only within recognitionFactor ×
// samePersonDistance, a looser bound than clustering uses. A person without prints has infinite
// distance and can't be chosen; an empty list gives nullopt.
std::optional<std::string> AnalysisPipeline::recognisePerson(const FeaturePrint& print,
                                                             const std::vector<KnownPerson>& persons) const {
    const std::string* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& [id, prints] : persons) {
        double d = std::numeric_limits<double>::infinity();
        for (const FeaturePrint& p : prints)
            d = std::min(d, FaceAnalyzer::distance(print, p));
        if (!best || d < bestDistance) {
            best = &id;
            bestDistance = d;
        }
    }
    if (best && bestDistance < recognitionFactor * samePersonDistance)
        return *best;
    return std::nullopt;
}

} // namespace vantrel
