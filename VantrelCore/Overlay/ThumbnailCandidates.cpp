/*
 * Chooses candidate thumbnail frames from a span of the source. Sample times are spread evenly
 * across the span. Each frame is decoded, shrunk to at most 1280 px on its longer side and scored
 * by frameScore, which weighs sharpness, exposure and, for the tallest face, its size, eye
 * openness and shape. pick keeps the best frames that lie far enough apart, and candidates writes
 * them as JPEG files and returns their records. A decode error drops one frame, or every frame if
 * the file cannot be opened, instead of failing.
 */
#include "Overlay/ThumbnailMaker.h"

#include "Media/FrameGrabber.h"
#include "Media/VideoDecoder.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fs = std::filesystem;

namespace vantrel::ThumbnailMaker {

namespace {
constexpr int largestSide = 1280;

// The first frame at or after a time (0 before it, 0.1 s after it allowed).
std::optional<DecodedFrame> frameAt(VideoDecoder& decoder, double time) {
    decoder.seek(time);
    std::optional<DecodedFrame> frame;
    while ((frame = decoder.next())) {
        // Frames before the time are skipped; the 0.0005 s tolerance still accepts a frame whose
        // timestamp lands a hair below the time asked for.
        if (frame->time() >= time - 0.0005) return frame;
    }
    return std::nullopt;
}

cv::Mat fitted(const DecodedFrame& frame) {
    const int w = frame.width(), h = frame.height();
    // The scale is capped at 1, so small frames keep their size. For example, 1920×1080 gives a
    // scale of 0.667 and a 1280×720 image.
    const double scale = std::min(1.0, double(largestSide) / std::max(w, h));
    return frame.image(DecodedFrame::Format::bgr, std::max(1, int(std::lround(w * scale))),
                       std::max(1, int(std::lround(h * scale))));
}
} // namespace

std::vector<double> sampleTimes(const TimeSpan& span, int samples) {
    const double length = std::max(0.0, span.end - span.start);
    std::vector<double> times;
    // Splits the span into samples + 1 equal steps and leaves out both ends. For example, span
    // 10…20 with 4 samples gives 12, 14, 16 and 18. Zero or negative samples give no times.
    for (int i = 1; i <= samples; ++i) times.push_back(span.start + length / (samples + 1) * i);
    return times;
}

std::string candidateName(double seconds) {
    char name[64];
    // Pads to nine characters with three decimals; for example, 12.5 s becomes
    // "candidate-00012.500.jpg".
    std::snprintf(name, sizeof name, "candidate-%09.3f.jpg", seconds);
    return name;
}

std::vector<Sample> pick(std::vector<Sample> samples, double spanLength, int count) {
    // A stable sort by descending score, so samples with equal scores keep their incoming time
    // order.
    std::stable_sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.score > b.score; });
    // For example, a 60 s span with count 3 needs samples 10 s apart. With count ≤ 0 the gap is 0,
    // and the loop below stops before picking anything.
    const double gap = count > 0 ? spanLength / (2.0 * count) : 0;
    std::vector<Sample> picked;
    for (auto& sample : samples) {
        if (int(picked.size()) >= count) break;
        const bool apart = std::all_of(picked.begin(), picked.end(),
                                       [&](const Sample& p) { return std::abs(sample.time - p.time) >= gap; });
        // Greedy choice: a lower-scoring sample closer than the gap to any pick is dropped, so
        // fewer than count samples can come back.
        if (apart) picked.push_back(std::move(sample));
    }
    std::stable_sort(picked.begin(), picked.end(), [](const Sample& a, const Sample& b) { return a.time < b.time; });
    return picked;
}

