#include "Render/ClipFrameLoop.h"

#include "Media/MediaError.h"
#include "Media/SequentialFrames.h"
#include "Media/VantrelError.h"

#include <sched.h>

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
constexpr double stretchEdge = 0.0001;

struct Composed {
    ffmpeg::Frame yuv;
};

// Frames handed between the threads, under one lock: there are only a few
// threads and a few hundred frames a second, so one lock never contends.
struct Pipeline {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<ClipFrameLoop::Frame> toCompose;
    std::map<int64_t, Composed> composed;
    int64_t nextToWrite = 0;    // the sink's next frame
    int64_t endFrame = 0;       // frames the decoder will deliver in all (lowered when the source runs out)
    bool decodingDone = false;
    bool stopping = false;
    std::exception_ptr failure;
    cv::Mat poster;

    void fail(std::exception_ptr error) {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::move(error);
        stopping = true;
        changed.notify_all();
    }
};

// BGRA to the encoder's yuv420p, BT.709 limited range, as the writer converts.
class YuvConverter {
public:
    YuvConverter(int width, int height) : width_(width), height_(height) {
        context_.reset(sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P,
                                      SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
        if (!context_) throw VantrelError::writerFailed("pixel buffer");
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(context_.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    }

    ffmpeg::Frame convert(const cv::Mat& bgra) const {
        if (bgra.type() != CV_8UC4 || bgra.cols != width_ || bgra.rows != height_)
            throw VantrelError::writerFailed("pixel buffer");
        ffmpeg::Frame frame = ffmpeg::makeFrame();
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = width_;
        frame->height = height_;
        frame->color_primaries = AVCOL_PRI_BT709;
        frame->color_trc = AVCOL_TRC_BT709;
        frame->colorspace = AVCOL_SPC_BT709;
        frame->color_range = AVCOL_RANGE_MPEG;
        if (av_frame_get_buffer(frame.get(), 0) < 0) throw VantrelError::writerFailed("pixel buffer");
        const uint8_t* source[4] = {bgra.data, nullptr, nullptr, nullptr};
        const int stride[4] = {static_cast<int>(bgra.step[0]), 0, 0, 0};
        sws_scale(context_.get(), source, stride, 0, height_, frame->data, frame->linesize);
        return frame;
    }

private:
    int width_;
    int height_;
    ffmpeg::ScaleContext context_;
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
                pipeline_.changed.wait(lock, [&] { return pipeline_.stopping || i - pipeline_.nextToWrite < window_; });
                if (pipeline_.stopping) return;
            }
            ClipFrameLoop::Frame frame;
            frame.index = i;
            frame.outputTime = fd * static_cast<double>(i);
            frame.sourceTime = input_.cuts.sourceTime(frame.outputTime);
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

void composeFrames(const ClipFrameLoop::Input& input, Pipeline& pipeline, const ClipFrameLoop::Composer& compose,
                   int64_t posterFrame) {
    try {
        const YuvConverter converter(input.width, input.height);
        cv::Mat bgra(input.height, input.width, CV_8UC4);
        while (true) {
            ClipFrameLoop::Frame frame;
            {
                std::unique_lock lock(pipeline.mutex);
                pipeline.changed.wait(lock, [&] {
                    return pipeline.stopping || !pipeline.toCompose.empty() || pipeline.decodingDone;
                });
                if (pipeline.stopping || pipeline.toCompose.empty()) return;
                frame = std::move(pipeline.toCompose.front());
                pipeline.toCompose.pop_front();
            }
            compose(frame, bgra);
            Composed result{converter.convert(bgra)};
            std::lock_guard lock(pipeline.mutex);
            if (frame.index == posterFrame) pipeline.poster = bgra.clone();
            pipeline.composed.emplace(frame.index, std::move(result));
            pipeline.changed.notify_all();
        }
    } catch (...) {
        pipeline.fail(std::current_exception());
    }
}

} // namespace

TimeSpan ClipFrameLoop::readRange(const TimeSpan& stretchSource) {
    return {std::max(0.0, stretchSource.start - readMargin), stretchSource.end + readMargin};
}

int64_t ClipFrameLoop::posterFrame(double duration, FrameDuration frameDuration) {
    const double at = std::min(std::max(duration, 0.0) * 0.5, 1.0);
    const double fd = frameDuration.seconds();
    auto i = static_cast<int64_t>(std::ceil(at / fd));
    while (i > 0 && fd * static_cast<double>(i - 1) >= at) --i;
    while (fd * static_cast<double>(i) < at) ++i;
    return i;
}

int ClipFrameLoop::defaultWorkers() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    if (cores <= 0) cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(cores / 2, 1, 6);
}

ClipFrameLoop::Result ClipFrameLoop::run(const Input& input, const ComposerFactory& composers, const Sink& sink,
                                         Settings settings, std::stop_token stop) {
    if (stop.stop_requested()) throw OperationCancelled();
    const int64_t frames = input.frameDuration.framesIn(input.cuts.duration());
    const int workers = settings.workers > 0 ? settings.workers : defaultWorkers();

    Pipeline pipeline;
    pipeline.endFrame = frames;
    // Room for every worker's frame, one waiting for each, and one being written.
    const int64_t window = 2 * workers + 2;
    Decoder decoder(input, pipeline, frames, window);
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
        threads.emplace_back([&input, &pipeline, &compose, poster] { composeFrames(input, pipeline, compose, poster); });

    for (int64_t next = 0;; ++next) {
        Composed frame;
        {
            std::unique_lock lock(pipeline.mutex);
            pipeline.changed.wait(lock, [&] {
                return pipeline.failure || pipeline.composed.contains(next) || next >= pipeline.endFrame;
            });
            if (pipeline.failure) std::rethrow_exception(pipeline.failure);
            const auto found = pipeline.composed.find(next);
            if (found == pipeline.composed.end()) break;
            frame = std::move(found->second);
            pipeline.composed.erase(found);
            pipeline.nextToWrite = next + 1;
            pipeline.changed.notify_all();
        }
        if (stop.stop_requested()) throw OperationCancelled();
        sink(*frame.yuv);
        ++result.framesWritten;
    }
    std::lock_guard lock(pipeline.mutex);
    result.poster = pipeline.poster;
    return result;
}

} // namespace vantrel
