/*
 * Tests VisualAnalysis, which records the analysed time spans, the face samples at each time,
 * content maps for spans, and the links between persons and speakers. merge replaces what one span
 * held with fresh samples and an optional content map, and keeps the analysed spans sorted and
 * joined. covers, contentMapAt and samplesIn read the data back with small time tolerances.
 * PackedSamples holds samples during a span pass and gives them back unchanged. VantrelJSON writes
 * and reads the analysis file, and its sample-by-sample encode must give the same text as dumping
 * the whole JSON tree.
 */
#include "Analysis/PackedSamples.h"
#include "Analysis/VisualAnalysis.h"
#include "Model/DocumentError.h"
#include "Model/VantrelJSON.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

VisualSample sampleAt(double t) {
    return VisualSample{t, {}, false, false};
}

std::vector<double> times(const std::vector<VisualSample>& samples) {
    std::vector<double> result;
    for (const auto& s : samples)
        result.push_back(s.t);
    return result;
}

// A map over [start, end) with every cell set to fill; the tests tell maps apart by cells[0].
ContentMap mapOf(double start, double end, std::uint8_t fill = 0) {
    return ContentMap{TimeSpan{start, end}, std::vector<std::uint8_t>(ContentMap::cellCount, fill)};
}

} // namespace

TEST(VisualAnalysis, CoversWithSlackButNeverJoinsSpans) {
    struct Case {
        std::vector<TimeSpan> analysed;
        TimeSpan asked;
        bool covered;
    };
    // A span covers a request when it misses by about 0.05 s or less at either end: 5.04 and 19.96
    // pass, 5.06 and 19.94 fail. The touching spans {0,10} and {10,20} do not cover {5,15},
    // because one span must hold all of it.
    const Case cases[] = {
        {{{5.04, 20.04}}, {5, 20}, true},
        {{{5.06, 30}}, {5, 20}, false},
        {{{0, 19.96}}, {5, 20}, true},
        {{{0, 19.94}}, {5, 20}, false},
        {{{0, 10}, {10, 20}}, {5, 15}, false},
        {{}, {5, 15}, false},
    };
    for (const Case& c : cases) {
        VisualAnalysis a;
        a.analysed = c.analysed;
        EXPECT_EQ(a.covers(c.asked), c.covered) << c.asked.start << "–" << c.asked.end;
    }
}

TEST(VisualAnalysis, MergeReplacesSamplesInsideTheHalfOpenSpan) {
    VisualAnalysis a;
    for (double t : {9.9, 10.0, 15.0, 20.0, 20.1})
        a.samples.push_back(sampleAt(t));
    VisualSample fresh = sampleAt(12);
    fresh.cut = true;
    // The span [10, 20) is half-open, so 10.0 and 15.0 are dropped and 20.0 stays. The fresh
    // samples arrive out of order (19.5, then 12) and are placed by time.
    a.merge({10, 20}, {sampleAt(19.5), fresh}, std::nullopt);
    EXPECT_EQ(times(a.samples), (std::vector<double>{9.9, 12, 19.5, 20.0, 20.1}));
    EXPECT_TRUE(a.samples[1].cut);
    EXPECT_EQ(a.analysed, (std::vector<TimeSpan>{{10, 20}}));
}

TEST(VisualAnalysis, MergeKeepsOlderSamplesFirstAtEqualTimes) {
    VisualAnalysis a;
    VisualSample old = sampleAt(30);
    old.cut = true;
    a.samples = {old};
    // The fresh sample at 30 lies outside the merged span but is still added, after the older
    // sample at the same time.
    a.merge({0, 10}, {sampleAt(30)}, std::nullopt);
    ASSERT_EQ(a.samples.size(), 2u);
    EXPECT_TRUE(a.samples[0].cut);
    EXPECT_FALSE(a.samples[1].cut);
}

