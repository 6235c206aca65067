/*
 * Renders a clip's frames through three stages that share one Pipeline under one lock. A decoder
 * thread reads source and B-roll pictures in frame order and queues them. Worker threads compose
 * those frames and file them by index, and the calling thread passes them to the sink strictly in
 * index order. The decoder waits whenever it is a window ahead of the sink, and written frames
 * return to the workers as spares. The first error from any stage stops every stage, and it is
 * rethrown once all threads have joined.
 */
#include "Render/ClipFrameLoop.h"

#include "Media/MediaError.h"
#include "Media/SequentialFrames.h"
#include "Media/VantrelError.h"
#include "Support/UsableCores.h"


#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace vantrel {

namespace {

constexpr double readMargin = 0.2;
// Slack in seconds when deciding that an output time has reached a stretch's end, so float error
// at the boundary doesn't read that frame from the old reader.
constexpr double stretchEdge = 0.0001;

// Frames handed between the threads, under one lock: there are only a few
// threads and a few hundred frames a second, so one lock never contends.
struct Pipeline {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<ClipFrameLoop::Frame> toCompose;
    // Keyed by frame index, because workers finish out of order.
    std::map<int64_t, ComposedFrame> composed;
    std::vector<ComposedFrame> spare; // frames the writer is done with, drawn into again
    int64_t nextToWrite = 0;    // the sink's next frame
    int64_t endFrame = 0;       // frames the decoder will deliver in all (lowered when the source runs out)
    bool decodingDone = false;
    bool stopping = false;
    std::exception_ptr failure;
    cv::Mat poster;

    // Only the first error is kept; setting stopping wakes every wait, so all stages wind down.
    void fail(std::exception_ptr error) {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::move(error);
        stopping = true;
        changed.notify_all();
    }
};

// Reads the source and the B-roll footage forwards and queues the frames.
class Decoder {
public:
    Decoder(const ClipFrameLoop::Input& input, Pipeline& pipeline, int64_t frames, int64_t window)
        : input_(input), pipeline_(pipeline), frames_(frames), window_(window),
          stretches_(input.cuts.stretches()) {}

    // Opens the first reader; errors are thrown to the caller before any
    // thread starts.
    void open() {
        const TimeSpan first = stretches_.empty() ? input_.clipSpan : stretches_.front().source;
        const TimeSpan range = ClipFrameLoop::readRange(first);
        reader_ = std::make_unique<SequentialFrames>(input_.source, range.start, range.end);
        for (const BRollFootage& item : input_.broll) {
            if (!item.file) continue;
            // Erasing first lets a later item with the same id replace the earlier reader; an item
            // that fails to open leaves no reader for its id.
            brollReaders_.erase(item.id);
            try {
                brollReaders_[item.id] = std::make_unique<SequentialFrames>(
                    *item.file, item.offset, item.offset + std::max(0.0, item.length) + readMargin);
            } catch (const std::exception&) {
                // Footage that can't be opened shows no B-roll; the clip still renders.
                brollReaders_.erase(item.id);
            }
        }
    }