std::pair<double, double> sharpnessAndBrightness(const cv::Mat& frame) {
    if (frame.empty() || frame.cols < 1) return {0, 0.5};
    // Keeps the aspect ratio at a width of 256; for example, 1280×720 becomes 256×144.
    const int rows = std::max(1, int(256.0 * frame.rows / frame.cols));
    cv::Mat grey, small;
    if (frame.channels() == 1) grey = frame;
    else cv::cvtColor(frame, grey, frame.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    cv::resize(grey, small, cv::Size(256, rows), 0, 0, cv::INTER_LINEAR);
    // With fewer than three rows there is no interior row for the Laplacian.
    if (rows < 3) return {0, 0.5};
    double sum = 0, lSum = 0, lSquares = 0;
    long n = 0;
    for (int y = 1; y <= rows - 2; ++y) {
        const auto* above = small.ptr<uchar>(y - 1);
        const auto* row = small.ptr<uchar>(y);
        const auto* below = small.ptr<uchar>(y + 1);
        for (int x = 1; x <= 254; ++x) {
            const double p = row[x];
            // A four-neighbour Laplacian over interior pixels only. Brightness is also averaged
            // over those same interior pixels.
            const double l = row[x - 1] + row[x + 1] + above[x] + below[x] - 4 * p;
            sum += p;
            lSum += l;
            lSquares += l * l;
            ++n;
        }
    }
    const double mean = lSum / n;
    // The variance of the Laplacian, scaled by 1/250 and capped at 1.
    const double sharpness = std::min((lSquares / n - mean * mean) / 250, 1.0);
    return {sharpness, sum / n / 255};
}

std::optional<double> regionOpenness(const std::vector<cv::Point2d>& points) {
    // Fewer than four landmarks give no measure of openness.
    if (points.size() < 4) return std::nullopt;
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const auto& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (maxX - minX == 0) return std::nullopt;
    // Openness is the height-to-width ratio of the landmarks' bounding box. Zero width gives none,
    // which avoids a division by zero.
    return (maxY - minY) / (maxX - minX);
}

double eyeOpenness(const std::vector<cv::Point2d>& leftEye, const std::vector<cv::Point2d>& rightEye) {
    double total = 0;
    int count = 0;
    for (const auto* eye : {&leftEye, &rightEye})
        if (auto openness = regionOpenness(*eye)) {
            total += *openness;
            ++count;
        }
    // Averages only the eyes that could be measured; with neither eye measured the result is 0.
    return count ? total / count : 0;
}

FrameScore frameScore(const cv::Mat& frame, const FaceFinder& faces) {
    std::vector<ThumbnailFace> found;
    if (faces) {
        try {
            found = faces(frame);
        } catch (const std::exception&) {
            found.clear();  // a failed detection finds no face
        }
    }
    const auto [sharpness, brightness] = sharpnessAndBrightness(frame);
    // Exposure is 1 at mid grey and falls linearly to 0 once brightness is about 0.455 away from
    // 0.5. For example, brightness 0.3 gives 0.56.
    const double exposure = std::max(0.0, 1 - 2.2 * std::abs(brightness - 0.5));
    // A frame without a face scores only a quarter of its sharpness times exposure.
    if (found.empty()) return {0.25 * sharpness * exposure, std::nullopt};

    const ThumbnailFace* tallest = &found.front();
    for (const auto& face : found)
        if (face.box.h > tallest->box.h) tallest = &face;
    const NormRect& box = tallest->box;
    // Size is best when the face is 0.34 of the frame height and drops to 0 at 0 or at 0.68 and
    // above.
    const double size = std::max(0.0, 1 - std::abs(box.h - 0.34) / 0.34);
    const double e = (eyeOpenness(tallest->leftEye, tallest->rightEye) - 0.12) / 0.14;
    // Openness 0.12 or below gives the floor of 0.2, and 0.26 or above gives 1. For example, 0.19
    // gives e = 0.5 and a factor of 0.6.
    const double eyes = e < 0 ? 0.2 : 0.2 + 0.8 * std::min(e, 1.0);
    // Width over height, relative to 0.75 and capped at 1. The 0.01 floor keeps a zero-height box
    // from dividing by zero.
    const double shape = std::min(1.0, (box.w / std::max(box.h, 0.01)) / 0.75);
    return {shape * (0.5 + 0.5 * exposure) * sharpness * (0.35 + 0.65 * size) * eyes, box};
}

std::vector<ThumbnailCandidate> candidates(const fs::path& source, const TimeSpan& span, int samples, int count,
                                           const fs::path& into, const FaceFinder& faces) {
    fs::create_directories(into);
    // Resolved once, so a default detector is built a single time for all samples.
    const FaceFinder finder = faceFinderOrDefault(faces);
    std::vector<Sample> scored;
    try {
        VideoDecoder decoder(source);
        for (double time : sampleTimes(span, samples)) {
            try {
                const auto frame = frameAt(decoder, time);
                if (!frame) continue;
                cv::Mat image = fitted(*frame);
                const FrameScore score = frameScore(image, finder);
                // Records the time of the frame actually decoded, which can lie after the time
                // asked for.
                scored.push_back({frame->time(), score.score, score.face, std::move(image)});
            } catch (const std::exception&) {
                // A frame that cannot be decoded takes no part.
            }
        }
    } catch (const std::exception&) {
        // Nothing in the file can be decoded: no candidates.
    }

    std::vector<ThumbnailCandidate> result;
    for (const auto& sample : pick(std::move(scored), std::max(0.0, span.end - span.start), count)) {
        const std::string name = candidateName(sample.time);
        FrameGrabber::writeJPEG(sample.image, into / name, 0.9);
        // The score is rounded to two decimals (0.456 becomes 0.46). The name is relative to the
        // folder.
        result.push_back({sample.time, std::round(sample.score * 100) / 100, sample.face, name});
    }
    return result;
}

} // namespace vantrel::ThumbnailMaker
