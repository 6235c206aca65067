#include "Analysis/OrderedDetection.h"

#include "Analysis/AnalysisPipeline.h"
#include "Support/UsableCores.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <thread>

namespace vantrel {

namespace {

// Thrown on the reading thread to end its reading once the taker has failed.
struct Abandoned {};

std::vector<NormRect> boxesOf(const std::vector<FaceSample>& faces) {
    std::vector<NormRect> boxes;
    for (const FaceSample& f : faces)
        boxes.push_back(f.box);
    return boxes;
}

// The faces around the given ones, or over the whole frame when one of
// them is lost: it may have moved further.
std::vector<FaceSample> searchAround(const FaceAnalyzer& analyzer, const AnalysisFrame& frame,
                                     const std::vector<NormRect>& around) {
    std::vector<FaceSample> found = analyzer.facesNear(frame, around);
    if (found.size() < around.size())
        found = analyzer.faces(frame);
    return found;
}

// A stretch without anyone (a screen, B-roll) is searched whole on only
// every few samples once a few in a row showed no face: a face that comes
// in without a cut is found a few tenths of a second late, and such a
// stretch costs less than half as much. Samples with faces never rest.
bool restsAfter(int withoutFace) {
    constexpr int emptyBeforeResting = 3;
    constexpr int searchedEvery = 4;
    return withoutFace >= emptyBeforeResting && (withoutFace - emptyBeforeResting) % searchedEvery != searchedEvery - 1;
}

// The faces of a sample between two searched ones, of which the one
// before found faces. When each of them has its match after, it is
// measured halfway between without a search; otherwise someone came or
// went, and the sample is searched around the faces before.
std::vector<FaceSample> bridge(const FaceAnalyzer& analyzer, const AnalysisFrame& frame,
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

} // namespace

OrderedDetection::OrderedDetection(std::shared_ptr<const FaceAnalyzer> analyzer, int batchSize, double cutThreshold,
                                   Consume consume, RestartsTracks restartsTracks)
    : analyzer_(std::move(analyzer)), consume_(std::move(consume)), restartsTracks_(std::move(restartsTracks)),
      batchSize_(std::max(1, batchSize)),
      cutThreshold_(cutThreshold), openCvThreads_(cv::getNumThreads()),
      workers_(usableCores()), depth_(workers_.size() + 1) {
    maxUnsearched_ = usableCores() + 1;
    // The pool already keeps every core busy; OpenCV's own threads would only contend.
    cv::setNumThreads(0);
    // The models take a few tenths of a second to read: on the first face found,
    // every worker would wait for them and the readers soon after. A failure
    // to read them comes out where they are used.
    workers_.submit([analyzer = analyzer_] { analyzer->loadModels(); });
}

OrderedDetection::~OrderedDetection() {
    cv::setNumThreads(openCvThreads_);
}

void OrderedDetection::run(std::size_t count, int readers, int aheadBatches, const Read& read) {
    if (count == 0)
        return;
    {
        std::lock_guard lock(mutex_);
        stretches_.clear();
        stretches_.resize(count);
        nextToRead_ = 0;
        taking_ = 0;
        aheadBatches_ = static_cast<std::size_t>(std::max(aheadBatches, 0));
        abandoned_ = false;
        readFailure_ = nullptr;
    }
    std::vector<std::thread> reading;
    std::exception_ptr failure;
    try {
        const std::size_t threads = std::min(static_cast<std::size_t>(std::max(readers, 1)), count);
        for (int reader = 0; reader < static_cast<int>(threads); ++reader)
            reading.emplace_back([this, reader, &read] { readStretches(reader, read); });
        while (true) {
            Job job;
            std::size_t stretchTaken = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] {
                    return readFailure_ || !stretches_[taking_].pending.empty() || stretches_[taking_].read;
                });
                if (readFailure_)
                    break;
                Stretch& stretch = stretches_[taking_];
                if (stretch.pending.empty()) {
                    // This stretch is read and taken: what is held of the next
                    // no longer counts as ahead.
                    if (++taking_ == stretches_.size())
                        break;
                    changed_.notify_all();
                    continue;
                }
                job = std::move(stretch.pending.front());
                stretch.pending.pop_front();
                stretchTaken = taking_;
            }
            changed_.notify_all();
            for (Detected& detected : job.get())
                consume_(stretchTaken, detected.frame, detected.thumb, std::move(detected.faces));
        }
    } catch (...) {
        failure = std::current_exception();
        std::lock_guard lock(mutex_);
        abandoned_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : reading)
        thread.join();
    // Jobs still queued or running hold pictures and the analyser's time: let
    // them end before anything else starts.
    for (Stretch& stretch : stretches_)
        for (Job& job : stretch.pending)
            job.wait();
    stretches_.clear();
    if (failure)
        std::rethrow_exception(failure);
    if (readFailure_)
        std::rethrow_exception(readFailure_);
}

