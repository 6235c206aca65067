#pragma once
// Visual analysis of an episode's source video: who is on camera and where,
// shot cuts and screen frames, kept in analysis.json span by span.

#include "Analysis/ContentMap.h"
#include "Analysis/FaceAnalyzer.h"
#include "Analysis/VisualAnalysis.h"
#include "Model/TimeSpan.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

class AnalysisPipeline {
public:
    // Tuned to our own print distance (FaceAnalyzer::describe, 0 to 1) on real
    // footage of three persons in one scene (opencv-doc's Megamind.avi: she,
    // he in a medium shot and a close-up, and a diner behind her): all but one
    // of 637 pairs of one person's faces measured below 0.37 (his two shot
    // sizes at most 0.352 apart), while no pair of two persons came nearer
    // than 0.376.
    static constexpr double defaultSamePersonDistance = 0.37;

    double fps = 10;
    double cutThreshold = 28;
    double samePersonDistance = defaultSamePersonDistance;
    // Faces are searched in the whole frame on every this many samples (once
    // a second), at cuts and when a face goes missing; the samples between
    // look only around the faces just found, and every second one of them
    // within a shot takes its faces halfway between its neighbours'. Every 5
    // samples cost a fifth more and found no more faces on real footage.
    int fullDetectionEvery = 10;
    std::shared_ptr<const FaceAnalyzer> analyzer;

    AnalysisPipeline();

    using Progress = std::function<void(double)>;
    using PhaseProgress = std::function<void(double, const std::string&)>;

    // --- face tracks and persons ---
    struct TrackerState {
        int nextTrack = 0;
        std::vector<std::pair<int, NormRect>> previous;
    };
    struct TrackSample {
        double t = 0;
        NormRect box;
        double mouth = 0;
    };
    struct TrackStats {
        int id = 0;
        std::vector<TrackSample> samples;
        std::vector<FeaturePrint> prints;
    };
    using TrackTable = std::map<int, TrackStats>;
    struct Clustering {
        std::vector<Person> persons;
        std::map<int, std::string> trackPersons;
    };
    using KnownPerson = std::pair<std::string, std::vector<FeaturePrint>>;

    // Links this frame's faces to the previous frame's; returns the new tracks.
    static std::vector<int> trackFaces(std::vector<FaceSample>& faces, bool cut, TrackerState& state);
    void updateTrackStats(const std::vector<FaceSample>& faces, double t, const AnalysisFrame& frame,
                          const std::vector<int>& started, TrackTable& stats) const;
    Clustering clusterTracks(const std::vector<TrackStats>& tracks, int expectedSamples) const;
    std::optional<std::string> recognisePerson(const FeaturePrint& print, const std::vector<KnownPerson>& persons) const;
    static NormRect typicalBox(const TrackStats& track);
    static double printDistance(const std::vector<FeaturePrint>& a, const std::vector<FeaturePrint>& b);
    static double percentile(std::vector<double> values, double q);
    // The line the clustering writes when VANTREL_DEBUG_PRINTS is set.
    static std::string printStatistics(const std::vector<TrackStats>& tracks);

    // --- person-to-speaker mapping ---
    struct SpeakerMapping {
        std::map<std::string, std::string> personToSpeaker;
        std::map<std::string, double> mappingConfidence;
    };
    // Who speaks at a time, and the speakers in their stored order.
    struct SpeakerTimeline {
        std::vector<std::string> speakers;
        std::function<std::optional<std::string>(double)> speakerAt;
    };
    static std::vector<std::pair<double, double>> mouthMotion(const std::vector<TrackSample>& samples);
    static double correlation(const std::vector<double>& a, const std::vector<double>& b);
    static SpeakerMapping mapSpeakers(const SpeakerTimeline& timeline, const std::vector<TrackStats>& tracks,
                                      const std::map<int, std::string>& trackPersons,
                                      const std::vector<Person>& persons);

    // --- the passes ---
    struct SpanResult {
        std::vector<VisualSample> samples;
        ContentMap content;
        // The print of each track's first face, by track id: what names the
        // tracks' persons. Empty when no persons were known to the pass.
        std::map<int, FeaturePrint> trackPrints;
    };
    struct WholeResult {
        VisualAnalysis episode; // persons and speaker maps, as analyseEpisode gives them
        SpanResult span;        // faces named after those persons
    };
    // Persons and speaker maps from short windows spread over the whole video.
    VisualAnalysis analyseEpisode(const std::filesystem::path& source, const std::optional<SpeakerTimeline>& speakers,
                                  const Progress& progress, std::stop_token stop = {}) const;
    // Dense samples and the content map of one stretch.
    SpanResult analyseSpan(const std::filesystem::path& source, const TimeSpan& span,
                           const std::vector<Person>& persons, const Progress& progress,
                           std::stop_token stop = {}) const;
    // Both passes from one reading of a span that holds every window of the
    // persons pass (see holdsEveryWindow): its samples inside the windows feed
    // the persons as the windows' own reading would. Throws
    // std::invalid_argument for a span that leaves out a window.
    WholeResult analyseWhole(const std::filesystem::path& source, const TimeSpan& span,
                             const std::optional<SpeakerTimeline>& speakers, const Progress& progress,
                             std::stop_token stop = {}) const;
    static bool holdsEveryWindow(const TimeSpan& span, double duration);
    // Names each face after the person its track's first print is recognised
    // as, or none.
    void labelPersons(SpanResult& result, const std::vector<Person>& persons) const;
    // Makes sure analysis.json in the episode folder covers the span.
    VisualAnalysis ensure(const std::filesystem::path& folder, const TimeSpan& span, const PhaseProgress& progress,
                          std::stop_token stop = {}) const;

    // The persons pass's windows for a source of the given duration.
    static std::vector<TimeSpan> episodeWindows(double duration);
};

} // namespace vantrel