TEST(VisualAnalysis, MergeJoinsAnalysedSpansUpToAFifthOfASecondApart) {
    struct Case {
        std::vector<TimeSpan> merges;
        std::vector<TimeSpan> analysed;
    };
    // Spans join when the gap between them is within 0.2 s: 10 to 10.15 joins, 10 to 10.3 does
    // not. A span inside another is absorbed. Spans merged out of order end up sorted, and gaps of
    // 0.1 s join {0,5}, {5.1,19.9} and {20,30} into {0,30}.
    const Case cases[] = {
        {{{0, 10}, {10.15, 15}}, {{0, 15}}},
        {{{0, 10}, {10.3, 15}}, {{0, 10}, {10.3, 15}}},
        {{{0, 10}, {5, 8}}, {{0, 10}}},
        {{{20, 30}, {0, 5}, {5.1, 19.9}}, {{0, 30}}},
    };
    for (const Case& c : cases) {
        VisualAnalysis a;
        for (const TimeSpan& s : c.merges)
            a.merge(s, {}, std::nullopt);
        EXPECT_EQ(a.analysed, c.analysed);
    }
}

TEST(VisualAnalysis, MergeDropsOnlyContentMapsInsideItsSpan) {
    VisualAnalysis a;
    a.contentMaps = {mapOf(5, 25), mapOf(25, 40), mapOf(0, 30)};
    // {5,25} and {0,30} lie inside [0,30] and are dropped. {25,40} reaches past 30 and stays, and
    // the new map is placed after it.
    a.merge({0, 30}, {}, mapOf(0, 30, 7));
    ASSERT_EQ(a.contentMaps.size(), 2u);
    EXPECT_EQ(a.contentMaps[0].span, (TimeSpan{25, 40}));
    EXPECT_EQ(a.contentMaps[1].cells[0], 7);

    // A merge with no map drops nothing outside its span, and {25,40} does not lie inside [40,50].
    a.merge({40, 50}, {}, std::nullopt);
    EXPECT_EQ(a.contentMaps.size(), 2u);
}

TEST(VisualAnalysis, ContentMapAtPrefersTheLatestHolderThenTheNearestStart) {
    VisualAnalysis a;
    EXPECT_EQ(a.contentMapAt(5), nullptr);
    a.contentMaps = {mapOf(0, 10, 1), mapOf(4, 6, 2)};
    // When several maps hold the time, the one later in the list wins.
    EXPECT_EQ(a.contentMapAt(5)->cells[0], 2);
    EXPECT_EQ(a.contentMapAt(10)->cells[0], 2); // ends are not held; 4 is nearer than 0
    a.contentMaps = {mapOf(0, 10, 1), mapOf(40, 45, 2)};
    // No map holds 50. The start at 40 is 10 s away and the start at 0 is 50 s away, so the nearer
    // one wins.
    EXPECT_EQ(a.contentMapAt(50)->cells[0], 2);
    // When two starts are equally far away, the tie goes to the map earlier in the list.
    a.contentMaps = {mapOf(20, 25, 1), mapOf(30, 35, 2)};
    EXPECT_EQ(a.contentMapAt(25)->cells[0], 1); // starts 5 s away on either side
}

TEST(VisualAnalysis, LookUps) {
    VisualAnalysis a;
    a.persons = {Person{"P1", 0.5, {}, {}, false}, Person{"P2", 0.2, {}, {}, false}, Person{"P3", 0.1, {}, {}, true}};
    a.personToSpeaker = {{"P1", "S2"}, {"P3", "S2"}, {"P2", "S1"}};
    EXPECT_EQ(a.person(std::nullopt), nullptr);
    EXPECT_EQ(a.person("P9"), nullptr);
    EXPECT_EQ(a.person("P2")->screenTime, 0.2);
    EXPECT_EQ(a.speakerOfPerson(std::nullopt), std::nullopt);
    EXPECT_EQ(a.speakerOfPerson("P1"), "S2");
    // Every person mapped to S2 is listed, and an unknown speaker gives an empty list.
    EXPECT_EQ(a.personsOfSpeaker("S2"), (std::vector<std::string>{"P1", "P3"}));
    EXPECT_TRUE(a.personsOfSpeaker("S7").empty());

    for (double t : {9.9998, 9.99995, 15.0, 20.00005, 20.0002})
        a.samples.push_back(sampleAt(t));
    // Unlike merge's half-open span, samplesIn keeps both ends, with a tolerance between 0.00005
    // and 0.0002 s: 9.99995 and 20.00005 are in, while 9.9998 and 20.0002 are out.
    EXPECT_EQ(times(a.samplesIn({10, 20})), (std::vector<double>{9.99995, 15.0, 20.00005}));
}

