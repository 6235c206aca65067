// The passes and `ensure` driven by scripted detector results over a test video.

#include "Analysis/AnalysisPipeline.h"
#include "Model/DocumentError.h"
#include "Model/Transcript.h"
#include "Model/VantrelJSON.h"

#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "Media/VantrelError.h"
#include "ScriptedFaces.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <mutex>

using namespace vantrel;
namespace fs = std::filesystem;

namespace {

bool talksA(double t) { return std::fmod(t, 2.0) < 1.0; }

// Two faces, left and right, for the whole video; the left mouth moves while
// A talks, the right one while B talks. Prints tell left from right.
class ScriptedAnalyzer : public test::ScriptedFaceAnalyzer {
public:
    std::function<void(double)> onFrame;

    std::vector<FaceSample> faces(const AnalysisFrame& frame) const override {
        if (onFrame)
            onFrame(frame.t);
        const int step = static_cast<int>(std::lround(frame.t * 10));
        const double open = step % 2 ? 0.4 : 0.0;
        return {FaceSample{{0.1, 0.2, 0.2, 0.3}, talksA(frame.t) ? open : 0.05, -1, {}},
                FaceSample{{0.6, 0.2, 0.2, 0.3}, talksA(frame.t) ? 0.05 : open, -1, {}}};
    }
    std::vector<FaceSample> facesNear(const AnalysisFrame& frame, const std::vector<NormRect>&) const override {
        return faces(frame);
    }
    std::vector<FaceSample> facesAt(const AnalysisFrame& frame, const std::vector<NormRect>&) const override {
        return faces(frame);
    }
    std::optional<FeaturePrint> print(const NormRect& face, const AnalysisFrame&) const override {
        return FeaturePrint{{face.midX() < 0.5 ? 0.0f : 1.0f}};
    }
    bool makesPrintsLike(const FeaturePrint& print) const override { return print.values.size() == 1; }
    bool looksLikeScreen(const AnalysisFrame&, const std::vector<FaceSample>&) const override { return false; }
};

AnalysisPipeline scriptedPipeline(std::shared_ptr<ScriptedAnalyzer> analyzer = std::make_shared<ScriptedAnalyzer>()) {
    AnalysisPipeline p;
    p.analyzer = std::move(analyzer);
    return p;
}

Transcript alternatingTranscript() {
    Transcript t;
    t.speakers = {{"A", "Ann", 0}, {"B", "Bo", 0}};
    for (int k = 0; k < 12; ++k) {
        const double start = k * 0.25;
        t.words.push_back({"word", start, start + 0.2, talksA(start) ? "A" : "B", {}, {}});
    }
    return t;
}

AnalysisPipeline::SpeakerTimeline timelineOf(const Transcript& transcript) {
    AnalysisPipeline::SpeakerTimeline timeline;
    for (const auto& s : transcript.speakers)
        timeline.speakers.push_back(s.id);
    timeline.speakerAt = [transcript](double t) { return transcript.speaker(t); };
    return timeline;
}

struct Episode {
    test::TemporaryFolder folder;
    Episode(const std::string& file = "tiny.mp4", double duration = 3) {
        fs::copy_file(test::media("tiny.mp4"), folder / "tiny.mp4");
        ProjectInfo info;
        info.id = "TEST";
        info.title = "T";
        info.source.file = file;
        info.source.duration = duration;
        ProjectFolder(folder.path()).save(info);
    }
    fs::path analysisFile() const { return folder / "analysis.json"; }
};

struct Reports {
    std::mutex mutex;
    std::vector<std::pair<double, std::string>> lines;
    AnalysisPipeline::PhaseProgress callback() {
        return [this](double f, const std::string& phase) {
            std::lock_guard lock(mutex);
            lines.emplace_back(f, phase);
        };
    }
};

} // namespace

