/*
 * Tests LayoutPlanner::cleanedSamples, which rewrites visual samples before layout. It clears cut
 * flags that come in bursts. It gives a face's new track id back to an earlier track that it
 * plausibly continues. It also gives every sample of a track the person label that most of that
 * track's samples carry. The cases pin the time and distance limits of each rule, using samples
 * 0.1 s apart built by the fixtures. Output is read index by index, since cleaning keeps one
 * output sample per input sample.
 */
#include "LayoutFixtures.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::layouttest;

namespace {
std::vector<VisualSample> cleaned(std::vector<VisualSample> samples) {
    return LayoutPlanner{}.cleanedSamples(std::move(samples));
}

// Track 1 seen every 0.1 s from 0 to `until`, centred at (x, 0.4), 0.2 high.
std::vector<VisualSample> trackOneUntil(double until, double x = 0.3, std::optional<std::string> person = {}) {
    // The end is padded by 0.05 so that the sample at exactly `until` is included.
    return samplesEvery(0, until + 0.05, [&](double) { return std::vector<FaceSample>{face(x, 0.4, 0.2, 1, person)}; });
}

std::vector<int> tracksAt(const std::vector<VisualSample>& samples, size_t index) {
    std::vector<int> tracks;
    for (const FaceSample& f : samples[index].faces) tracks.push_back(f.track);
    return tracks;
}
} // namespace

