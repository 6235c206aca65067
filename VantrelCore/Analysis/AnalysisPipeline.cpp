// The two passes over the source video: persons from short windows spread over
// the whole episode, and dense samples of one span.

#include "Analysis/AnalysisPipeline.h"

#include "Analysis/ContentAccumulator.h"
#include "Analysis/FrameSampler.h"
#include "Analysis/LumaThumb.h"
#include "Analysis/OrderedDetection.h"
#include "Analysis/PackedPrint.h"
#include "Analysis/PackedSamples.h"
#include "Analysis/ReadingStretches.h"
#include "Media/MediaProbe.h"
#include "Media/VantrelError.h"
#include "Support/UsableCores.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace vantrel {

namespace {

constexpr double windowLength = 1.6;
constexpr int minWindows = 8;
constexpr int maxWindows = 160;
constexpr double screenCheckInterval = 1.0;
constexpr int contentEvery = 5;

double roundToMillisecond(double t) {
    return std::round(t * 1000) / 1000;
}

constexpr double windowSlack = 0.001;

// Whether a persons window holds the time, as a reader of the window delivers it.
bool windowHolds(const TimeSpan& window, double t) {
    return window.start - windowSlack <= t && t < window.end;
}

// How many readers read stretches side by side: half the cores, at most four.
int sideBySideReaders() {
    const unsigned cores = usableCores();
    return static_cast<int>(std::clamp(cores / 2, 1u, 4u));
}

// Reads the stretches in order, or side by side with a few readers of one
// core each when there are several: one decoder, however many threads it is
// given, keeps only a few cores busy, and the face search waits for it.
// `first`, when given, is the source already open as the first reader needs
// it: with the decoder's own threads to read alone, with one side by side.
void readStretches(OrderedDetection& detection, const std::filesystem::path& source,
                   const std::vector<TimeSpan>& stretches, double fps, int batch, std::stop_token stop,
                   std::unique_ptr<FrameSampler::Reader> first = nullptr) {
    const int readers = stretches.size() > 1 ? sideBySideReaders() : 1;
    if (readers == 1) {
        // One reader for every stretch: stretches without a key frame between
        // them are decoded on from the last one instead of from a seek.
        const auto reader = first ? std::move(first) : std::make_unique<FrameSampler::Reader>(source);
        detection.run(stretches.size(), 1, 0, [&](std::size_t stretch, int, const OrderedDetection::Push& push) {
            reader->read(stretches[stretch], fps, push, stop);
        });
        return;
    }
    std::vector<std::unique_ptr<FrameSampler::Reader>> opened(static_cast<std::size_t>(readers));
    opened[0] = first ? std::move(first) : std::make_unique<FrameSampler::Reader>(source, 1);
    // One opened file for all: each would hold the whole index of it.
    const std::shared_ptr<SharedPackets> packets = opened[0]->shareInput();
    // Pictures held for later go into one pool for all readers: each
    // decoder's own would grow to the most it ever held.
    const auto copies = std::make_shared<PicturePool>();
    opened[0]->shareCopies(copies);
    // Pictures held for stretches ahead of the one being taken: a few hundred megabytes at most.
    constexpr std::size_t aheadBytes = std::size_t{256} << 20;
    const std::size_t pictureBytes = opened[0]->pictureBytes() + std::size_t{640} * 360;
    const auto ahead = std::clamp<std::size_t>(aheadBytes / (pictureBytes * static_cast<std::size_t>(batch)), 1, 64);
    detection.run(stretches.size(), readers, static_cast<int>(ahead),
                  [&](std::size_t stretch, int reader, const OrderedDetection::Push& push) {
                      auto& opener = opened[static_cast<std::size_t>(reader)];
                      if (!opener) {
                          opener = std::make_unique<FrameSampler::Reader>(packets, 1);
                          opener->shareCopies(copies);
                      }
                      opener->read(stretches[stretch], fps, push, stop);
                  });
}

// A long span is cut at key frames into stretches of a few seconds at least,
// on the grid of whole batches, so that every batch holds the samples it
// would in one reading.
void readSpan(OrderedDetection& detection, const std::filesystem::path& source, const TimeSpan& span, double fps,
              int batch, std::stop_token stop) {
    constexpr double shortestStretch = 5;
    // The reader that finds the key frames reads on as the first reader.
    const bool sideBySide = sideBySideReaders() > 1;
    auto first = std::make_unique<FrameSampler::Reader>(source, sideBySide ? 1 : 0);
    const std::vector<TimeSpan> stretches =
        readingStretches(span, first->keyFrameTimes(span), batch / fps, shortestStretch);
    if (sideBySide && stretches.size() == 1)
        first.reset(); // read alone after all, with the decoder's own threads
    readStretches(detection, source, stretches, fps, batch, stop, std::move(first));
}

// The persons pass's order-dependent steps: each window is tracked on its own
// (the tracks of one never continue into another), track ids run on over all.
class PersonsCollector {
public:
    PersonsCollector(const AnalysisPipeline& pipeline, std::vector<TimeSpan> windows)
        : pipeline_(pipeline), windows_(std::move(windows)), states_(windows_.size()) {}