TEST(PersonsPass, FindsTwoPersonsAndMapsThemToTheirSpeakers) {
    const AnalysisPipeline pipeline = scriptedPipeline();
    std::vector<double> fractions;
    const VisualAnalysis a = pipeline.analyseEpisode(test::media("tiny.mp4"), timelineOf(alternatingTranscript()),
                                                     [&](double f) { fractions.push_back(f); });
    EXPECT_EQ(a.version, 3);
    EXPECT_EQ(a.width, 160);
    EXPECT_EQ(a.height, 90);
    ASSERT_EQ(a.persons.size(), 2u);
    EXPECT_EQ(a.persons[0].id, "P1");
    EXPECT_EQ(a.persons[1].id, "P2");
    // Both faces are in every sample; the last windows are cut short by the end of the video.
    EXPECT_EQ(a.persons[0].screenTime, a.persons[1].screenTime);
    EXPECT_GT(a.persons[0].screenTime, 0.7);
    EXPECT_LT(a.persons[0].screenTime, 1.0);
    const Person* left = a.persons[0].typicalBox.x < 0.5 ? &a.persons[0] : &a.persons[1];
    const Person* right = left == &a.persons[0] ? &a.persons[1] : &a.persons[0];
    EXPECT_EQ(a.speakerOfPerson(left->id), "A");
    EXPECT_EQ(a.speakerOfPerson(right->id), "B");
    EXPECT_EQ(a.mappingConfidence.size(), 2u);
    EXPECT_TRUE(a.analysed.empty());
    EXPECT_TRUE(a.samples.empty());
    EXPECT_EQ(fractions.size(), 8u);
    EXPECT_EQ(fractions.back(), 1.0);

    const VisualAnalysis withoutTranscript =
        pipeline.analyseEpisode(test::media("tiny.mp4"), std::nullopt, {});
    EXPECT_EQ(withoutTranscript.persons.size(), 2u);
    EXPECT_TRUE(withoutTranscript.personToSpeaker.empty());
    EXPECT_TRUE(withoutTranscript.mappingConfidence.empty());
}

TEST(PersonsPass, WindowsSpreadOverTheVideo) {
    struct Case {
        double duration;
        std::size_t count;
        TimeSpan first;
        TimeSpan last;
    };
    const Case cases[] = {
        {30, 8, {1.075, 2.675}, {27.325, 28.925}},
        {10, 8, {0, 1.6}, {8.75, 10}},
        {7200, 160, {21.7, 23.3}, {7176.7, 7178.3}},
    };
    for (const Case& c : cases) {
        const auto windows = AnalysisPipeline::episodeWindows(c.duration);
        ASSERT_EQ(windows.size(), c.count);
        EXPECT_NEAR(windows.front().start, c.first.start, 1e-9);
        EXPECT_NEAR(windows.front().end, c.first.end, 1e-9);
        EXPECT_NEAR(windows.back().start, c.last.start, 1e-9);
        EXPECT_NEAR(windows.back().end, c.last.end, 1e-9);
    }
    EXPECT_ANY_THROW(AnalysisPipeline::episodeWindows(NAN));
    EXPECT_ANY_THROW(AnalysisPipeline::episodeWindows(0));
}

TEST(SpanPassScripted, LabelsTracksWithKnownPersonsOnce) {
    const AnalysisPipeline pipeline = scriptedPipeline();
    const std::vector<Person> persons{
        Person{"P1", 0.5, {}, {FaceAnalyzer::archive(FeaturePrint{{1.0f}}), Bytes{1, 2}}, false},
        Person{"P2", 0.5, {}, {Bytes{9}}, false}, // nothing usable: never recognised
    };
    const auto result = pipeline.analyseSpan(test::media("tiny.mp4"), {0.5, 1.0}, persons, {});
    ASSERT_EQ(result.samples.size(), 5u);
    for (const VisualSample& s : result.samples) {
        ASSERT_EQ(s.faces.size(), 2u);
        EXPECT_EQ(s.faces[0].person, std::nullopt); // left print 0 is 1.0 from P1
        EXPECT_EQ(s.faces[1].person, "P1");
        EXPECT_EQ(s.faces[0].track, 0); // equal areas are tracked in their given order
        EXPECT_EQ(s.faces[1].track, 1);
        EXPECT_FALSE(s.cut);
    }
    EXPECT_NEAR(result.samples[0].t, 0.5, 0.001);
    EXPECT_EQ(result.content.span, (TimeSpan{0.5, 1.0}));
}

