/*
 * Tests AnalysisPipeline's speaker mapping on made-up data: a timeline where speaker A talks
 * during the first second of every two and B during the second, and face tracks whose mouth moves
 * or holds still according to a time predicate. mouthMotion turns a track's mouth values into a
 * local deviation series, and correlation compares two series. mapSpeakers pools the tracks of
 * each person and picks the speaker whose talking follows that person's mouth. It falls back to
 * pairing a lone leftover person with a lone leftover speaker. Results are read from
 * personToSpeaker and mappingConfidence.
 */
#include "Analysis/AnalysisPipeline.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;
using Pipeline = AnalysisPipeline;

namespace {

// Speaker A talks during the first half of every 2 s, B during the second.
Pipeline::SpeakerTimeline alternating(std::vector<std::string> speakers = {"A", "B"}) {
    // The lambda ignores the list and labels every time A or B, so a list of only "A", or of three
    // names, still sees B talking half the time.
    return {std::move(speakers), [](double t) -> std::optional<std::string> {
                return std::fmod(t, 2.0) < 1.0 ? "A" : "B";
            }};
}

// A track sampled every 0.1 s whose mouth moves while `moves(t)` holds.
Pipeline::TrackStats trackMoving(int id, int samples, const std::function<bool(double)>& moves, double start = 0) {
    Pipeline::TrackStats t;
    t.id = id;
    for (int i = 0; i < samples; ++i) {
        const double time = start + i * 0.1;
        // A moving mouth switches between 0.0 and 0.4 from one sample to the next, so its
        // five-sample deviation stays high. A still mouth holds 0.05, so its deviation is 0 and it
        // follows no speaker.
        t.samples.push_back({time, {}, moves(time) ? (i % 2 ? 0.4 : 0.0) : 0.05});
    }
    return t;
}

// The person has no typical box and no prints and is not static, so only the id and the screen
// time differ from test to test.
Person person(const std::string& id, double screenTime) {
    return Person{id, screenTime, {}, {}, false};
}

// talksA and talksB split time the same way alternating does, so a track built with one of them
// moves exactly while that speaker talks.
bool talksA(double t) { return std::fmod(t, 2.0) < 1.0; }
bool talksB(double t) { return !talksA(t); }

} // namespace

TEST(SpeakerMapping, MouthMotionIsTheDeviationOverFiveSamples) {
    std::vector<Pipeline::TrackSample> samples;
    for (double m : {0.0, 0.0, 0.6, 0.0, 0.0, 0.0})
        samples.push_back({samples.size() * 0.5, {}, m});
    // Samples are 0.5 s apart and the window is cut short at both ends: motion[0] sees indices 0
    // to 2, motion[2] sees 0 to 4 and motion[5] sees 3 to 5. The deviation divides by the count:
    // for motion[2], four deviations of -.12 and one of .48 give (4 × .0144 + .2304) / 5 = .0576.
    const auto motion = Pipeline::mouthMotion(samples);
    ASSERT_EQ(motion.size(), 6u);
    EXPECT_EQ(motion[3].first, 1.5);
    EXPECT_NEAR(motion[0].second, std::sqrt(0.08), 1e-12);   // {0, 0, .6}: mean .2
    EXPECT_NEAR(motion[2].second, std::sqrt(0.0576), 1e-12); // five values: mean .12
    EXPECT_EQ(motion[5].second, 0);                          // {0, 0, 0}
}

TEST(SpeakerMapping, Correlation) {
    EXPECT_NEAR(Pipeline::correlation({1, 2, 3, 4}, {2, 4, 6, 8}), 1, 1e-12);
    // The means are 2.5 and 0, the covariance sum is -3 and the squared sums are 5 and 2, so r =
    // -3 / √10.
    EXPECT_NEAR(Pipeline::correlation({1, 2, 3, 4}, {1, 0, 0, -1}), -0.9486832980505138, 1e-12);
    EXPECT_EQ(Pipeline::correlation({1, 1, 1, 1}, {0, 1, 0, 1}), 0);
    // Two pairs give 0, not -1, so too few pairs give no correlation.
    EXPECT_EQ(Pipeline::correlation({1, 2}, {2, 1}), 0);
}

TEST(SpeakerMapping, PersonsFollowTheSpeakerTheirMouthFollows) {
    // Tracks 0 and 2 move while A talks and track 1 while B talks. P3's screen time of 0.05 is
    // below what the fallback cases accept, yet correlation still maps P3.
    const auto tracks = std::vector{trackMoving(0, 40, talksA), trackMoving(1, 40, talksB), trackMoving(2, 40, talksA)};
    const auto result = Pipeline::mapSpeakers(alternating(), tracks, {{0, "P1"}, {1, "P2"}, {2, "P3"}},
                                              {person("P1", 0.5), person("P2", 0.5), person("P3", 0.05)});
    EXPECT_EQ(result.personToSpeaker, (std::map<std::string, std::string>{{"P1", "A"}, {"P2", "B"}, {"P3", "A"}}));
    for (const auto& [id, confidence] : result.mappingConfidence)
        EXPECT_EQ(confidence, 1.0) << id; // clear correlation × 2.5, capped at 1
}

