// The two passes over the source video: persons from short windows spread over
// the whole episode, and dense samples of one span.

#include "Analysis/AnalysisPipeline.h"

#include "Analysis/ContentAccumulator.h"
#include "Analysis/FrameSampler.h"
#include "Analysis/LumaThumb.h"
#include "Analysis/WorkerPool.h"
#include "Media/MediaError.h"
#include "Media/MediaProbe.h"
#include "Media/VantrelError.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <future>
#include <stdexcept>
#include <thread>

namespace vantrel {

namespace {

constexpr double windowLength = 1.6;
constexpr int minWindows = 8;
constexpr int maxWindows = 160;
constexpr double screenCheckInterval = 1.0;
constexpr int contentEvery = 5;

// Converting frames and finding faces, the costly steps, run ahead on worker
// threads while the order-dependent steps take the results in frame order.
// Consecutive samples go to one job: its first frame, and any frame after a
// cut, is searched whole; the others first around the faces of the frame
// searched before, and every second one within a shot not at all (bridge).
class OrderedDetection {
public:
    using Consume = std::function<void(AnalysisFrame&, std::vector<FaceSample>&&)>;

    OrderedDetection(std::shared_ptr<const FaceAnalyzer> analyzer, int batchSize, double cutThreshold, Consume consume)
        : analyzer_(std::move(analyzer)), consume_(std::move(consume)), batchSize_(std::max(1, batchSize)),
          cutThreshold_(cutThreshold), openCvThreads_(cv::getNumThreads()),
          workers_(std::max(1u, std::thread::hardware_concurrency())), depth_(workers_.size() + 1) {
        // The pool already keeps every core busy; OpenCV's own threads would only contend.
        cv::setNumThreads(0);
    }

    ~OrderedDetection() {
        // Jobs still running refer to the analyser; wait for them first.
        for (auto& job : pending_)
            if (job.valid())
                job.wait();
        cv::setNumThreads(openCvThreads_);
    }

    void push(FrameSampler::DuePicture&& picture) {
        batch_.push_back(std::move(picture));
        if (static_cast<int>(batch_.size()) >= batchSize_)
            submit();
        while (pending_.size() > depth_)
            popFront();
    }

    // Hands on every result; the next frame is searched whole.
    void finish() {
        submit();
        while (!pending_.empty())
            popFront();
    }

private:
    struct Detected {
        AnalysisFrame frame;
        std::vector<FaceSample> faces;
    };
    using Batch = std::vector<FrameSampler::DuePicture>;

    void submit() {
        if (batch_.empty())
            return;
        auto batch = std::make_shared<Batch>(std::move(batch_));
        batch_.clear();
        pending_.push_back(workers_.submit(
            [analyzer = analyzer_, cutThreshold = cutThreshold_, batch] { return detect(*analyzer, *batch, cutThreshold); }));
    }

    static std::vector<Detected> detect(const FaceAnalyzer& analyzer, Batch& batch, double cutThreshold) {
        const std::size_t n = batch.size();
        std::vector<Detected> out(n);
        std::vector<bool> cutBefore(n, false);
        std::optional<LumaThumb> previousThumb;
        for (std::size_t i = 0; i < n; ++i) {
            // Only the samples where a face is first seen need the colour copy.
            out[i].frame = FrameSampler::convertColourLater(std::move(batch[i]));
            const LumaThumb thumb(out[i].frame.luma);
            cutBefore[i] = previousThumb && previousThumb->distance(thumb) > cutThreshold;
            previousThumb = thumb;
        }
        // While faces are in sight, every second sample inside one shot is
        // left for later: its faces lie between those of its neighbours, a
        // tenth of a second either side. Empty stretches keep their own pace.
        std::vector<bool> bridged(n, false);
        std::vector<NormRect> around; // the faces of the sample searched before
        int withoutFace = 0;          // samples in a row with no face found
        bool first = true;
        for (std::size_t i = 0; i < n; ++i) {
            if (i % 2 == 1 && i + 1 < n && !cutBefore[i] && !cutBefore[i + 1] && !around.empty()) {
                bridged[i] = true;
                continue;
            }
            Detected& detected = out[i];
            // New faces mostly come after a cut or into an empty frame; a face
            // lost near its old place may have moved further: look everywhere then.
            const bool whole = first || cutBefore[i] || around.empty();
            if (whole && !first && !cutBefore[i] && restsAfter(withoutFace)) {
                ++withoutFace;
                continue;
            }
            first = false;
            detected.faces = whole ? analyzer.faces(detected.frame) : searchAround(analyzer, detected.frame, around);
            withoutFace = detected.faces.empty() ? withoutFace + 1 : 0;
            around = boxesOf(detected.faces);
        }
        for (std::size_t i = 0; i < n; ++i)
            if (bridged[i])
                out[i].faces = bridge(analyzer, out[i].frame, out[i - 1].faces, out[i + 1].faces);
        return out;
    }