TEST(SampleCleanup, DropsBurstsOfCutFlags) {
    struct Case {
        const char* name;
        std::vector<double> cutTimes;
        std::vector<bool> kept; // per cut, in order
    } cases[] = {
        {"on neighbouring samples", {0.1, 0.15}, {false, false}},
        {"0.2 s apart", {0.1, 0.3}, {true, false}},
        {"0.4 s apart", {0.1, 0.5}, {true, true}},
        {"0.35 s apart", {0.1, 0.45}, {true, true}},
        {"one cut", {0.3}, {true}},
    };
    for (const Case& c : cases) {
        std::vector<VisualSample> samples;
        // There are 13 samples, 0.05 s apart, from 0 to 0.6. A cut time marks whichever sample
        // matches it.
        for (int i = 0; i <= 12; ++i) samples.push_back(sample(ms(i * 0.05)));
        for (double t : c.cutTimes)
            for (auto& s : samples)
                if (std::abs(s.t - t) < 1e-9) s.cut = true;
        const auto out = cleaned(samples);
        std::vector<bool> kept;
        for (size_t i = 0; i < out.size(); ++i)
            if (samples[i].cut) kept.push_back(out[i].cut);
        // Cuts on neighbouring samples both go. A cut 0.2 s after a kept cut goes. Gaps of 0.35 s
        // or more keep both.
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

TEST(SampleCleanup, JoinsAReturningFaceToItsOldTrack) {
    struct Case {
        const char* name;
        std::optional<std::string> oldPerson;
        double returnTime;
        FaceSample returning; // raw track 2
        bool cutOnReturn;
        int expected;
    } cases[] = {
        {"same person after 1.2 s, elsewhere", "P1", 1.7, face(0.8, 0.6, 0.1, 2, "P1"), false, 1},
        {"same person after 1.6 s: forgotten", "P1", 2.1, face(0.3, 0.4, 0.2, 2, "P1"), false, 2},
        {"unlabelled after 0.4 s, 0.2 away", {}, 0.9, face(0.5, 0.4, 0.2, 2), false, 1},
        {"unlabelled after 0.4 s, 0.4 away", {}, 0.9, face(0.7, 0.4, 0.2, 2), false, 2},
        {"unlabelled after 0.6 s, in place", {}, 1.1, face(0.3, 0.4, 0.2, 2), false, 2},
        {"twice the height, in place", {}, 0.6, face(0.3, 0.4, 0.4, 2), false, 2},
        {"other person, 0.2 s, very close", "P1", 0.7, face(0.35, 0.4, 0.2, 2, "P2"), false, 1},
        {"other person, 0.4 s, close", "P1", 0.9, face(0.35, 0.4, 0.2, 2, "P2"), false, 2},
        {"labelled meets unlabelled, 0.4 s", "P1", 0.9, face(0.5, 0.4, 0.2, 2), false, 1},
        {"right after a real cut", "P1", 0.6, face(0.3, 0.4, 0.2, 2, "P1"), true, 2},
    };
    for (const Case& c : cases) {
        // Track 1 is last seen at 0.5, so each case's gap is its return time minus 0.5.
        std::vector<VisualSample> samples = trackOneUntil(0.5, 0.3, c.oldPerson);
        samples.push_back(sample(c.returnTime, {c.returning}, c.cutOnReturn));
        const auto out = cleaned(samples);
        // A matching person label bridges a gap of 1.2 s but not 1.6 s, even at another place and
        // size. Unlabelled faces join after 0.4 s only when 0.2 away, not 0.4. Other labels join
        // only when very close after 0.2 s. A real cut on the returning sample blocks the join.
        EXPECT_EQ(out.back().faces[0].track, c.expected) << c.name;
    }
}

TEST(SampleCleanup, ABurstOfCutsDoesNotBreakTracks) {
    std::vector<VisualSample> samples = trackOneUntil(0.4);
    // Cuts on both samples, 0.1 s apart, form a burst. They are cleared, so track 2, 0.02 away
    // after 0.1 s, joins track 1.
    samples.push_back(sample(0.5, {face(0.32, 0.4, 0.2, 2)}, true));
    samples.push_back(sample(0.6, {face(0.32, 0.4, 0.2, 2)}, true));
    const auto out = cleaned(samples);
    EXPECT_EQ(tracksAt(out, out.size() - 1), std::vector<int>{1});
    EXPECT_FALSE(out[out.size() - 2].cut);
    EXPECT_FALSE(out.back().cut);
}

TEST(SampleCleanup, NewFacesCompeteForARememberedTrack) {
    // The closer new face wins; the other keeps its own id.
    std::vector<VisualSample> samples = trackOneUntil(0.5);
    // Track 3 is 0.05 from track 1's last box and track 2 is 0.1 away, so track 3 is renamed 1 and
    // track 2 keeps its id.
    samples.push_back(sample(0.7, {face(0.4, 0.4, 0.2, 2), face(0.35, 0.4, 0.2, 3)}));
    EXPECT_EQ(tracksAt(cleaned(samples), samples.size() - 1), (std::vector<int>{2, 1}));

    // A track visible again under its own id cannot be taken.
    samples = trackOneUntil(0.5);
    // Track 1 seen again under its own id blocks any join, so the nearby track 2 stays 2.
    samples.push_back(sample(0.7, {face(0.3, 0.4, 0.2, 1), face(0.35, 0.4, 0.2, 2)}));
    EXPECT_EQ(tracksAt(cleaned(samples), samples.size() - 1), (std::vector<int>{1, 2}));
}

TEST(SampleCleanup, EveryTrackGetsItsMajorityPerson) {
    std::vector<VisualSample> samples;
    const char* labels[] = {"P2", "P1", "P2", "P1", "P2", "P1"};
    // Track 1 alternates P2 and P1, three votes each. Track 5 gets P3 once and P4 twice below. The
    // extra unlabelled sample at 0.6 must still receive the winner.
    for (int i = 0; i < 6; ++i) samples.push_back(sample(ms(i * 0.1), {face(0.3, 0.4, 0.2, 1, labels[i]), face(0.7, 0.4, 0.2, 5)}));
    samples.push_back(sample(0.6, {face(0.3, 0.4, 0.2, 1), face(0.7, 0.4, 0.2, 5)}));
    samples[2].faces[1].person = "P3";
    samples[3].faces[1].person = "P4";
    samples[4].faces[1].person = "P4";
    for (const VisualSample& s : cleaned(samples)) {
        EXPECT_EQ(s.faces[0].person, "P1") << s.t; // 3 to 3: the smaller id
        EXPECT_EQ(s.faces[1].person, "P4") << s.t;
    }

    // Votes follow the joined track; a track never labelled has no person.
    samples = trackOneUntil(0.5, 0.3, "P7");
    // Track 2, 0.2 away after 0.4 s, joins track 1 and inherits P7. Track 3, never labelled, keeps
    // no person.
    samples.push_back(sample(0.9, {face(0.5, 0.4, 0.2, 2), face(0.9, 0.4, 0.2, 3)}));
    const auto out = cleaned(samples);
    EXPECT_EQ(out.back().faces[0].track, 1);
    EXPECT_EQ(out.back().faces[0].person, "P7");
    EXPECT_EQ(out.back().faces[1].person, std::nullopt);
}
