#include "Analysis/HaarCascade.h"

#include "Analysis/HaarScan.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <atomic>
#include <stdexcept>
#include <string>

namespace vantrel {

namespace {

// OpenCV lowers every stage's threshold by this much when it reads a cascade.
constexpr float stageThresholdSlack = 1e-5f;
// Windows whose boxes are grouped, and how near two must be to share a group.
constexpr double groupEps = 0.2;

[[noreturn]] void refuse(const std::filesystem::path& file, const std::string& why) {
    throw std::runtime_error("Couldn't load the face detector " + file.string() + ": " + why);
}

std::vector<double> numbers(const cv::FileNode& node) {
    std::vector<double> values;
    for (const cv::FileNode& n : node)
        values.push_back(static_cast<double>(n));
    return values;
}

std::atomic<std::uint64_t> cascadesMade{0};

} // namespace

// Row lengths are rounded up so that a few plans serve every search a thread
// makes; a plan is kept by the cascade's own number, which no other cascade
// takes after it is gone.
const HaarPlan& HaarCascade::planFor(int step) const {
    struct Kept {
        std::uint64_t cascade;
        int step;
        HaarPlan plan;
    };
    thread_local std::vector<Kept> kept;
    for (const Kept& k : kept)
        if (k.cascade == id_ && k.step == step)
            return k.plan;
    if (kept.size() >= 4)
        kept.erase(kept.begin());
    kept.push_back({id_, step, planHaar(*this, step)});
    return kept.back().plan;
}

HaarCascade::HaarCascade(const std::filesystem::path& file) : id_(++cascadesMade) {
    cv::FileStorage storage;
    try {
        if (!storage.open(file.string(), cv::FileStorage::READ))
            refuse(file, "it can't be read");
    } catch (const cv::Exception&) {
        refuse(file, "it isn't a cascade file");
    }
    const cv::FileNode root = storage.getFirstTopLevelNode();
    if (root.empty() || static_cast<std::string>(root["stageType"]) != "BOOST" ||
        static_cast<std::string>(root["featureType"]) != "HAAR")
        refuse(file, "it isn't a boosted cascade of Haar features");
    window_ = cv::Size(static_cast<int>(root["width"]), static_cast<int>(root["height"]));
    if (window_.width < 3 || window_.height < 3)
        refuse(file, "its window is too small");

    for (const cv::FileNode& f : root["features"]) {
        if (static_cast<int>(f["tilted"]) != 0)
            refuse(file, "it has tilted features");
        HaarFeature feature;
        for (const cv::FileNode& r : f["rects"]) {
            const std::vector<double> v = numbers(r);
            if (v.size() != 5)
                refuse(file, "a rectangle isn't five numbers");
            HaarRect rect{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                          static_cast<int>(v[3]), static_cast<float>(v[4])};
            if (rect.x < 0 || rect.y < 0 || rect.w < 0 || rect.h < 0 || rect.x + rect.w > window_.width ||
                rect.y + rect.h > window_.height)
                refuse(file, "a rectangle lies outside the window");
            feature.rects.push_back(rect);
        }
        if (feature.rects.size() < 2 || feature.rects.size() > 3)
            refuse(file, "a feature hasn't two or three rectangles");
        features_.push_back(std::move(feature));
    }

    for (const cv::FileNode& s : root["stages"]) {
        HaarStage stage;
        stage.first = static_cast<int>(stumps_.size());
        stage.threshold = static_cast<float>(static_cast<double>(s["stageThreshold"])) - stageThresholdSlack;
        for (const cv::FileNode& weak : s["weakClassifiers"]) {
            const std::vector<double> nodes = numbers(weak["internalNodes"]);
            const std::vector<double> leaves = numbers(weak["leafValues"]);
            if (nodes.size() != 4 || leaves.size() != 2)
                refuse(file, "its trees aren't single splits");
            const int feature = static_cast<int>(nodes[2]);
            if (feature < 0 || feature >= static_cast<int>(features_.size()))
                refuse(file, "a split names a feature it hasn't");
            stumps_.push_back(HaarStump{feature, static_cast<float>(nodes[3]), static_cast<float>(leaves[0]),
                                        static_cast<float>(leaves[1])});
        }
        stage.count = static_cast<int>(stumps_.size()) - stage.first;
        if (stage.count == 0)
            refuse(file, "a stage has no trees");
        stages_.push_back(stage);
    }
    if (stages_.empty())
        refuse(file, "it has no stages");
}

std::vector<cv::Rect> HaarCascade::detect(const cv::Mat& grey, double scaleFactor, int minNeighbours, cv::Size minSize,
                                          cv::Size maxSize, Evaluation evaluation) const {
    CV_Assert(grey.type() == CV_8UC1 && scaleFactor > 1);
    std::vector<cv::Rect> found;
    const cv::Size picture = grey.size();
    if (maxSize.width == 0 || maxSize.height == 0)
        maxSize = picture;

    // The sizes looked at, as OpenCV picks them: the window grows by the
    // factor from its own size up to the largest size or the picture.
    std::vector<float> scales;
    for (double factor = 1;; factor *= scaleFactor) {
        const cv::Size size(cvRound(window_.width * factor), cvRound(window_.height * factor));
        if (size.width > maxSize.width || size.height > maxSize.height || size.width > picture.width ||
            size.height > picture.height)
            break;
        if (size.width < minSize.width || size.height < minSize.height)
            continue;
        scales.push_back(static_cast<float>(factor));
    }
    if (scales.empty())
        return found;

    // Every scale's integral images share one row length, so the plan's
    // offsets hold for all of them; the margin covers the wide reads. The
    // buffers only grow: searches around faces come in every size, and fresh
    // memory for each would cost more than the search.
    const cv::Size largest(cvRound(picture.width / scales.front()) + 1, cvRound(picture.height / scales.front()) + 1);
    const int step = (largest.width + 32 + 255) / 256 * 256;
    const std::size_t area = static_cast<std::size_t>(step) * static_cast<std::size_t>(largest.height + 1);
    thread_local std::vector<std::int32_t> sumStore, squareStore;
    thread_local std::vector<std::uint8_t> scaledStore;
    if (sumStore.size() < area) {
        sumStore.resize(area);
        squareStore.resize(area);
    }
    if (scaledStore.size() < static_cast<std::size_t>(picture.area()))
        scaledStore.resize(static_cast<std::size_t>(picture.area()));
    const cv::Mat sums(largest.height + 1, step, CV_32S, sumStore.data());
    const cv::Mat squares(largest.height + 1, step, CV_32S, squareStore.data());
    const HaarPlan& plan = planFor(step);

    // OpenCV cuts each scale's rows into as many stripes as the first scale
    // has 32-pixel columns, with whole steps per stripe: where the rows don't
    // split evenly, the last one is left out. So is it here, for the same
    // windows.
    const int firstWorkingWidth = std::max(largest.width - window_.width, 1);
    const int stripes = (firstWorkingWidth + 31) / 32;
    const auto rowsLookedAt = [stripes](int height, int stride) {
        const int perStripe = std::max((height / stride + stripes - 1) / stripes, 1) * stride;
        return std::min(stripes * perStripe, height);
    };

    std::vector<cv::Point> hits;
    for (const float scale : scales) {
        const cv::Size size(cvRound(picture.width / scale), cvRound(picture.height / scale));
        cv::Mat scaled(size, CV_8U, scaledStore.data());
        cv::resize(grey, scaled, size, 0, 0, cv::INTER_LINEAR_EXACT);
        cv::Mat sum = sums(cv::Rect(0, 0, size.width + 1, size.height + 1));
        cv::Mat square = squares(cv::Rect(0, 0, size.width + 1, size.height + 1));
        cv::integral(scaled, sum, square, CV_32S, CV_32S);
        const int stride = scale >= 2 ? 1 : 2;
        const HaarScale at{sumStore.data(), squareStore.data(),
                           cv::Size(std::max(size.width + 1 - window_.width, 0),
                                    rowsLookedAt(std::max(size.height + 1 - window_.height, 0), stride)),
                           stride};
        hits.clear();
        if (evaluation == Evaluation::oneAtATime || !scanHaarWide(plan, at, hits))
            scanHaarOneAtATime(plan, at, hits);
        const cv::Size box(cvRound(window_.width * scale), cvRound(window_.height * scale));
        for (const cv::Point& p : hits)
            found.emplace_back(cvRound(p.x * scale), cvRound(p.y * scale), box.width, box.height);
    }
    cv::groupRectangles(found, minNeighbours, groupEps);
    const cv::Rect whole(0, 0, picture.width, picture.height);
    for (cv::Rect& r : found)
        r &= whole;
    return found;
}

} // namespace vantrel