    // A frame of the window with the given index, with its faces as found.
    void add(std::size_t window, const AnalysisFrame& frame, const LumaThumb& thumb, std::vector<FaceSample> faces) {
        WindowState& state = states_[window];
        const bool cut = state.thumb && state.thumb->distance(thumb) > pipeline_.cutThreshold;
        state.thumb = thumb;
        for (FaceSample& f : faces)
            f.track = -1;
        AnalysisPipeline::TrackerState tracker{nextTrack_, std::move(state.previous)};
        const std::vector<int> started = AnalysisPipeline::trackFaces(faces, cut, tracker);
        nextTrack_ = tracker.nextTrack;
        state.previous = std::move(tracker.previous);
        pipeline_.updateTrackStats(faces, frame.t, frame, started, table_);
    }

    // Every window that holds the time, as a reader of that window would deliver it.
    template <class F>
    void forWindowsAt(double t, F&& f) {
        while (first_ < windows_.size() && t >= windows_[first_].end)
            ++first_;
        for (std::size_t i = first_; i < windows_.size() && windows_[i].start - windowSlack <= t; ++i)
            if (windowHolds(windows_[i], t))
                f(i);
    }

    // Whether a window holds the time but not the one before: its tracks
    // start there. Safe on any thread.
    bool startsWindow(double before, double t) const {
        return std::any_of(windows_.begin(), windows_.end(), [&](const TimeSpan& window) {
            return windowHolds(window, t) && !windowHolds(window, before);
        });
    }

    VisualAnalysis result(const MediaInfo& info, const std::optional<AnalysisPipeline::SpeakerTimeline>& speakers,
                          double fps) const {
        // The table is ordered by track id, so clustering is the same on every run.
        std::vector<AnalysisPipeline::TrackStats> selected;
        for (const auto& [id, stats] : table_)
            if (stats.samples.size() >= 3 && !stats.prints.empty())
                selected.push_back(stats);
        const int expected = static_cast<int>(windows_.size()) * static_cast<int>(std::floor(fps * windowLength));
        AnalysisPipeline::Clustering clustering = pipeline_.clusterTracks(selected, expected);

        VisualAnalysis analysis;
        analysis.version = VisualAnalysis::currentVersion;
        analysis.width = info.width;
        analysis.height = info.height;
        if (speakers) {
            std::vector<Person> mappable;
            for (const Person& p : clustering.persons)
                if (!p.isStatic && p.screenTime >= 0.02)
                    mappable.push_back(p);
            AnalysisPipeline::SpeakerMapping mapping =
                AnalysisPipeline::mapSpeakers(*speakers, selected, clustering.trackPersons, mappable);
            analysis.personToSpeaker = std::move(mapping.personToSpeaker);
            analysis.mappingConfidence = std::move(mapping.mappingConfidence);
        }
        analysis.persons = std::move(clustering.persons);
        return analysis;
    }

private:
    struct WindowState {
        std::vector<std::pair<int, NormRect>> previous;
        std::optional<LumaThumb> thumb;
    };

