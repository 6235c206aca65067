/*
 * Checks AnalysisPipeline's stages on hand-made data. trackFaces links each frame's faces to the
 * previous frame's through a TrackerState the caller keeps between calls. It writes track ids into
 * the samples and returns the ids it newly starts. clusterTracks groups tracks into persons P1,
 * P2, … by print distance against samePersonDistance, and recognisePerson matches a print to known
 * persons. percentile and printStatistics summarise print distances.
 */
#include "Analysis/AnalysisPipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace vantrel;
using Pipeline = AnalysisPipeline;

namespace {

// A sample starting on track -1 with no print, for trackFaces to fill in.
FaceSample face(double x, double y, double w, double h) {
    return FaceSample{NormRect{x, y, w, h}, 0, -1, std::nullopt};
}

std::vector<int> tracksOf(const std::vector<FaceSample>& faces) {
    std::vector<int> ids;
    for (const auto& f : faces)
        ids.push_back(f.track);
    return ids;
}

// A one-number print: distances between such prints are plain differences.
FeaturePrint print1(float v) {
    return FeaturePrint{{v}};
}

// A track of samples numbered i × 0.1, all with the same box, whose mouth value alternates 0 and
// mouthSwing; its print list is taken as given.
Pipeline::TrackStats track(int id, int samples, std::vector<FeaturePrint> prints, double mouthSwing = 0.1,
                           NormRect box = {0.4, 0.3, 0.2, 0.2}) {
    Pipeline::TrackStats t;
    t.id = id;
    for (int i = 0; i < samples; ++i)
        t.samples.push_back({i * 0.1, box, (i % 2) * mouthSwing});
    t.prints = std::move(prints);
    return t;
}

Pipeline pipelineWith(double samePerson) {
    Pipeline p;
    p.samePersonDistance = samePerson;
    return p;
}

} // namespace

TEST(FrameTracker, FirstFrameAndCutsStartNewTracksLargestFirst) {
    Pipeline::TrackerState state;
    std::vector<FaceSample> faces{face(0.1, 0.1, 0.1, 0.1), face(0.5, 0.5, 0.3, 0.3)};
    // The second face, 0.3 wide, is the larger, so it gets track 0 and the first face track 1;
    // both ids are returned as new.
    EXPECT_EQ(Pipeline::trackFaces(faces, false, state), (std::vector<int>{0, 1}));
    EXPECT_EQ(tracksOf(faces), (std::vector<int>{1, 0})); // the larger face is visited first
    EXPECT_EQ(state.nextTrack, 2);

    std::vector<FaceSample> same = faces;
    // The same boxes again continue both tracks, so nothing new is returned.
    EXPECT_TRUE(Pipeline::trackFaces(same, false, state).empty());
    EXPECT_EQ(tracksOf(same), (std::vector<int>{1, 0}));

    std::vector<FaceSample> afterCut = faces;
    // A cut starts fresh tracks 2 and 3 even for unchanged boxes.
    EXPECT_EQ(Pipeline::trackFaces(afterCut, true, state), (std::vector<int>{2, 3}));
}