void OrderedDetection::readStretches(int reader, const Read& read) {
    std::exception_ptr failure;
    try {
        while (true) {
            std::size_t stretch = 0;
            {
                std::lock_guard lock(mutex_);
                if (abandoned_ || readFailure_ || nextToRead_ == stretches_.size())
                    break;
                stretch = nextToRead_++;
            }
            Batch batch;
            read(stretch, reader, [&](FrameSampler::DuePicture&& picture) {
                batch.push_back(std::move(picture));
                if (static_cast<int>(batch.size()) >= batchSize_)
                    submit(stretch, batch);
            });
            submit(stretch, batch);
            {
                std::lock_guard lock(mutex_);
                stretches_[stretch].read = true;
            }
            changed_.notify_all();
        }
    } catch (const Abandoned&) {
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        std::lock_guard lock(mutex_);
        if (!abandoned_ && !readFailure_)
            readFailure_ = failure;
    }
    changed_.notify_all();
}

// A few batches ahead keep every worker busy; more would only hold pictures.
// Batches not yet searched hold whole decoded pictures: one for each core
// and one ready to follow are enough.
bool OrderedDetection::roomFor(std::size_t stretch) const {
    if (stretches_[stretch].pending.size() >= depth_ || unsearched_ >= maxUnsearched_)
        return false;
    if (stretch <= taking_)
        return true;
    std::size_t ahead = 0;
    for (std::size_t i = taking_ + 1; i < stretches_.size(); ++i)
        ahead += stretches_[i].pending.size();
    return ahead < aheadBatches_;
}

void OrderedDetection::submit(std::size_t stretch, Batch& batch) {
    if (batch.empty())
        return;
    auto pictures = std::make_shared<Batch>(std::move(batch));
    batch.clear();
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return abandoned_ || readFailure_ || roomFor(stretch); });
        if (abandoned_ || readFailure_)
            throw Abandoned();
        ++unsearched_;
        stretches_[stretch].pending.push_back(
            workers_.submit([this, pictures] {
                // However the search ends, the batch no longer waits for it.
                const std::unique_ptr<OrderedDetection, void (*)(OrderedDetection*)> searched(
                    this, [](OrderedDetection* detection) {
                        {
                            std::lock_guard lock(detection->mutex_);
                            --detection->unsearched_;
                        }
                        detection->changed_.notify_all();
                    });
                return detect(*analyzer_, *pictures, cutThreshold_, restartsTracks_);
            }));
    }
    changed_.notify_all();
}

std::vector<OrderedDetection::Detected> OrderedDetection::detect(const FaceAnalyzer& analyzer, Batch& batch,
                                                                 double cutThreshold,
                                                                 const RestartsTracks& restartsTracks) {
    const std::size_t n = batch.size();
    std::vector<Detected> out(n);
    std::vector<bool> cutBefore(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        // Only the samples where a face is first seen need the colour copy.
        out[i].frame = FrameSampler::convertColourLater(std::move(batch[i]));
        out[i].thumb = LumaThumb(out[i].frame.luma);
        cutBefore[i] = i > 0 && out[i - 1].thumb.distance(out[i].thumb) > cutThreshold;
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
    // Only the print of a track's first face asks for the colour copy: the
    // decoded picture kept for it goes now where no track can start, rather
    // than wait to be taken. Tracks link as the taker links them, from the
    // faces of the sample before.
    for (std::size_t i = 0; i < n; ++i) {
        Detected& detected = out[i];
        if (detected.faces.empty()) {
            detected.frame.laterColour.reset();
            continue;
        }
        if (i == 0 || cutBefore[i] || (restartsTracks && restartsTracks(out[i - 1].frame.t, detected.frame.t)))
            continue;
        AnalysisPipeline::TrackerState before;
        for (const FaceSample& f : out[i - 1].faces)
            before.previous.emplace_back(0, f.box);
        std::vector<FaceSample> faces = detected.faces;
        if (AnalysisPipeline::trackFaces(faces, false, before).empty())
            detected.frame.laterColour.reset();
    }
    return out;
}

} // namespace vantrel