    // The faces of a sample between two searched ones, of which the one
    // before found faces. When each of them has its match after, it is
    // measured halfway between without a search; otherwise someone came or
    // went, and the sample is searched around the faces before.
    static std::vector<FaceSample> bridge(const FaceAnalyzer& analyzer, const AnalysisFrame& frame,
                                          const std::vector<FaceSample>& before, const std::vector<FaceSample>& after) {
        constexpr double sameFace = 0.3; // overlap (intersection over union) of one face a fifth of a second apart
        // Each face before takes the face after that overlaps it most, and no
        // face after serves two: faces side by side may overlap each other.
        std::vector<NormRect> halfway;
        std::vector<bool> taken(after.size(), false);
        for (const FaceSample& b : before) {
            std::size_t match = after.size();
            double most = sameFace;
            for (std::size_t k = 0; k < after.size(); ++k) {
                const double overlap = taken[k] ? 0 : b.box.iou(after[k].box);
                if (overlap > most) {
                    most = overlap;
                    match = k;
                }
            }
            if (match == after.size())
                break;
            taken[match] = true;
            const NormRect& a = after[match].box;
            halfway.push_back(
                NormRect{(b.box.x + a.x) / 2, (b.box.y + a.y) / 2, (b.box.w + a.w) / 2, (b.box.h + a.h) / 2});
        }
        if (halfway.size() == before.size() && before.size() == after.size())
            return analyzer.facesAt(frame, halfway);
        return searchAround(analyzer, frame, boxesOf(before));
    }

    // The faces around the given ones, or over the whole frame when one of
    // them is lost: it may have moved further.
    static std::vector<FaceSample> searchAround(const FaceAnalyzer& analyzer, const AnalysisFrame& frame,
                                                const std::vector<NormRect>& around) {
        std::vector<FaceSample> found = analyzer.facesNear(frame, around);
        if (found.size() < around.size())
            found = analyzer.faces(frame);
        return found;
    }

    static std::vector<NormRect> boxesOf(const std::vector<FaceSample>& faces) {
        std::vector<NormRect> boxes;
        for (const FaceSample& f : faces)
            boxes.push_back(f.box);
        return boxes;
    }

    // A stretch without anyone (a screen, B-roll) is searched whole on only
    // every few samples once a few in a row showed no face: a face that comes
    // in without a cut is found a few tenths of a second late, and such a
    // stretch costs less than half as much. Samples with faces never rest.
    static bool restsAfter(int withoutFace) {
        constexpr int emptyBeforeResting = 3;
        constexpr int searchedEvery = 4;
        return withoutFace >= emptyBeforeResting && (withoutFace - emptyBeforeResting) % searchedEvery != searchedEvery - 1;
    }

    void popFront() {
        auto job = std::move(pending_.front());
        pending_.pop_front();
        for (Detected& detected : job.get())
            consume_(detected.frame, std::move(detected.faces));
    }

    std::shared_ptr<const FaceAnalyzer> analyzer_;
    Consume consume_;
    int batchSize_;
    double cutThreshold_;
    int openCvThreads_;
    WorkerPool workers_;
    std::size_t depth_;
    Batch batch_;
    std::deque<std::future<std::vector<Detected>>> pending_;
};

double roundToMillisecond(double t) {
    return std::round(t * 1000) / 1000;
}

constexpr double windowSlack = 0.001;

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
            if (t < windows_[i].end)
                f(i);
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
                    trackPrints_.emplace(id, std::move(*print));
            }
        if (cut || t - lastScreenCheck_ >= screenCheckInterval) {
            screen_ = pipeline_.analyzer->looksLikeScreen(frame, faces);
            lastScreenCheck_ = t;
        }
        samples_.push_back(VisualSample{roundToMillisecond(t), std::move(faces), cut, screen_});
        const double length = span_.end - span_.start;
        if (length > 0 && progress_)
            progress_(std::min((t - span_.start) / length, 1.0));
    }

    AnalysisPipeline::SpanResult result() {
        return AnalysisPipeline::SpanResult{std::move(samples_), content_.map(span_), std::move(trackPrints_)};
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
    std::vector<VisualSample> samples_;
    std::map<int, FeaturePrint> trackPrints_;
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
    std::size_t window = 0;
    OrderedDetection detection(analyzer, fullDetectionEvery, cutThreshold, [&](AnalysisFrame& frame, std::vector<FaceSample>&& found) {
        persons.add(window, frame, LumaThumb(frame.luma), std::move(found));
    });

    // One reader for every window: windows without a key frame between them
    // are decoded on from the last one instead of from a seek.
    FrameSampler::Reader reader(source);
    for (window = 0; window < n; ++window) {
        if (stop.stop_requested())
            throw OperationCancelled();
        reader.read(windows[window], fps,
                    [&](FrameSampler::DuePicture&& picture) { detection.push(std::move(picture)); }, stop);
        detection.finish();
        if (progress)
            progress(static_cast<double>(window + 1) / static_cast<double>(n));
    }
    return persons.result(info, speakers, fps);
}

AnalysisPipeline::SpanResult AnalysisPipeline::analyseSpan(const std::filesystem::path& source, const TimeSpan& span,
                                                           const std::vector<Person>& persons,
                                                           const Progress& progress, std::stop_token stop) const {
    // Prints are only needed to recognise known persons.
    SpanCollector collector(*this, span, !persons.empty(), progress);
    OrderedDetection detection(analyzer, fullDetectionEvery, cutThreshold, [&](AnalysisFrame& frame, std::vector<FaceSample>&& found) {
        collector.add(frame, LumaThumb(frame.luma), std::move(found));
    });
    FrameSampler::Reader reader(source);
    reader.read(span, fps, [&](FrameSampler::DuePicture&& picture) { detection.push(std::move(picture)); }, stop);
    detection.finish();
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
    OrderedDetection detection(analyzer, fullDetectionEvery, cutThreshold, [&](AnalysisFrame& frame, std::vector<FaceSample>&& found) {
        const LumaThumb thumb(frame.luma);
        persons.forWindowsAt(frame.t, [&](std::size_t window) { persons.add(window, frame, thumb, found); });
        collector.add(frame, thumb, std::move(found));
    });
    FrameSampler::Reader reader(source);
    reader.read(span, fps, [&](FrameSampler::DuePicture&& picture) { detection.push(std::move(picture)); }, stop);
    detection.finish();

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