TEST(Ensure, MakesTheDocumentThenMergesSpansAndSkipsCoveredOnes) {
    Episode episode;
    test::writeFile(episode.folder / "transcript.json", VantrelJSON::encode(alternatingTranscript()));
    const AnalysisPipeline pipeline = scriptedPipeline();

    Reports first;
    const VisualAnalysis made = pipeline.ensure(episode.folder.path(), {1, 2}, first.callback());
    ASSERT_TRUE(fs::exists(episode.analysisFile()));
    EXPECT_EQ(made, VantrelJSON::read<VisualAnalysis>(episode.analysisFile()));
    EXPECT_EQ(made.analysed, (std::vector<TimeSpan>{{0.5, 2.5}}));
    EXPECT_EQ(made.samples.size(), 20u);
    EXPECT_EQ(made.contentMaps.size(), 1u);
    EXPECT_EQ(made.personToSpeaker.size(), 2u);
    ASSERT_FALSE(first.lines.empty());
    EXPECT_EQ(first.lines.front().second, "Finding who is on camera");
    EXPECT_EQ(first.lines.back(), (std::pair<double, std::string>{1.0, "Analysed"}));
    bool tracking = false;
    for (const auto& [f, phase] : first.lines) {
        if (phase == "Finding who is on camera") {
            EXPECT_LE(f, 0.5);
        }
        if (phase == "Tracking faces") {
            tracking = true;
            EXPECT_GE(f, 0.5);
        }
    }
    EXPECT_TRUE(tracking);

    // Covered: nothing is sampled or written.
    const auto before = fs::last_write_time(episode.analysisFile());
    const std::string bytes = test::readFile(episode.analysisFile());
    Reports second;
    EXPECT_EQ(pipeline.ensure(episode.folder.path(), {0.54, 2.46}, second.callback()), made);
    EXPECT_EQ(second.lines, (std::vector<std::pair<double, std::string>>{{1.0, "Analysed"}}));
    EXPECT_EQ(fs::last_write_time(episode.analysisFile()), before);
    EXPECT_EQ(test::readFile(episode.analysisFile()), bytes);

    // Partly covered: the whole padded span again, clamped to the source.
    Reports third;
    const VisualAnalysis grown = pipeline.ensure(episode.folder.path(), {0, 2.8}, third.callback());
    EXPECT_EQ(grown.analysed, (std::vector<TimeSpan>{{0, 3}}));
    EXPECT_EQ(grown.persons, made.persons);
    EXPECT_NEAR(grown.samples.front().t, 0, 0.001);
    EXPECT_EQ(third.lines.front().second, "Tracking faces");
}

TEST(Ensure, ReplacesDocumentsOfAnotherVersionOrThatDoNotDecode) {
    // Persons whose prints were made another way could never be recognised again.
    VisualAnalysis otherPrints;
    otherPrints.persons = {Person{"P1", 0.9, {0.6, 0.2, 0.2, 0.3}, {FaceAnalyzer::archive(FeaturePrint{{1, 2, 3}})}, false}};
    otherPrints.merge({0, 3}, {VisualSample{1.5, {}, false, false}}, std::nullopt);
    for (const std::string& stored : {std::string(R"({"version": 2, "width": 1, "height": 1, "persons": [],
                                                       "analysed": [{"start": 0, "end": 3}], "samples": []})"),
                                      std::string("{not json"), VantrelJSON::encode(otherPrints)}) {
        Episode episode;
        test::writeFile(episode.analysisFile(), stored);
        const VisualAnalysis a = scriptedPipeline().ensure(episode.folder.path(), {1, 1.2}, {});
        EXPECT_EQ(a.version, 3);
        EXPECT_EQ(a.persons.size(), 2u);
        EXPECT_EQ(VantrelJSON::read<VisualAnalysis>(episode.analysisFile()), a);
    }
}