TEST(FrameTracker, LinkingRules) {
    struct Case {
        const char* name;
        std::vector<FaceSample> previous;
        std::vector<FaceSample> current;
        std::vector<int> tracks; // of `current`, previous faces having tracks 0, 1, …
    };
    // In "shrunk inside" both boxes centre on (0.3, 0.3), so the small box links despite a tiny
    // overlap. In "overlap beats a near match" the 0.3-wide box is larger and so takes track 0,
    // yet the current face takes track 1, the one it overlaps. In "larger face claims first" the
    // second current face, 0.2 wide, takes track 0.
    const Case cases[] = {
        {"overlap keeps the track", {face(0.1, 0.1, 0.2, 0.2)}, {face(0.12, 0.1, 0.2, 0.2)}, {0}},
        // Touching, no overlap; centres 0.11 apart < 0.6 × 0.2: a near match.
        {"near match", {face(0.1, 0.1, 0.2, 0.2)}, {face(0.3, 0.1, 0.02, 0.2)}, {0}},
        {"shrunk inside", {face(0.1, 0.1, 0.4, 0.4)}, {face(0.28, 0.28, 0.04, 0.04)}, {0}},
        {"too far", {face(0.1, 0.1, 0.1, 0.1)}, {face(0.5, 0.5, 0.1, 0.1)}, {1}},
        // The near match (IoU 0.14, centres 0.15 apart) comes first in previous order.
        {"overlap beats a near match", {face(0.22, 0, 0.3, 0.4), face(0.1, 0.1, 0.2, 0.2)},
         {face(0.12, 0.1, 0.2, 0.2)}, {1}},
        {"larger face claims first", {face(0.1, 0.1, 0.2, 0.2)},
         {face(0.12, 0.12, 0.15, 0.15), face(0.1, 0.1, 0.2, 0.2)}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pipeline::TrackerState state;
        std::vector<FaceSample> previous = c.previous;
        Pipeline::trackFaces(previous, false, state);
        std::vector<FaceSample> current = c.current;
        Pipeline::trackFaces(current, false, state);
        EXPECT_EQ(tracksOf(current), c.tracks);
    }
}

TEST(FrameTracker, IouOfExactlyOneFifthIsNotAnOverlap) {
    // The current face overlaps `exact` with IoU 0.125 / 0.625 = 0.2 and is near
    // `near` without overlap. Were 0.2 an overlap, `exact` would win; as it is,
    // both score 0.1 and the first in previous order (`near`, the larger) wins.
    const NormRect near{0.5, 0.55, 0.6, 0.45};
    const NormRect exact{0, 0, 0.5, 0.5};
    const NormRect current{0.25, 0, 1, 0.5};
    ASSERT_EQ(exact.iou(current), 0.2);
    Pipeline::TrackerState state;
    std::vector<FaceSample> first{FaceSample{exact, 0, -1, {}}, FaceSample{near, 0, -1, {}}};
    Pipeline::trackFaces(first, false, state);
    // near, 0.27 in area against 0.25, is the larger and so track 0.
    ASSERT_EQ(tracksOf(first), (std::vector<int>{1, 0}));
    std::vector<FaceSample> second{FaceSample{current, 0, -1, {}}};
    Pipeline::trackFaces(second, false, state);
    EXPECT_EQ(second[0].track, 0);
}

TEST(FrameTracker, AFrameWithoutFacesEndsEveryTrack) {
    Pipeline::TrackerState state;
    std::vector<FaceSample> faces{face(0.1, 0.1, 0.2, 0.2)};
    Pipeline::trackFaces(faces, false, state);
    std::vector<FaceSample> none;
    Pipeline::trackFaces(none, false, state);
    std::vector<FaceSample> back{face(0.1, 0.1, 0.2, 0.2)};
    // After the empty frame the same box starts track 1 instead of resuming track 0.
    EXPECT_EQ(Pipeline::trackFaces(back, false, state), (std::vector<int>{1}));
}

TEST(Clustering, JoinsBelowTheThresholdAndNumbersPersonsByTotalSamples) {
    const Pipeline p = pipelineWith(0.5);
    const std::vector<Pipeline::TrackStats> tracks{
        track(0, 5, {print1(0)}),
        track(1, 9, {print1(2), print1(2.1f)}),
        track(2, 4, {print1(0.25)}),   // joins track 0 (0.25 < 0.5)
        track(3, 3, {print1(0.5)}),    // 0.25 from track 2's print, which joined the cluster
        track(4, 3, {print1(3)}),      // exactly 0.5 from nothing: 1.0 from 2 → new person
    };
    // Screen time is total samples over the 20 passed here, so the first cluster gets 12 / 20.
    const auto result = p.clusterTracks(tracks, 20);
    ASSERT_EQ(result.persons.size(), 3u);
    // Cluster of tracks 0, 2, 3 has 12 samples, track 1 has 9, track 4 has 3.
    EXPECT_EQ(result.persons[0].id, "P1");
    EXPECT_DOUBLE_EQ(result.persons[0].screenTime, 12.0 / 20);
    EXPECT_EQ(result.trackPersons.at(0), "P1");
    EXPECT_EQ(result.trackPersons.at(2), "P1");
    EXPECT_EQ(result.trackPersons.at(3), "P1");
    EXPECT_EQ(result.trackPersons.at(1), "P2");
    EXPECT_EQ(result.trackPersons.at(4), "P3");
    EXPECT_EQ(result.persons[1].prints.size(), 2u); // a new cluster takes two prints
    // Persons keep their prints archived; unarchive gives the second print back unchanged.
    EXPECT_EQ(FaceAnalyzer::unarchive(result.persons[1].prints[1]), print1(2.1f));
}

TEST(Clustering, DistanceExactlyAtTheThresholdFoundsANewPerson) {
    const Pipeline p = pipelineWith(0.5);
    // 0.5 is not below samePersonDistance 0.5, so the two tracks stay apart.
    const auto result = p.clusterTracks({track(0, 5, {print1(0)}), track(1, 4, {print1(0.5)})}, 10);
    EXPECT_EQ(result.persons.size(), 2u);
}

TEST(Clustering, AClusterKeepsAtMostSixPrints) {
    const Pipeline p = pipelineWith(0.5);
    std::vector<Pipeline::TrackStats> tracks{track(0, 20, {print1(0), print1(0.01f)})};
    for (int i = 1; i <= 6; ++i)
        tracks.push_back(track(i, 20 - i, {print1(0.02f * i)}));
    // Every print lies within 0.12 of 0, so all seven tracks form one person. Together they bring
    // eight prints, and the person keeps six.
    const auto result = p.clusterTracks(tracks, 100);
    ASSERT_EQ(result.persons.size(), 1u);
    EXPECT_EQ(result.persons[0].prints.size(), 6u);
    EXPECT_EQ(result.trackPersons.size(), 7u);
}

TEST(Clustering, EqualTotalsKeepFoundingOrderAndTypicalBoxComesFromTheBiggestTrack) {
    const Pipeline p = pipelineWith(0.5);
    // Prints 5 apart make two persons with 4 samples each. With equal totals track 7, given first,
    // founds P1, and its box is the only one it has.
    const auto result = p.clusterTracks(
        {track(7, 4, {print1(5)}, 0.1, {0.1, 0.1, 0.1, 0.1}), track(3, 4, {print1(0)}, 0.1, {0.5, 0.5, 0.2, 0.2})}, 0);
    ASSERT_EQ(result.persons.size(), 2u);
    EXPECT_EQ(result.trackPersons.at(7), "P1");
    EXPECT_EQ(result.persons[0].typicalBox, (NormRect{0.1, 0.1, 0.1, 0.1}));
    EXPECT_DOUBLE_EQ(result.persons[0].screenTime, 4.0); // expected samples 0 counts as 1
}

TEST(Clustering, StaticWhenTheMouthHardlyMoves) {
    const Pipeline p = pipelineWith(0.5);
    struct Case {
        double swing; // mouth alternates 0 and swing: σ = swing / 2 over an even count
        bool isStatic;
    };
    // Over four samples the mouth spread is swing / 2. 0.0159 gives 0.00795 and is static, while
    // 0.016 gives 0.008 and is not.
    for (const Case& c : {Case{0.0, true}, Case{0.0159, true}, Case{0.016, false}, Case{0.1, false}}) {
        const auto result = p.clusterTracks({track(0, 4, {print1(0)}, c.swing)}, 4);
        EXPECT_EQ(result.persons[0].isStatic, c.isStatic) << c.swing;
    }
}

TEST(Recognition, NearestPersonBelowTheRecognitionDistance) {
    const Pipeline p = pipelineWith(0.5); // recognised below 0.55
    const std::vector<Pipeline::KnownPerson> persons{
        {"P1", {print1(0), print1(1)}},
        {"P2", {print1(0.4f)}},
        {"P3", {}},
    };
    // 0.9 is 0.1 from P1's second print and 0.5 from P2. 0.3 is 0.1 from P2 and 0.3 from P1. 1.6
    // is 0.6 from its nearest print, above 0.55.
    EXPECT_EQ(p.recognisePerson(print1(0.9f), persons), "P1");
    EXPECT_EQ(p.recognisePerson(print1(0.3f), persons), "P2");
    EXPECT_EQ(p.recognisePerson(print1(0.2f), persons), "P1"); // tie 0.2 vs 0.2: first person
    EXPECT_EQ(p.recognisePerson(print1(1.6f), persons), std::nullopt);
    EXPECT_EQ(p.recognisePerson(print1(0), {}), std::nullopt);
    EXPECT_EQ(p.recognisePerson(FeaturePrint{}, persons), std::nullopt); // uncomputable: infinitely far
}

TEST(PrintStatistics, PercentilesOfSameSideAndCrossDistances) {
    EXPECT_TRUE(std::isnan(Pipeline::percentile({}, 0.5)));
    // On {1, 2, 3, 4}, 0.5 gives 2, a stored value rather than the 2.5 between, and 1.0 gives the
    // largest.
    EXPECT_EQ(Pipeline::percentile({3, 1, 2, 4}, 0.5), 2);
    EXPECT_EQ(Pipeline::percentile({3, 1, 2, 4}, 1.0), 4);
    // One track has no pair of prints, so every figure is nan.
    EXPECT_EQ(Pipeline::printStatistics({track(0, 3, {print1(0)})}),
              "same side: p10 nan p50 nan p90 nan max nan | cross: min nan p10 nan p50 nan\n");
    const std::string line = Pipeline::printStatistics({track(0, 3, {print1(0)}, 0.1, {0.1, 0.3, 0.2, 0.2}),
                                                        track(1, 3, {print1(0.25)}, 0.1, {0.6, 0.3, 0.2, 0.2})});
    // Boxes at x 0.1 and 0.6 make the single distance 0.25 a cross one, so the same-side figures
    // stay nan. Values are printed with three decimals.
    EXPECT_EQ(line, "same side: p10 nan p50 nan p90 nan max nan | cross: min 0.250 p10 0.250 p50 0.250\n");
}
