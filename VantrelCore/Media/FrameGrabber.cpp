/*
 * Picks times around a moment, decodes the frame nearest each time and writes each as a JPEG still
 * named after that frame's own time. NearestFrame keeps one decoder and the frames on either side
 * of the last time asked. Rising times are served by decoding onward, and only a time behind those
 * frames or more than two seconds ahead of them causes a seek. writeJPEG checks the folder,
 * encodes through jpegBytes and replaces the file in one atomic write.
 */
#include "Media/FrameGrabber.h"

#include "Media/ImageFiles.h"
#include "Media/VantrelError.h"
#include "Media/VideoDecoder.h"
#include "Support/AtomicFile.h"
#include "Support/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vantrel::FrameGrabber {

std::vector<double> timesAround(double at, double around, int count) {
    std::vector<double> times;
    if (count > 1) {
        // With at 10, around 1 and count 3 this gives 9, 10 and 11; a count of 1, 0 or below gives
        // just `at`.
        for (int j = 0; j < count; ++j) times.push_back((at - around) + (2 * around * j) / (count - 1));
    } else {
        times.push_back(at);
    }
    for (double& t : times)
        if (!(t >= 0)) t = 0; // also not-a-number
    return times;
}

std::string stillName(double seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0;
    std::string number = formatFixed(seconds, 3);
    // 12.5 formats as 12.500 and is padded to 00012.500; times of 100000 s and more are longer
    // than nine characters and are left unpadded.
    if (number.size() < 9) number.insert(0, 9 - number.size(), '0');
    return "frame-" + number + ".jpg";
}

std::vector<std::filesystem::path> grab(const std::filesystem::path& source, double at, double around, int count,
                                        int maxWidth, const std::filesystem::path& into) {
    return grab(source, timesAround(at, around, count), maxWidth, into);
}

namespace {

// Walks the file forwards while the asked times grow, seeking only when a time
// lies behind the frames decoded or far ahead of them.
class NearestFrame {
public:
    explicit NearestFrame(const std::filesystem::path& source) : decoder_(source) {}

    DecodedFrame at(double t) {
        const bool behind = previous_ && t < previous_->time() - 1e-6;
        const bool farAhead = ahead_ && t > ahead_->time() + 2.0;
        if (!started_ || behind || farAhead) {
            // The seek aims half a second before t, and previous_ is cleared because it belonged
            // to the old position.
            decoder_.seek(t - 0.5);
            previous_.reset();
            ahead_ = decoder_.next();
            started_ = true;
        }
        while (ahead_ && ahead_->time() <= t + 1e-6) {
            previous_ = std::move(ahead_);
            ahead_ = decoder_.next();
        }
        if (previous_ && ahead_)
            return t - previous_->time() <= ahead_->time() - t ? *previous_ : *ahead_;
        if (previous_) return *previous_;
        if (ahead_) return *ahead_;
        throw VantrelError::readerFailed("no frame at " + formatFixed(t, 3) + " s");
    }

private:
    VideoDecoder decoder_;
    std::optional<DecodedFrame> previous_;
    std::optional<DecodedFrame> ahead_;
    bool started_ = false;
};

} // namespace

std::vector<std::filesystem::path> grab(const std::filesystem::path& source, const std::vector<double>& times,
                                        int maxWidth, const std::filesystem::path& into) {
    std::filesystem::create_directories(into);
    std::vector<std::filesystem::path> files;
    if (times.empty()) return files;
    NearestFrame frames(source);
    for (double t : times) {
        const DecodedFrame frame = frames.at(t);
        int width = frame.width(), height = frame.height();
        // Only pictures larger than the square box are shrunk: 1920 x 1080 into 640 takes k = 1/3
        // and gives 640 x 360.
        if (maxWidth > 0 && (width > maxWidth || height > maxWidth)) {
            const double k = std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxWidth) / height);
            width = std::max(1, static_cast<int>(std::lround(width * k)));
            height = std::max(1, static_cast<int>(std::lround(height * k)));
        }
        // The name comes from the frame found, not the time asked, so two times that land on one
        // frame write the same file twice and list it twice.
        const std::filesystem::path file = into / stillName(frame.time());
        writeJPEG(frame.image(DecodedFrame::Format::bgr, width, height), file, 0.82);
        files.push_back(file);
    }
    return files;
}

std::string jpegBytes(const cv::Mat& image, double quality, const std::string& name) {
    // Quality 0.82 becomes 82 for libjpeg; values outside 0..1 are clamped first.
    return ImageFiles::encodeJPEG(image, static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)), name);
}

void writeJPEG(const cv::Mat& image, const std::filesystem::path& destination, double quality) {
    const std::string name = destination.filename().string();
    const std::filesystem::path folder = destination.has_parent_path() ? destination.parent_path() : ".";
    std::error_code error;
    if (image.empty() || !std::filesystem::is_directory(folder, error)) throw VantrelError::writerFailed("can't create " + name);
    const std::string bytes = jpegBytes(image, quality, name);
    try {
        writeFileAtomically(destination, bytes);
    } catch (const std::exception&) {
        throw VantrelError::writerFailed("can't write " + name);
    }
}

} // namespace vantrel::FrameGrabber