    const AnalysisPipeline& pipeline_;
    std::vector<TimeSpan> windows_;
    std::vector<WindowState> states_;
    std::size_t first_ = 0;
    int nextTrack_ = 0;
    AnalysisPipeline::TrackTable table_;
};

// The span pass's order-dependent steps: tracks, cuts, content and screen
// frames. Faces are named after persons only at the end, from the print of
// each track's first face, so that the persons may be found meanwhile.
class SpanCollector {
public:
    SpanCollector(const AnalysisPipeline& pipeline, const TimeSpan& span, bool wantPrints,
                  AnalysisPipeline::Progress progress)
        : pipeline_(pipeline), span_(span), wantPrints_(wantPrints), progress_(std::move(progress)) {}

    void add(const AnalysisFrame& frame, const LumaThumb& thumb, std::vector<FaceSample> faces) {
        const double t = frame.t;
        const bool cut = previousThumb_ && previousThumb_->distance(thumb) > pipeline_.cutThreshold;
        previousThumb_ = thumb;
        if (samples_.size() % contentEvery == 0)
            content_.add(frame.luma);
        const std::vector<int> started = AnalysisPipeline::trackFaces(faces, cut, tracker_);
        if (wantPrints_)
            for (int id : started) {
                const auto first =
                    std::find_if(faces.begin(), faces.end(), [&](const FaceSample& f) { return f.track == id; });
                if (first == faces.end())
                    continue;
                if (auto print = pipeline_.analyzer->print(first->box, frame))
                    trackPrints_.emplace(id, PackedPrint(*print));
            }
        if (cut || t - lastScreenCheck_ >= screenCheckInterval) {
            screen_ = pipeline_.analyzer->looksLikeScreen(frame, faces);
            lastScreenCheck_ = t;
        }
        samples_.add(VisualSample{roundToMillisecond(t), std::move(faces), cut, screen_});
        const double length = span_.end - span_.start;
        if (length > 0 && progress_)
            progress_(std::min((t - span_.start) / length, 1.0));
    }

    AnalysisPipeline::SpanResult result() {
        std::map<int, FeaturePrint> prints;
        for (const auto& [id, packed] : trackPrints_)
            prints.emplace(id, packed.unpack());
        trackPrints_.clear();
        return AnalysisPipeline::SpanResult{samples_.take(), content_.map(span_), std::move(prints)};
    }

private:
    const AnalysisPipeline& pipeline_;
    TimeSpan span_;
    bool wantPrints_;
    AnalysisPipeline::Progress progress_;
    ContentAccumulator content_;
    AnalysisPipeline::TrackerState tracker_;
    std::optional<LumaThumb> previousThumb_;
    double lastScreenCheck_ = -10;
    bool screen_ = false;
    // Held packed until the end: they add up over an hour of source.
    PackedSamples samples_;
    std::map<int, PackedPrint> trackPrints_;
};

} // namespace

AnalysisPipeline::AnalysisPipeline() : analyzer(std::make_shared<FaceAnalyzer>()) {}

std::vector<TimeSpan> AnalysisPipeline::episodeWindows(double duration) {
    if (!std::isfinite(duration) || duration <= 0)
        throw VantrelError::unsupported("The video has no usable duration.");
    const int n = static_cast<int>(std::clamp(std::floor(duration * 0.125), double(minWindows), double(maxWindows)));
    const double stride = duration / n;
    std::vector<TimeSpan> windows;
    for (int i = 0; i < n; ++i) {
        const double start = i * stride + std::max((stride - windowLength) / 2, 0.0);
        windows.push_back(TimeSpan{start, std::min(start + windowLength, duration)});
    }
    return windows;
}