// The span pass holds its samples packed until it ends: what comes out must
// be what went in, sample by sample and face by face.
TEST(PackedSamples, GiveBackEverySampleAsAdded) {
    // The faces differ in box, mouth, track and person, and a track of -1 and a missing person
    // must both come back as given.
    const FaceSample left{{0.1, 0.2, 0.3, 0.4}, 0.25, 3, std::nullopt};
    const FaceSample named{{0.5, 0.125, 0.2, 0.3}, 0, 7, "P2"};
    const FaceSample untracked{{0.7, 0.6, 0.05, 0.1}, 0.5, -1, std::nullopt};
    // The last time, 1e6 + 0.001, must keep its full precision to compare equal after packing.
    const std::vector<VisualSample> samples{
        {0.1, {}, false, false},
        {0.2, {left}, true, false},
        {0.3, {left, named, untracked}, false, true},
        {0.4, {}, true, true},
        {0.5, {named}, false, false},
        {1e6 + 0.001, {untracked, left}, false, false},
    };
    PackedSamples packed;
    for (const VisualSample& s : samples)
        packed.add(s);
    EXPECT_EQ(packed.size(), samples.size());
    // take returns the samples in the order they were added and leaves the buffer empty.
    EXPECT_EQ(packed.take(), samples);
    EXPECT_EQ(packed.size(), 0u);

    // Taken once, it starts afresh.
    packed.add(samples[4]);
    packed.add(samples[2]);
    // Order is kept as added, not sorted, so 0.5 comes back before 0.3.
    EXPECT_EQ(packed.take(), (std::vector<VisualSample>{samples[4], samples[2]}));
    EXPECT_TRUE(packed.take().empty());
}

TEST(VisualAnalysisCoding, WritesTheFileFormatAndReadsItBack) {
    VisualAnalysis a;
    a.width = 1920;
    a.height = 1080;
    a.persons = {Person{"P1", 0.75, NormRect{0.1, 0.2, 0.3, 0.4}, {Bytes{1, 2, 3}, Bytes{}}, false}};
    a.personToSpeaker = {{"P1", "S1"}};
    a.mappingConfidence = {{"P1", 0.5}};
    a.analysed = {{0, 10}};
    a.samples = {VisualSample{1.5, {FaceSample{NormRect{0.1, 0.1, 0.2, 0.2}, 0.3, 4, "P1"},
                                    FaceSample{NormRect{0.5, 0.1, 0.2, 0.2}, 0, 5, std::nullopt}},
                              true, false}};
    a.contentMaps = {mapOf(0, 10, 200)};

    const Json json = VantrelJSON::toJson(a);
    // The test never sets the version, yet 3 is written.
    EXPECT_EQ(json["version"], 3);
    EXPECT_EQ(json["person_to_speaker"]["P1"], "S1");
    EXPECT_EQ(json["mapping_confidence"]["P1"], 0.5);
    EXPECT_EQ(json["persons"][0]["screen_time"], 0.75);
    EXPECT_EQ(json["persons"][0]["is_static"], false);
    // Prints are written as base64 strings, so {1, 2, 3} becomes "AQID".
    EXPECT_EQ(json["persons"][0]["prints"][0], "AQID");
    EXPECT_EQ(json["persons"][0]["typical_box"]["w"], 0.3);
    EXPECT_EQ(json["samples"][0]["faces"][0]["person"], "P1");
    // A face with no person leaves the key out rather than writing null.
    EXPECT_FALSE(json["samples"][0]["faces"][1].contains("person"));
    // The cells are written as one string, and only its length is checked here.
    EXPECT_EQ(json["content_maps"][0]["cells"].get<std::string>().size(), 19200u);

    // Decoding the encoded text must give back an equal analysis.
    EXPECT_EQ(VantrelJSON::decode<VisualAnalysis>(VantrelJSON::encode(a)), a);
}