TEST(SpeakerMapping, TracksOfOnePersonArePooledAndPersonsOutsideTheListAreIgnored) {
    // Two tracks of 10 samples each (one while A talks, one while B talks): too
    // short alone, 20 pairs together.
    const auto tracks =
        std::vector{trackMoving(0, 10, talksA), trackMoving(1, 10, talksA, 1.0), trackMoving(2, 40, talksB)};
    // Track 1 starts at 1.0 and uses talksA, so its mouth stays still through B's second. Pooled
    // with track 0, P1 moves only while A talks. P9 has a track but is not in the persons list, so
    // it gets no entry.
    const auto result = Pipeline::mapSpeakers(alternating(), tracks, {{0, "P1"}, {1, "P1"}, {2, "P9"}},
                                              {person("P1", 0.05)});
    EXPECT_EQ(result.personToSpeaker, (std::map<std::string, std::string>{{"P1", "A"}}));
}

TEST(SpeakerMapping, NoMarginNoMapping) {
    // The mouth moves throughout: equal evidence for both speakers.
    const auto tracks = std::vector{trackMoving(0, 40, [](double) { return true; })};
    // A mouth that moves all the time says nothing about who talks, so P1 gets neither a speaker
    // nor a confidence.
    const auto result = Pipeline::mapSpeakers(alternating(), tracks, {{0, "P1"}}, {person("P1", 0.05)});
    EXPECT_TRUE(result.personToSpeaker.empty());
    EXPECT_TRUE(result.mappingConfidence.empty());
}

TEST(SpeakerMapping, OneSpeakerCountsTheRunnerUpAsZero) {
    const auto tracks = std::vector{trackMoving(0, 40, talksA)};
    // The timeline still labels half of the time B, which is not in the list. With only one
    // speaker the runner-up scores 0, so A wins on its own score.
    const auto result = Pipeline::mapSpeakers(alternating({"A"}), tracks, {{0, "P1"}}, {person("P1", 0.05)});
    EXPECT_EQ(result.personToSpeaker.at("P1"), "A");
}

TEST(SpeakerMapping, FallbackMapsOnlyASingleLeftoverPair) {
    const auto mapped = trackMoving(0, 40, talksA);
    const auto still = trackMoving(1, 40, [](double) { return false; }); // motion constant: score 0
    const auto shortTrack = trackMoving(2, 14, talksB);                 // 14 pairs: correlation skipped

    struct Case {
        const char* name;
        std::vector<Pipeline::TrackStats> tracks;
        std::map<int, std::string> trackPersons;
        std::vector<Person> persons;
        std::vector<std::string> speakers;
        std::map<std::string, std::string> expected;
    };
    // The fallback gives P2 the last speaker only when P1 has taken A, exactly one person and one
    // speaker are left, and the leftover person's screen time is 0.1 or more (0.09 is refused).
    // Two leftover persons, several leftover speakers or no speakers at all give no guess.
    const Case cases[] = {
        {"one person left for one speaker", {mapped, still}, {{0, "P1"}, {1, "P2"}},
         {person("P1", 0.5), person("P2", 0.1)}, {"A", "B"}, {{"P1", "A"}, {"P2", "B"}}},
        {"14 pairs reach only the fallback", {mapped, shortTrack}, {{0, "P1"}, {2, "P2"}},
         {person("P1", 0.5), person("P2", 0.3)}, {"A", "B"}, {{"P1", "A"}, {"P2", "B"}}},
        {"rarely seen persons are not guessed", {mapped, still}, {{0, "P1"}, {1, "P2"}},
         {person("P1", 0.5), person("P2", 0.09)}, {"A", "B"}, {{"P1", "A"}}},
        {"two persons left", {mapped, still, still}, {{0, "P1"}, {1, "P2"}},
         {person("P1", 0.5), person("P2", 0.3), person("P3", 0.3)}, {"A", "B"}, {{"P1", "A"}}},
        {"two speakers left", {still}, {{1, "P2"}}, {person("P2", 0.3)}, {"A", "B", "C"}, {}},
        {"no speakers", {mapped}, {{0, "P1"}}, {person("P1", 0.5)}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Pipeline::mapSpeakers(alternating(c.speakers), c.tracks, c.trackPersons, c.persons);
        EXPECT_EQ(result.personToSpeaker, c.expected);
        if (c.expected.count("P2")) {
            // A fallback pairing has confidence 0.2, below the 1.0 of a clear correlation.
            EXPECT_EQ(result.mappingConfidence.at("P2"), 0.2);
        }
        // Every mapped person has a confidence, and no unmapped person has one.
        EXPECT_EQ(result.mappingConfidence.size(), result.personToSpeaker.size());
    }
}

TEST(SpeakerMapping, UnlabelledWordsCountAsNobodySpeaking) {
    // A timeline that labels no time gives no speaker any talking for a mouth to follow, so P1
    // stays unmapped.
    const Pipeline::SpeakerTimeline silent{{"A", "B"}, [](double) { return std::optional<std::string>(); }};
    const auto result =
        Pipeline::mapSpeakers(silent, {trackMoving(0, 40, talksA)}, {{0, "P1"}}, {person("P1", 0.05)});
    EXPECT_TRUE(result.personToSpeaker.empty());
}
