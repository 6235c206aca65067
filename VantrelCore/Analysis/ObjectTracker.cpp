#include "Analysis/ObjectTracker.h"

#include "Analysis/FrameSampler.h"
#include "Media/MediaError.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/tracking.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vantrel::ObjectTracker {

namespace {

constexpr int patchSide = 32;
// The tracker works on frames of at most this width: the path is a crop's
// centre, which needs no finer detail, and the correlation filters cost per pixel.
constexpr int trackingWidth = 320;

cv::Rect pixelBox(const NormRect& r, const cv::Size& size) {
    const cv::Rect box(static_cast<int>(std::lround(r.x * size.width)), static_cast<int>(std::lround(r.y * size.height)),
                       std::max(1, static_cast<int>(std::lround(r.w * size.width))),
                       std::max(1, static_cast<int>(std::lround(r.h * size.height))));
    return box & cv::Rect(0, 0, size.width, size.height);
}

cv::Mat patch(const cv::Mat& frame, const cv::Rect& box) {
    cv::Mat grey, scaled;
    cv::cvtColor(frame(box), grey, cv::COLOR_BGR2GRAY);
    cv::resize(grey, scaled, cv::Size(patchSide, patchSide), 0, 0, cv::INTER_AREA);
    scaled.convertTo(scaled, CV_32F);
    return scaled;
}

// The tracker gives no score of its own: ours is the normalised correlation of
// the tracked patch with the seed patch (flat patches compare by brightness).
double matchScore(const cv::Mat& seed, const cv::Mat& current) {
    cv::Scalar meanA, devA, meanB, devB;
    cv::meanStdDev(seed, meanA, devA);
    cv::meanStdDev(current, meanB, devB);
    if (devA[0] < 1e-3 || devB[0] < 1e-3)
        return 1.0 - std::min(std::abs(meanA[0] - meanB[0]) / 255.0, 1.0);
    const double n = static_cast<double>(seed.total());
    const double covariance = (seed - meanA[0]).dot(current - meanB[0]) / n;
    return std::max(0.0, covariance / (devA[0] * devB[0]));
}

} // namespace

std::vector<Point> smooth(const std::vector<Point>& path, double fps) {
    if (path.size() < 3)
        return path;
    const long whole = std::isfinite(fps) ? static_cast<long>(fps) : 1;
    const long radius = whole >= 2 ? whole / 2 : 1;
    std::vector<Point> result = path;
    const long n = static_cast<long>(path.size());
    for (long i = 0; i < n; ++i) {
        const long from = std::max(i - radius, 0L), to = std::min(i + radius, n - 1);
        double x = 0, y = 0;
        for (long j = from; j <= to; ++j) {
            x += path[static_cast<std::size_t>(j)].x;
            y += path[static_cast<std::size_t>(j)].y;
        }
        result[static_cast<std::size_t>(i)].x = x / static_cast<double>(to - from + 1);
        result[static_cast<std::size_t>(i)].y = y / static_cast<double>(to - from + 1);
    }
    return result;
}

std::vector<Point> track(const std::filesystem::path& source, const TimeSpan& span, const NormRect& seed, double fps,
                         const std::function<void(double)>& progress, std::stop_token stop) {
    std::vector<Point> path;
    if (!(fps > 0) || !std::isfinite(fps))
        return path;
    const double step = 1.0 / fps;
    const double tolerance = 0.5 / fps;
    const double duration = std::max(span.end - span.start, 0.1);
    double t = span.start;
    bool finished = span.start > span.end;
    cv::Ptr<cv::TrackerCSRT> tracker;
    cv::Mat seedPatch;

    // One tracking step on the frame in force at t; false once the subject is lost.
    const auto trackOn = [&](const cv::Mat& full) {
        if (stop.stop_requested())
            throw OperationCancelled();
        cv::Mat frame = full;
        if (full.cols > trackingWidth)
            cv::resize(full, frame, cv::Size(trackingWidth, std::max(1, full.rows * trackingWidth / full.cols)), 0, 0,
                       cv::INTER_AREA);
        double score = 0;
        cv::Rect box;
        if (!tracker) {
            box = pixelBox(seed, frame.size());
            if (box.area() <= 0)
                return false;
            tracker = cv::TrackerCSRT::create();
            tracker->init(frame, box);
            seedPatch = patch(frame, box);
            score = 1;
        } else {
            if (!tracker->update(frame, box))
                return false;
            box &= cv::Rect(0, 0, frame.cols, frame.rows);
            if (box.area() <= 0)
                return false;
            score = matchScore(seedPatch, patch(frame, box));
        }
        if (score <= lostBelow)
            return false;
        path.push_back(Point{t, (box.x + box.width / 2.0) / frame.cols, (box.y + box.height / 2.0) / frame.rows});
        if (progress)
            progress((t - span.start) / duration);
        t += step;
        return t <= span.end;
    };

    std::optional<AnalysisFrame> current;
    // Every frame is read; a step takes the last frame at or before its time plus
    // half a step, or the first frame when none is that early.
    try {
        FrameSampler::sample(
            source, TimeSpan{span.start, span.end + 0.2}, 1000,
            [&](AnalysisFrame&& frame) {
                if (finished)
                    throw OperationCancelled();
                while (current && frame.t > t + tolerance && !finished)
                    finished = !trackOn(current->colour);
                if (finished)
                    throw OperationCancelled();
                current = std::move(frame);
            },
            stop);
    } catch (const OperationCancelled&) {
        if (!finished || stop.stop_requested())
            throw;
    }
    while (current && !finished)
        finished = !trackOn(current->colour);
    return smooth(path, fps);
}

} // namespace vantrel::ObjectTracker