// analysis.json is written sample by sample; its text must be the one tree's,
// byte for byte, and a sample that can't be written must fail as it did.
TEST(VisualAnalysisCoding, WritesSampleBySampleTheTextOfTheWholeTree) {
    VisualAnalysis full;
    full.width = 1280;
    full.height = 720;
    // The second id holds a quote, a newline and a slash, and the numbers 1e-7, 1/3 and 2e21 check
    // that escaping and number formatting match the tree's dump.
    full.persons = {Person{"P1", 0.5, NormRect{0.1, 0.2, 0.3, 0.4}, {Bytes{9, 8}}, true},
                    Person{"P2 \"quoted\"\n/", 0.125, {}, {}, false}};
    full.personToSpeaker = {{"P1", "S1"}, {"P2 \"quoted\"\n/", "S2"}};
    full.mappingConfidence = {{"P1", 0.875}};
    full.analysed = {{0, 10}, {20.5, 30}};
    full.samples = {VisualSample{0, {}, false, false},
                    VisualSample{0.1, {FaceSample{NormRect{0.1, 0.1, 0.2, 0.2}, 0.3, 4, "P1"}}, true, false},
                    VisualSample{1e-7, {FaceSample{NormRect{0.5, 0.1, 0.2, 0.2}, 0, 5, std::nullopt},
                                        FaceSample{NormRect{1.0 / 3, 2e21, 0.2, 0.2}, 0.25, -1, "P2 \"quoted\"\n/"}},
                                 false, true}};
    full.contentMaps = {mapOf(0, 10, 200), mapOf(20.5, 30, 3)};

    VisualAnalysis noSamples = full;
    noSamples.samples.clear();
    VisualAnalysis onlySamples;
    onlySamples.samples = full.samples;
    // Each part may be empty, even in a default analysis, and the text must still match.
    for (const VisualAnalysis& a : {full, noSamples, onlySamples, VisualAnalysis{}})
        EXPECT_EQ(VantrelJSON::encode(a), VantrelJSON::dump(VantrelJSON::toJson(a)));

    VisualAnalysis broken = full;
    // Only one mouth, deep in the samples, is NaN, so the error must name its exact path.
    broken.samples[2].faces[1].mouth = NAN;
    try {
        VantrelJSON::encode(broken);
        ADD_FAILURE() << "a number that is not finite was written";
    } catch (const EncodingError& error) {
        EXPECT_NE(std::string(error.what()).find("$.samples[2].faces[1].mouth"), std::string::npos) << error.what();
    }
}

TEST(VisualAnalysisCoding, OptionalKeysReadAsEmptyAndRequiredOnesFail) {
    // Version 2 is read as it stands. mapping_confidence and content_maps are absent and
    // person_to_speaker is null, and all three read as empty.
    const std::string minimal = R"({"version": 2, "width": 4, "height": 3, "persons": [], "analysed": [],
        "samples": [{"t": 1, "cut": false, "screen": true,
                     "faces": [{"box": {"x": 0, "y": 0, "w": 1, "h": 1}, "mouth": 0, "track": 0, "person": null}]}],
        "person_to_speaker": null})";
    const VisualAnalysis a = VantrelJSON::decode<VisualAnalysis>(minimal);
    EXPECT_EQ(a.version, 2);
    EXPECT_TRUE(a.personToSpeaker.empty());
    EXPECT_TRUE(a.mappingConfidence.empty());
    EXPECT_TRUE(a.contentMaps.empty());
    EXPECT_EQ(a.samples[0].faces[0].person, std::nullopt);

    // Each document lacks or spoils one required part: samples missing, analysed missing, a print
    // that is not base64, and a sample without "screen".
    const std::string broken[] = {
        R"({"version": 3, "width": 4, "height": 3, "persons": [], "analysed": []})",
        R"({"version": 3, "width": 4, "height": 3, "persons": [], "samples": []})",
        R"({"version": 3, "width": 4, "height": 3, "persons": [{"id": "P1", "screen_time": 1, "is_static": false,
            "typical_box": {"x": 0, "y": 0, "w": 1, "h": 1}, "prints": ["not base64!"]}], "analysed": [], "samples": []})",
        R"({"version": 3, "width": 4, "height": 3, "persons": [], "analysed": [], "samples": [{"t": 1, "faces": [], "cut": false}]})",
    };
    for (const std::string& text : broken)
        EXPECT_THROW(VantrelJSON::decode<VisualAnalysis>(text), DocumentError) << text;
}