VisualAnalysis AnalysisPipeline::analyseEpisode(const std::filesystem::path& source,
                                                const std::optional<SpeakerTimeline>& speakers,
                                                const Progress& progress, std::stop_token stop) const {
    const MediaInfo info = MediaProbe::probe(source);
    const std::vector<TimeSpan> windows = episodeWindows(info.duration);
    const std::size_t n = windows.size();

    PersonsCollector persons(*this, windows);
    // Each window's first frame tells that the windows before it are done.
    std::size_t reported = 0;
    OrderedDetection detection(analyzer, fullDetectionEvery, cutThreshold,
                               [&](std::size_t window, AnalysisFrame& frame, const LumaThumb& thumb,
                                   std::vector<FaceSample>&& found) {
                                   if (progress && window != reported) {
                                       reported = window;
                                       progress(static_cast<double>(window) / static_cast<double>(n));
                                   }
                                   persons.add(window, frame, thumb, std::move(found));
                               });
    readStretches(detection, source, windows, fps, fullDetectionEvery, stop);
    if (progress)
        progress(1);
    return persons.result(info, speakers, fps);
}

AnalysisPipeline::SpanResult AnalysisPipeline::analyseSpan(const std::filesystem::path& source, const TimeSpan& span,
                                                           const std::vector<Person>& persons,
                                                           const Progress& progress, std::stop_token stop) const {
    // Prints are only needed to recognise known persons.
    SpanCollector collector(*this, span, !persons.empty(), progress);
    OrderedDetection detection(analyzer, fullDetectionEvery, cutThreshold,
                               [&](std::size_t, AnalysisFrame& frame, const LumaThumb& thumb,
                                   std::vector<FaceSample>&& found) {
                                   collector.add(frame, thumb, std::move(found));
                               });
    readSpan(detection, source, span, fps, fullDetectionEvery, stop);
    SpanResult result = collector.result();
    labelPersons(result, persons);
    return result;
}

bool AnalysisPipeline::holdsEveryWindow(const TimeSpan& span, double duration) {
    const std::vector<TimeSpan> windows = episodeWindows(duration);
    return span.start <= windows.front().start + windowSlack && span.end >= windows.back().end;
}

AnalysisPipeline::WholeResult AnalysisPipeline::analyseWhole(const std::filesystem::path& source, const TimeSpan& span,
                                                             const std::optional<SpeakerTimeline>& speakers,
                                                             const Progress& progress, std::stop_token stop) const {
    const MediaInfo info = MediaProbe::probe(source);
    if (!holdsEveryWindow(span, info.duration))
        throw std::invalid_argument("The span leaves out some of the persons pass's windows.");

    // Every sample of the span is found once; those inside the persons pass's
    // windows also feed its tracks, as that pass's own reading would.
    PersonsCollector persons(*this, episodeWindows(info.duration));
    SpanCollector collector(*this, span, true, progress);
    OrderedDetection detection(
        analyzer, fullDetectionEvery, cutThreshold,
        [&](std::size_t, AnalysisFrame& frame, const LumaThumb& thumb, std::vector<FaceSample>&& found) {
            persons.forWindowsAt(frame.t, [&](std::size_t window) { persons.add(window, frame, thumb, found); });
            collector.add(frame, thumb, std::move(found));
        },
        [&persons](double before, double t) { return persons.startsWindow(before, t); });
    readSpan(detection, source, span, fps, fullDetectionEvery, stop);

    WholeResult whole{persons.result(info, speakers, fps), collector.result()};
    labelPersons(whole.span, whole.episode.persons);
    return whole;
}

void AnalysisPipeline::labelPersons(SpanResult& result, const std::vector<Person>& persons) const {
    std::vector<KnownPerson> known;
    for (const Person& p : persons) {
        KnownPerson entry{p.id, {}};
        for (const Bytes& bytes : p.prints)
            if (auto print = FaceAnalyzer::unarchive(bytes))
                entry.second.push_back(std::move(*print));
        known.push_back(std::move(entry));
    }
    std::map<int, std::string> trackPerson;
    if (!known.empty())
        for (const auto& [id, print] : result.trackPrints)
            if (auto person = recognisePerson(print, known))
                trackPerson[id] = *person;
    for (VisualSample& sample : result.samples)
        for (FaceSample& face : sample.faces) {
            const auto label = trackPerson.find(face.track);
            face.person = label == trackPerson.end() ? std::nullopt : std::optional<std::string>(label->second);
        }
}

} // namespace vantrel
