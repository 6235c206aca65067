#pragma once
// The clip's own frames of a render, between intro and outro. The source is
// read forwards, one stretch of nearby kept time per reader, on one decode
// thread; a few workers compose frames side by side; the caller's thread hands
// them to the writer in order. The queues are bounded, so only a handful of
// frames are ever in flight.

#include "Media/DecodedFrame.h"
#include "Media/FFmpegHandles.h"
#include "Media/FrameDuration.h"
#include "Model/TimeSpan.h"
#include "Render/ComposedFrame.h"
#include "Render/CutList.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <opencv2/core.hpp>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

// The footage of one B-roll item as the loop reads it.
struct BRollFootage {
    std::string id;
    std::optional<std::filesystem::path> file; // resolved; none when unusable
    double offset = 0;                         // seconds into the footage where it starts showing
    double length = 0;                         // output seconds it shows

    bool operator==(const BRollFootage&) const = default;
};

class ClipFrameLoop {
public:
    // One clip frame to compose. Frames share the decoder's pictures; nothing
    // is copied.
    struct Frame {
        int64_t index = 0;      // clip frame number, 0 at the first kept instant
        double outputTime = 0;  // index x frame duration, the intro not counted
        double sourceTime = 0;
        DecodedFrame source;
        std::optional<DecodedFrame> broll;
    };

    // Draws one output frame into `out`, making it the output size. The
    // frame object is reused for later frames once the writer has taken it.
    using Composer = std::function<void(const Frame& frame, ComposedFrame& out)>;
    // Called once per worker, on the calling thread, before any frame, so a
    // worker may own state of its own (caches, scratch buffers).
    using ComposerFactory = std::function<Composer()>;
    // The B-roll item showing at an output time and the time inside its footage.
    using BRollLookup = std::function<std::optional<std::pair<std::string, double>>(double outputTime)>;
    // Takes each composed frame in order (yuv420p, BT.709, limited range).
    using Sink = std::function<void(const AVFrame& yuv420p)>;

    struct Input {
        std::filesystem::path source;
        CutList cuts;
        TimeSpan clipSpan;          // read when nothing is kept
        FrameDuration frameDuration;
        std::vector<BRollFootage> broll;
        BRollLookup brollAt;
    };

    struct Result {
        int64_t framesWritten = 0;
        cv::Mat poster; // BGRA; empty when no frame reached the poster time
    };

    // Writes the clip's frames: floor(duration / frame duration) of them, or
    // fewer when the source runs out of pictures. Errors of the source reader,
    // the composer and the sink end the loop and are thrown here once every
    // thread has stopped; a stop request ends it with OperationCancelled.
    // `workers` compose threads; 0 picks from the cores this process may use.
    static Result run(const Input& input, const ComposerFactory& composers, const Sink& sink, int workers = 0,
                      std::stop_token stop = {});

    // The range one reader covers for a stretch: 0.2 s past both ends, not below 0.
    static TimeSpan readRange(const TimeSpan& stretchSource);
    // The first frame at or after min(half the clip, 1 s): the poster frame.
    static int64_t posterFrame(double duration, FrameDuration frameDuration);
    // Compose threads for this process: half the cores it may run on (x264
    // takes the rest), at least 1, at most 6.
    static int defaultWorkers();
};

} // namespace vantrel
