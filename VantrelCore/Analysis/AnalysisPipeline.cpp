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
// cut, is searched whole; the others first around the faces of the frame before.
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
        std::vector<Detected> out;
        std::optional<LumaThumb> previousThumb;
        std::vector<NormRect> around; // the faces of the frame before
        for (FrameSampler::DuePicture& picture : batch) {
            Detected detected;
            detected.frame = FrameSampler::convert(picture);
            picture = {}; // the decoded picture is no longer needed
            const LumaThumb thumb(detected.frame.luma);
            const bool cut = previousThumb && previousThumb->distance(thumb) > cutThreshold;
            previousThumb = thumb;
            // New faces mostly come after a cut or into an empty frame; a face
            // lost near its old place may have moved further: look everywhere then.
            const bool whole = out.empty() || cut || around.empty();
            detected.faces = whole ? analyzer.faces(detected.frame) : analyzer.facesNear(detected.frame, around);
            if (!whole && detected.faces.size() < around.size())
                detected.faces = analyzer.faces(detected.frame);
            around.clear();
            for (const FaceSample& f : detected.faces)
                around.push_back(f.box);
            out.push_back(std::move(detected));
        }
        return out;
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
    const int n = static_cast<int>(windows.size());

    TrackTable table;
    TrackerState tracker;
    std::optional<LumaThumb> previousThumb;
    OrderedDetection detection(analyzer, fullDetectionEvery, cutThreshold, [&](AnalysisFrame& frame, std::vector<FaceSample>&& found) {
        const LumaThumb thumb(frame.luma);
        const bool cut = previousThumb && previousThumb->distance(thumb) > cutThreshold;
        previousThumb = thumb;
        std::vector<FaceSample> faces = std::move(found);
        const std::vector<int> started = trackFaces(faces, cut, tracker);
        updateTrackStats(faces, frame.t, frame, started, table);
    });

    // One reader for every window: windows without a key frame between them
    // are decoded on from the last one instead of from a seek.
    FrameSampler::Reader reader(source);
    for (int i = 0; i < n; ++i) {
        if (stop.stop_requested())
            throw OperationCancelled();
        tracker.previous.clear();
        previousThumb.reset();
        reader.read(windows[static_cast<std::size_t>(i)], fps,
                    [&](FrameSampler::DuePicture&& picture) { detection.push(std::move(picture)); }, stop);
        detection.finish();
        if (progress)
            progress(static_cast<double>(i + 1) / n);
    }

    // The table is ordered by track id, so clustering is the same on every run.
    std::vector<TrackStats> selected;
    for (const auto& [id, stats] : table)
        if (stats.samples.size() >= 3 && !stats.prints.empty())
            selected.push_back(stats);
    const int expected = n * static_cast<int>(std::floor(fps * windowLength));
    Clustering clustering = clusterTracks(selected, expected);

    VisualAnalysis analysis;
    analysis.version = VisualAnalysis::currentVersion;
    analysis.width = info.width;
    analysis.height = info.height;
    if (speakers) {
        std::vector<Person> mappable;
        for (const Person& p : clustering.persons)
            if (!p.isStatic && p.screenTime >= 0.02)
                mappable.push_back(p);
        SpeakerMapping mapping = mapSpeakers(*speakers, selected, clustering.trackPersons, mappable);
        analysis.personToSpeaker = std::move(mapping.personToSpeaker);
        analysis.mappingConfidence = std::move(mapping.mappingConfidence);
    }
    analysis.persons = std::move(clustering.persons);
    return analysis;
}

AnalysisPipeline::SpanResult AnalysisPipeline::analyseSpan(const std::filesystem::path& source, const TimeSpan& span,
                                                           const std::vector<Person>& persons,
                                                           const Progress& progress, std::stop_token stop) const {
    ContentAccumulator content;
    std::vector<KnownPerson> known;
    for (const Person& p : persons) {
        KnownPerson entry{p.id, {}};
        for (const Bytes& bytes : p.prints)
            if (auto print = FaceAnalyzer::unarchive(bytes))
                entry.second.push_back(std::move(*print));
        known.push_back(std::move(entry));
    }
    std::map<int, std::string> trackPerson;
    TrackerState tracker;
    std::optional<LumaThumb> previousThumb;
    double lastScreenCheck = -10;
    bool screen = false;
    std::vector<VisualSample> samples;
    const double length = span.end - span.start;

    OrderedDetection detection(analyzer, fullDetectionEvery, cutThreshold, [&](AnalysisFrame& frame, std::vector<FaceSample>&& found) {
        const double t = frame.t;
        const LumaThumb thumb(frame.luma);
        const bool cut = previousThumb && previousThumb->distance(thumb) > cutThreshold;
        previousThumb = thumb;
        if (samples.size() % contentEvery == 0)
            content.add(frame.luma);
        std::vector<FaceSample> faces = std::move(found);
        const std::vector<int> started = trackFaces(faces, cut, tracker);
        for (int id : started) {
            const auto first = std::find_if(faces.begin(), faces.end(), [&](const FaceSample& f) { return f.track == id; });
            if (first == faces.end())
                continue;
            const auto print = analyzer->print(first->box, frame);
            if (print && !known.empty())
                if (auto person = recognisePerson(*print, known))
                    trackPerson[id] = *person;
        }
        for (FaceSample& face : faces) {
            const auto label = trackPerson.find(face.track);
            face.person = label == trackPerson.end() ? std::nullopt : std::optional<std::string>(label->second);
        }
        if (cut || t - lastScreenCheck >= screenCheckInterval) {
            screen = analyzer->looksLikeScreen(frame, faces);
            lastScreenCheck = t;
        }
        samples.push_back(VisualSample{roundToMillisecond(t), std::move(faces), cut, screen});
        if (length > 0 && progress)
            progress(std::min((t - span.start) / length, 1.0));
    });

    FrameSampler::Reader reader(source);
    reader.read(span, fps, [&](FrameSampler::DuePicture&& picture) { detection.push(std::move(picture)); }, stop);
    detection.finish();
    return SpanResult{std::move(samples), content.map(span)};
}

} // namespace vantrel