// Over the whole source both passes come from one reading: every frame is
// looked at once, and the document is what the two passes give one after the other.
TEST(Ensure, AnalysesTheWholeSourceInOneReading) {
    Episode episode;
    test::writeFile(episode.folder / "transcript.json", VantrelJSON::encode(alternatingTranscript()));
    auto analyzer = std::make_shared<ScriptedAnalyzer>();
    std::mutex mutex;
    std::map<long, int> looks; // by frame time in milliseconds
    analyzer->onFrame = [&](double t) {
        std::lock_guard lock(mutex);
        ++looks[std::lround(t * 1000)];
    };
    Reports reports;
    const VisualAnalysis whole = scriptedPipeline(analyzer).ensure(episode.folder.path(), {0.2, 2.9}, reports.callback());
    EXPECT_EQ(looks.size(), 30u);
    for (const auto& [t, count] : looks)
        EXPECT_EQ(count, 1) << t;

    const AnalysisPipeline pipeline = scriptedPipeline();
    VisualAnalysis expected = pipeline.analyseEpisode(test::media("tiny.mp4"), timelineOf(alternatingTranscript()), {});
    const auto span = pipeline.analyseSpan(test::media("tiny.mp4"), {0, 3}, expected.persons, {});
    expected.merge({0, 3}, span.samples, span.content);
    EXPECT_EQ(whole.persons, expected.persons);
    EXPECT_EQ(whole.personToSpeaker, expected.personToSpeaker);
    ASSERT_EQ(whole.mappingConfidence.size(), expected.mappingConfidence.size());
    for (const auto& [person, confidence] : expected.mappingConfidence)
        EXPECT_NEAR(whole.mappingConfidence.at(person), confidence, 1e-9) << person;
    EXPECT_EQ(whole.analysed, expected.analysed);
    EXPECT_EQ(whole.samples, expected.samples);
    EXPECT_EQ(whole.contentMaps, expected.contentMaps);
    EXPECT_EQ(VantrelJSON::read<VisualAnalysis>(episode.analysisFile()), whole);

    ASSERT_FALSE(reports.lines.empty());
    EXPECT_EQ(reports.lines.front().second, "Finding who is on camera");
    EXPECT_EQ(reports.lines.back(), (std::pair<double, std::string>{1.0, "Analysed"}));
    for (std::size_t i = 1; i < reports.lines.size(); ++i)
        EXPECT_GE(reports.lines[i].first, reports.lines[i - 1].first) << i;

    // A span that leaves out a window of the persons pass can't be read this way.
    EXPECT_TRUE(AnalysisPipeline::holdsEveryWindow({0, 3}, 3));
    EXPECT_FALSE(AnalysisPipeline::holdsEveryWindow({0.1, 3}, 3));
    EXPECT_FALSE(AnalysisPipeline::holdsEveryWindow({0, 2.9}, 3));
    EXPECT_THROW(pipeline.analyseWhole(test::media("tiny.mp4"), {0.5, 3}, std::nullopt, {}), std::invalid_argument);
}

namespace {

// Counts the prints made without the frame's colour copy.
class ColourCountingAnalyzer : public ScriptedAnalyzer {
public:
    mutable std::atomic<int> prints = 0;
    mutable std::atomic<int> withoutColour = 0;

    std::optional<FeaturePrint> print(const NormRect& face, const AnalysisFrame& frame) const override {
        ++prints;
        withoutColour += colourOf(frame).empty() ? 1 : 0;
        return ScriptedAnalyzer::print(face, frame);
    }
};

} // namespace

// Every track's first print, in either pass, is made from the colour copy,
// also where a persons window starts amid the samples of the one reading.
TEST(SpanPassScripted, PrintsEveryTrackFromItsColourCopy) {
    const auto analyzer = std::make_shared<ColourCountingAnalyzer>();
    const AnalysisPipeline pipeline = scriptedPipeline(analyzer);
    const auto whole = pipeline.analyseWhole(test::media("tiny.mp4"), {0, 3}, std::nullopt, {});
    ASSERT_EQ(whole.episode.persons.size(), 2u);
    const int wholePrints = analyzer->prints;
    // The span's two tracks and two in each of the eight windows.
    EXPECT_EQ(wholePrints, 2 + 8 * 2);
    pipeline.analyseSpan(test::media("tiny.mp4"), {0.35, 2.75}, whole.episode.persons, {});
    EXPECT_EQ(analyzer->prints, wholePrints + 2);
    EXPECT_EQ(analyzer->withoutColour, 0);
}