    void operator()() {
        try {
            run();
        } catch (...) {
            pipeline_.fail(std::current_exception());
        }
    }

private:
    void run() {
        const double fd = input_.frameDuration.seconds();
        const double tolerance = fd * 0.5;
        size_t k = 0;
        for (int64_t i = 0; i < frames_; ++i) {
            {
                std::unique_lock lock(pipeline_.mutex);
                // Example: with 4 workers the window is 10, so frame 15 waits until nextToWrite
                // reaches 6.
                pipeline_.changed.wait(lock, [&] { return pipeline_.stopping || i - pipeline_.nextToWrite < window_; });
                if (pipeline_.stopping) return;
            }
            ClipFrameLoop::Frame frame;
            frame.index = i;
            frame.outputTime = fd * static_cast<double>(i);
            frame.sourceTime = input_.cuts.sourceTime(frame.outputTime);
            // The reader moves on by at most one stretch per frame, and the old reader is released
            // before the next one opens.
            if (k + 1 < stretches_.size() && frame.outputTime >= stretches_[k].output.end - stretchEdge) {
                ++k;
                reader_.reset();
                const TimeSpan range = ClipFrameLoop::readRange(stretches_[k].source);
                reader_ = std::make_unique<SequentialFrames>(input_.source, range.start, range.end);
            }
            const DecodedFrame* picture = reader_->frame(frame.sourceTime, tolerance);
            if (!picture) {
                // The source has no picture here: the clip's part ends early.
                std::lock_guard lock(pipeline_.mutex);
                // Lowering endFrame lets the sink stop after the last frame that was queued; after
                // the break, decoding is still marked done.
                pipeline_.endFrame = i;
                break;
            }
            frame.source = *picture;
            frame.broll = brollFrame(frame.outputTime, tolerance);
            std::lock_guard lock(pipeline_.mutex);
            pipeline_.toCompose.push_back(std::move(frame));
            pipeline_.changed.notify_all();
        }
        std::lock_guard lock(pipeline_.mutex);
        pipeline_.decodingDone = true;
        pipeline_.changed.notify_all();
    }

    std::optional<DecodedFrame> brollFrame(double t, double tolerance) {
        if (!input_.brollAt) return std::nullopt;
        const auto showing = input_.brollAt(t);
        if (!showing) return std::nullopt;
        const auto reader = brollReaders_.find(showing->first);
        if (reader == brollReaders_.end()) return std::nullopt;
        try {
            if (const DecodedFrame* picture = reader->second->frame(showing->second, tolerance)) return *picture;
        } catch (const std::exception&) {
            // An unreadable B-roll frame is left out of this frame only.
        }
        return std::nullopt;
    }

    const ClipFrameLoop::Input& input_;
    Pipeline& pipeline_;
    int64_t frames_;
    int64_t window_;
    std::vector<CutList::Stretch> stretches_;
    std::unique_ptr<SequentialFrames> reader_;
    std::map<std::string, std::unique_ptr<SequentialFrames>> brollReaders_;
};

void composeFrames(Pipeline& pipeline, const ClipFrameLoop::Composer& compose, int64_t posterFrame) {
    try {
        while (true) {
            ClipFrameLoop::Frame frame;
            ComposedFrame out;
            {
                std::unique_lock lock(pipeline.mutex);
                pipeline.changed.wait(lock, [&] {
                    return pipeline.stopping || !pipeline.toCompose.empty() || pipeline.decodingDone;
                });
                // A worker returns once decoding is done and the queue is empty, or at once on
                // stopping.
                if (pipeline.stopping || pipeline.toCompose.empty()) return;
                frame = std::move(pipeline.toCompose.front());
                pipeline.toCompose.pop_front();
                if (!pipeline.spare.empty()) {
                    out = std::move(pipeline.spare.back());
                    pipeline.spare.pop_back();
                }
            }
            compose(frame, out);
            if (!out) throw VantrelError::writerFailed("pixel buffer");
            cv::Mat poster;
            // The poster is copied before the frame is handed on, because written frames are drawn
            // into again.
            if (frame.index == posterFrame) poster = out.bgra();
            std::lock_guard lock(pipeline.mutex);
            if (!poster.empty()) pipeline.poster = std::move(poster);
            pipeline.composed.emplace(frame.index, std::move(out));
            pipeline.changed.notify_all();
        }
    } catch (...) {
        pipeline.fail(std::current_exception());
    }
}

} // namespace

TimeSpan ClipFrameLoop::readRange(const TimeSpan& stretchSource) {
    // Example: a stretch from 0.1 to 5.0 s is read from 0 to 5.2.
    return {std::max(0.0, stretchSource.start - readMargin), stretchSource.end + readMargin};
}

