/*
 * Runs the session's background helpers and hands their results back through queued calls on each
 * object's own thread. Each helper counts its runs in run_. A new run or the destructor bumps that
 * count first, so a result queued by an older run finds the count changed and is dropped instead
 * of reaching its callback. TrackerFollower stops its worker through the jthread's stop token and
 * then joins it, while DecodedStills only joins.
 */
#include "SessionWorkers.h"

#include "Analysis/ObjectTracker.h"
#include "Media/SequentialFrames.h"
#include "Media/VantrelError.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace vantrel {

void TimerTicks::start(std::chrono::milliseconds every, std::function<void()> tick) {
    // Drops the connection of any earlier tick, so after a restart only the newest callback fires.
    timer_.disconnect();
    QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
    timer_.start(every);
}

void TimerTicks::stop() { timer_.stop(); }

TrackerFollower::~TrackerFollower() { cancel(); }

void TrackerFollower::cancel() {
    // Bumped before joining, so a result the old worker has already queued no longer matches and
    // is ignored.
    ++run_;
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join(); // the tracker checks for the stop at every step
    }
}

void TrackerFollower::follow(const FollowRequest& request, std::function<void(FollowResult)> done) {
    cancel();
    // Read after cancel's bump, so this number stays current until the next follow or cancel.
    const int run = run_;
    worker_ = std::jthread([this, request, done = std::move(done), run](std::stop_token stop) {
        FollowResult result;
        try {
            std::vector<CropOverride::Point> path;
            for (const auto& p : ObjectTracker::track(request.source, request.span, request.seed, request.fps, {}, stop))
                path.push_back({p.t, p.x, p.y});
            result = std::move(path);
        } catch (const VantrelError& error) {
            // A cancelled track ends silently; other tracker errors come back as their
            // description.
            if (error.kind() == VantrelError::Kind::cancelled) return;
            result = error.errorDescription();
        } catch (const std::exception& error) {
            result = std::string(error.what());
        }
        // A stop that came too late to interrupt the tracker still keeps its result from being
        // delivered.
        if (stop.stop_requested()) return;
        QMetaObject::invokeMethod(
            this, [this, run, done, result = std::move(result)] {
                if (run == run_) done(result);
            },
            Qt::QueuedConnection);
    });
}

DecodedStills::~DecodedStills() {
    ++run_;
    if (worker_.joinable()) worker_.join();
}

QImage DecodedStills::frameAt(const std::filesystem::path& source, double t, int maxSide) {
    try {
        SequentialFrames frames(source, t, t + 1);
        const DecodedFrame* frame = frames.frame(t, 0);
        if (!frame || frame->width() <= 0 || frame->height() <= 0) return {};
        // Fits the longer side into maxSide and never enlarges. A 1920×1080 frame with maxSide 480
        // gets scale 0.25 and becomes 480×270, and each side stays at least 1 pixel.
        const double scale = std::min(1.0, double(maxSide) / std::max(frame->width(), frame->height()));
        const int width = std::max(1, int(std::lround(frame->width() * scale)));
        const int height = std::max(1, int(std::lround(frame->height() * scale)));
        const cv::Mat bgr = frame->image(DecodedFrame::Format::bgr, width, height);
        // The copy detaches the image from the Mat's buffer, which is freed when this returns.
        return QImage(bgr.data, bgr.cols, bgr.rows, int(bgr.step), QImage::Format_BGR888).copy();
    } catch (const std::exception&) {
        return {};
    }
}

void DecodedStills::load(const std::filesystem::path& source, double t, int maxSide, std::function<void(QImage)> done) {
    // Bumped before waiting, so the earlier load's queued still is dropped even if it lands
    // meanwhile.
    const int run = ++run_;
    if (worker_.joinable()) worker_.join(); // one frame: short
    worker_ = std::jthread([this, source, t, maxSide, run, done = std::move(done)] {
        QImage still = frameAt(source, t, maxSide);
        QMetaObject::invokeMethod(
            this, [this, run, done, still = std::move(still)] {
                if (run == run_) done(still);
            },
            Qt::QueuedConnection);
    });
}

} // namespace vantrel