// Whether the persons come from their own pass or from the one reading of the
// whole source, persons another run wrote meanwhile stand and name our faces.
TEST(Ensure, KeepsPersonsAnotherRunWroteWhileItsOwnPassRan) {
    const struct {
        TimeSpan span;
        std::vector<TimeSpan> analysed;
        double lastSample;
    } cases[] = {{{0.5, 1}, {{0, 1.5}, {2, 3}}, 2.5}, {{0, 3}, {{0, 3}}, 2.9}};
    for (const auto& c : cases) {
        Episode episode;
        VisualAnalysis theirs;
        theirs.width = 160;
        theirs.height = 90;
        theirs.persons = {Person{"P1", 0.9, {0.6, 0.2, 0.2, 0.3}, {FaceAnalyzer::archive(FeaturePrint{{1.0f}})}, false}};
        theirs.merge({2, 3}, {VisualSample{2.5, {}, false, false}}, std::nullopt);

        auto analyzer = std::make_shared<ScriptedAnalyzer>();
        std::once_flag written;
        analyzer->onFrame = [&](double) {
            // The other run finishes its persons pass and merges a span while ours runs.
            std::call_once(written, [&] { VantrelJSON::write(theirs, episode.analysisFile()); });
        };
        const VisualAnalysis a = scriptedPipeline(analyzer).ensure(episode.folder.path(), c.span, {});
        EXPECT_EQ(a.persons, theirs.persons) << c.span.start;
        EXPECT_EQ(a.analysed, c.analysed) << c.span.start;
        ASSERT_FALSE(a.samples.empty());
        EXPECT_NEAR(a.samples.back().t, c.lastSample, 1e-9) << c.span.start;
        for (const VisualSample& s : a.samples)
            for (const FaceSample& f : s.faces)
                EXPECT_EQ(f.person.has_value(), f.box.x > 0.5) << c.span.start;
    }
}

TEST(Ensure, RefusesAProjectWithoutAPlainSourceFileName) {
    for (const char* name : {"../tiny.mp4", "/etc/passwd", "sub/tiny.mp4", ""}) {
        Episode episode(name);
        EXPECT_THROW(scriptedPipeline().ensure(episode.folder.path(), {0, 1}, {}), VantrelError) << name;
        EXPECT_FALSE(fs::exists(episode.analysisFile()));
    }
    test::TemporaryFolder empty;
    EXPECT_ANY_THROW(scriptedPipeline().ensure(empty.path(), {0, 1}, {}));
}

namespace {

// An analyser whose faces at each step (a tenth of a second) are scripted;
// a sample measured without a search keeps the boxes it is handed, and its
// step is noted.
class ScriptedSteps : public test::ScriptedFaceAnalyzer {
public:
    explicit ScriptedSteps(std::function<std::vector<FaceSample>(int)> at) : at_(std::move(at)) {}
    static int step(const AnalysisFrame& frame) { return static_cast<int>(std::lround(frame.t * 10)); }
    std::vector<FaceSample> faces(const AnalysisFrame& frame) const override { return at_(step(frame)); }
    std::vector<FaceSample> facesNear(const AnalysisFrame& frame, const std::vector<NormRect>&) const override {
        return at_(step(frame));
    }
    std::vector<FaceSample> facesAt(const AnalysisFrame& frame, const std::vector<NormRect>& boxes) const override {
        {
            std::lock_guard lock(mutex_);
            measuredAt_.push_back(step(frame));
        }
        std::vector<FaceSample> found;
        for (const NormRect& box : boxes)
            found.push_back(FaceSample{box, 0.1, -1, {}});
        return found;
    }
    std::optional<FeaturePrint> print(const NormRect&, const AnalysisFrame&) const override { return std::nullopt; }
    bool looksLikeScreen(const AnalysisFrame&, const std::vector<FaceSample>&) const override { return false; }
    // The steps measured without a search, in order.
    std::vector<int> measuredAt() const {
        std::lock_guard lock(mutex_);
        std::vector<int> steps = measuredAt_;
        std::sort(steps.begin(), steps.end());
        return steps;
    }

private:
    std::function<std::vector<FaceSample>(int)> at_;
    mutable std::mutex mutex_;
    mutable std::vector<int> measuredAt_;
};

} // namespace

// Within a shot, a sample between two searched ones takes its face halfway
// between theirs, measured there without a search; a face that is gone on the
// next searched sample is not carried into the one between.
TEST(SpanPassScripted, MeasuresAFaceHalfwayBetweenSearchedSamplesButNotPastItsDeparture) {
    // Moves right by 0.02 a step and leaves after step 14.
    const auto at = [](int step) -> std::vector<FaceSample> {
        if (step >= 15)
            return {};
        return {FaceSample{{0.1 + 0.02 * step, 0.2, 0.2, 0.3}, 0.1, -1, {}}};
    };
    auto analyzer = std::make_shared<ScriptedSteps>(at);
    AnalysisPipeline pipeline;
    pipeline.analyzer = analyzer;
    ASSERT_EQ(pipeline.fullDetectionEvery, 10);
    const auto result = pipeline.analyseSpan(test::media("tiny.mp4"), {0, 3}, {}, {});
    ASSERT_EQ(result.samples.size(), 30u);
    for (const VisualSample& s : result.samples) {
        const int step = static_cast<int>(std::lround(s.t * 10));
        if (step >= 15) {
            EXPECT_TRUE(s.faces.empty()) << step;
            continue;
        }
        ASSERT_EQ(s.faces.size(), 1u) << step;
        EXPECT_NEAR(s.faces[0].box.x, 0.1 + 0.02 * step, 1e-9) << step;
        EXPECT_EQ(s.faces[0].track, result.samples[0].faces[0].track) << step;
    }
    // Each batch of ten searches its first sample and the even ones after;
    // its last sample has nothing after it within the batch.
    EXPECT_EQ(analyzer->measuredAt(), (std::vector<int>{1, 3, 5, 7, 11, 13}));
}