int64_t ClipFrameLoop::posterFrame(double duration, FrameDuration frameDuration) {
    const double at = std::min(std::max(duration, 0.0) * 0.5, 1.0);
    const double fd = frameDuration.seconds();
    // The ceiling is adjusted both ways so float rounding can't put it one frame off. The result
    // is the smallest i with i × fd ≥ at; at 25 fps a 1.2 s clip gives frame 15.
    auto i = static_cast<int64_t>(std::ceil(at / fd));
    while (i > 0 && fd * static_cast<double>(i - 1) >= at) --i;
    while (fd * static_cast<double>(i) < at) ++i;
    return i;
}

int ClipFrameLoop::defaultWorkers() {
    // Example: 16 usable cores give 6 workers, 4 cores give 2, and 1 core gives 1.
    return std::clamp(static_cast<int>(usableCores()) / 2, 1, 6);
}

ClipFrameLoop::Result ClipFrameLoop::run(const Input& input, const ComposerFactory& composers, const Sink& sink,
                                         int workers, std::stop_token stop) {
    if (stop.stop_requested()) throw OperationCancelled();
    const int64_t frames = input.frameDuration.framesIn(input.cuts.duration());
    if (workers <= 0) workers = defaultWorkers();

    Pipeline pipeline;
    pipeline.endFrame = frames;
    // Room for every worker's frame, one waiting for each, and one being written.
    const int64_t window = 2 * workers + 2;
    Decoder decoder(input, pipeline, frames, window);
    // The decoder is opened before the empty-clip return, so an unreadable source still throws
    // when no frame would be written.
    decoder.open();
    Result result;
    if (frames <= 0) return result;

    std::vector<Composer> own;
    for (int w = 0; w < workers; ++w) own.push_back(composers());
    const int64_t poster = posterFrame(input.cuts.duration(), input.frameDuration);

    std::stop_callback onStop(stop, [&] { pipeline.fail(std::make_exception_ptr(OperationCancelled())); });
    std::vector<std::jthread> threads;
    // Threads end before the pipeline they share goes away, whatever is thrown.
    struct Join {
        Pipeline& pipeline;
        std::vector<std::jthread>& threads;
        // Setting stopping first wakes threads blocked in a wait, so the joins can finish. This
        // guard is destroyed before the decoder, the composers and the pipeline.
        ~Join() {
            {
                std::lock_guard lock(pipeline.mutex);
                pipeline.stopping = true;
                pipeline.changed.notify_all();
            }
            for (auto& thread : threads)
                if (thread.joinable()) thread.join();
        }
    } join{pipeline, threads};

    threads.emplace_back([&decoder] { decoder(); });
    for (const Composer& compose : own)
        threads.emplace_back([&pipeline, &compose, poster] { composeFrames(pipeline, compose, poster); });

    for (int64_t next = 0;; ++next) {
        ComposedFrame frame;
        {
            std::unique_lock lock(pipeline.mutex);
            pipeline.changed.wait(lock, [&] {
                return pipeline.failure || pipeline.composed.contains(next) || next >= pipeline.endFrame;
            });
            if (pipeline.failure) std::rethrow_exception(pipeline.failure);
            const auto found = pipeline.composed.find(next);
            // When there is no failure and no frame, next has reached endFrame and every frame has
            // been written.
            if (found == pipeline.composed.end()) break;
            frame = std::move(found->second);
            pipeline.composed.erase(found);
            // nextToWrite is advanced before the sink runs outside the lock, so decoding and
            // composing go on while this frame is written.
            pipeline.nextToWrite = next + 1;
            pipeline.changed.notify_all();
        }
        if (stop.stop_requested()) throw OperationCancelled();
        sink(frame.yuv());
        ++result.framesWritten;
        std::lock_guard lock(pipeline.mutex);
        pipeline.spare.push_back(std::move(frame));
    }
    std::lock_guard lock(pipeline.mutex);
    // The poster stays empty when the poster frame lies at or beyond endFrame.
    result.poster = pipeline.poster;
    return result;
}

} // namespace vantrel
