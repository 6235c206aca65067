#pragma once
// Finding faces in a stretch of samples: the costly steps (converting frames,
// searching them) run on worker threads, while the order-dependent steps take
// the results in frame order on the calling thread.

#include "Analysis/AnalysisFrame.h"
#include "Analysis/FaceAnalyzer.h"
#include "Analysis/FaceSample.h"
#include "Analysis/FrameSampler.h"
#include "Analysis/LumaThumb.h"
#include "Analysis/WorkerPool.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace vantrel {

// Consecutive samples go to one job: its first frame, and any frame after a
// cut, is searched whole; the others first around the faces of the frame
// searched before, and every second one within a shot not at all (bridge).
class OrderedDetection {
public:
    // Takes a picture of the given stretch (see run) with its thumbnail and faces.
    using Consume =
        std::function<void(std::size_t stretch, AnalysisFrame&, const LumaThumb&, std::vector<FaceSample>&&)>;
    using Push = std::function<void(FrameSampler::DuePicture&&)>;
    // Whether the taker starts its face tracks afresh at the sample at `t`,
    // the one before it in the same stretch being at `before` (besides at
    // cuts). Called on worker threads.
    using RestartsTracks = std::function<bool(double before, double t)>;

    // A frame keeps its decoded picture for the colour copy only where the
    // taker may start a face track (see AnalysisPipeline::trackFaces): at a
    // stretch's or batch's first sample, after a cut, where `restartsTracks`
    // says so, and where a face does not continue one of the sample before.
    // Elsewhere the picture goes back to its decoder as soon as it is searched.
    OrderedDetection(std::shared_ptr<const FaceAnalyzer> analyzer, int batchSize, double cutThreshold, Consume consume,
                     RestartsTracks restartsTracks = nullptr);
    ~OrderedDetection();
    OrderedDetection(const OrderedDetection&) = delete;
    OrderedDetection& operator=(const OrderedDetection&) = delete;

    // Reads stretch after stretch: `read(stretch, reader, push)` is called for
    // each stretch 0 … count − 1 on one of `readers` threads of its own (the
    // reader's number, 0 … readers − 1, tells which of them) and hands over
    // that stretch's pictures with `push`. Meanwhile this thread calls
    // `consume` for every picture, stretch by stretch in the order pushed,
    // until every stretch is read and taken, so decoding never waits for the
    // order-dependent steps. Stretches ahead of the one being taken hold at
    // most `aheadBatches` batches between them. What `read` or `consume` throws
    // comes out here once the jobs started are done; the rest is dropped. The
    // first picture of every stretch is searched whole.
    using Read = std::function<void(std::size_t stretch, int reader, const Push&)>;
    void run(std::size_t count, int readers, int aheadBatches, const Read& read);

private:
    struct Detected {
        AnalysisFrame frame;
        LumaThumb thumb;
        std::vector<FaceSample> faces;
    };
    using Batch = std::vector<FrameSampler::DuePicture>;
    using Job = std::future<std::vector<Detected>>;

    struct Stretch {
        std::deque<Job> pending;
        bool read = false;
    };

    void readStretches(int reader, const Read& read);
    void submit(std::size_t stretch, Batch& batch);
    bool roomFor(std::size_t stretch) const;
    static std::vector<Detected> detect(const FaceAnalyzer& analyzer, Batch& batch, double cutThreshold,
                                        const RestartsTracks& restartsTracks);

    std::shared_ptr<const FaceAnalyzer> analyzer_;
    Consume consume_;
    RestartsTracks restartsTracks_;
    int batchSize_;
    double cutThreshold_;
    int openCvThreads_;
    WorkerPool workers_;
    std::size_t depth_;

    // One run's state, under the mutex.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Stretch> stretches_;
    std::size_t nextToRead_ = 0;
    std::size_t taking_ = 0;          // the stretch being consumed
    std::size_t aheadBatches_ = 0;
    std::size_t unsearched_ = 0;      // batches submitted and not yet searched
    std::size_t maxUnsearched_ = 1;
    bool abandoned_ = false;          // the taker failed: readers stop at their next batch
    std::exception_ptr readFailure_;
};

} // namespace vantrel