// Two faces close enough to overlap, each taken halfway between its own two
// boxes, whatever order the searches list them in.
TEST(SpanPassScripted, TakesEachOfTwoCloseFacesHalfwayBetweenItsOwnBoxes) {
    const FaceSample left{{0.30, 0.2, 0.2, 0.3}, 0.1, -1, {}};
    const FaceSample right{{0.38, 0.2, 0.2, 0.3}, 0.1, -1, {}};
    ASSERT_GT(left.box.iou(right.box), 0.3);
    const auto at = [=](int step) {
        return step % 4 == 2 ? std::vector<FaceSample>{right, left} : std::vector<FaceSample>{left, right};
    };
    AnalysisPipeline pipeline;
    pipeline.analyzer = std::make_shared<ScriptedSteps>(at);
    const auto result = pipeline.analyseSpan(test::media("tiny.mp4"), {0, 2}, {}, {});
    ASSERT_EQ(result.samples.size(), 20u);
    for (const VisualSample& s : result.samples) {
        ASSERT_EQ(s.faces.size(), 2u) << s.t;
        std::vector<double> xs{s.faces[0].box.x, s.faces[1].box.x};
        std::sort(xs.begin(), xs.end());
        EXPECT_NEAR(xs[0], 0.30, 1e-9) << s.t;
        EXPECT_NEAR(xs[1], 0.38, 1e-9) << s.t;
    }
}

// Nobody on screen, then a face walks in without a cut: the empty stretch is
// searched on only some samples, and the face is still found within 0.4 s.
TEST(SpanPassScripted, SearchesAStretchWithoutFacesSparselyAndStillFindsAFaceComingIn) {
    class WalksIn : public test::ScriptedFaceAnalyzer {
    public:
        mutable std::mutex mutex;
        mutable int wholeSearches = 0;
        std::vector<FaceSample> faces(const AnalysisFrame& frame) const override {
            std::lock_guard lock(mutex);
            ++wholeSearches;
            return facesNear(frame, {});
        }
        std::vector<FaceSample> facesNear(const AnalysisFrame& frame, const std::vector<NormRect>&) const override {
            if (frame.t < 2.45)
                return {};
            return {FaceSample{{0.4, 0.2, 0.2, 0.3}, 0.1, -1, {}}};
        }
        std::vector<FaceSample> facesAt(const AnalysisFrame& frame, const std::vector<NormRect>&) const override {
            return facesNear(frame, {});
        }
        std::optional<FeaturePrint> print(const NormRect&, const AnalysisFrame&) const override { return std::nullopt; }
        bool looksLikeScreen(const AnalysisFrame&, const std::vector<FaceSample>&) const override { return false; }
    };
    auto analyzer = std::make_shared<WalksIn>();
    AnalysisPipeline pipeline;
    pipeline.analyzer = analyzer;
    const auto result = pipeline.analyseSpan(test::media("tiny.mp4"), {0, 3}, {}, {});
    ASSERT_EQ(result.samples.size(), 30u);
    EXPECT_LE(analyzer->wholeSearches, 15);

    const auto firstSeen = std::find_if(result.samples.begin(), result.samples.end(),
                                        [](const VisualSample& s) { return !s.faces.empty(); });
    ASSERT_NE(firstSeen, result.samples.end());
    EXPECT_GE(firstSeen->t, 2.45);
    EXPECT_LE(firstSeen->t, 2.45 + 0.4 + 0.001);
    for (auto s = firstSeen; s != result.samples.end(); ++s)
        EXPECT_EQ(s->faces.size(), 1u) << s->t;
}
