#include "Analysis/FaceAnalyzer.h"

#include "Analysis/HaarCascade.h"
#include "Analysis/LandmarkPredictor.h"
#include "Media/VantrelError.h"

#include <opencv2/imgproc.hpp>

#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/opencv/cv_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>

namespace vantrel {

namespace {

constexpr const char* frontalCascadePath = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml";
constexpr const char* profileCascadePath = "/usr/share/opencv4/haarcascades/haarcascade_profileface.xml";
// Detection runs on a grey frame of at most this height: faces of 7 % of the
// frame are still 25 px, just above the cascade's 24 px window.
constexpr int detectionHeight = 360;
constexpr int textWidth = 960;
// The print's parts: the colours of the head's and of the body's half of the
// region, and the face's texture over a grid of cells.
constexpr double colourWeight = 0.15;
constexpr double textureWeight = 0.2;
constexpr int textureGrid = 4;

// One detection with a cascade. Eight neighbours by default: fewer let badges
// and helmet rims through as faces.
std::vector<cv::Rect> detect(const HaarCascade& cascade, const cv::Mat& grey, int minSide, int maxSide = 0,
                             double step = 1.1, int neighbours = 8) {
    return cascade.detect(grey, step, neighbours, cv::Size(minSide, minSide), cv::Size(maxSide, maxSide));
}

// Loaded on first use and kept for the life of the process; detecting keeps
// no state in the cascade, so every thread shares it.
const HaarCascade& frontalCascade() {
    static const HaarCascade cascade(frontalCascadePath);
    return cascade;
}

const HaarCascade& profileCascade() {
    static const HaarCascade cascade(profileCascadePath);
    return cascade;
}

bool overlaps(const cv::Rect& a, const std::vector<cv::Rect>& boxes) {
    for (const cv::Rect& b : boxes)
        if ((a & b).area() > 0.3 * std::min(a.area(), b.area()))
            return true;
    return false;
}

// The profile cascade knows heads turned to one side, so it also looks at the
// mirrored frame.
std::vector<cv::Rect> profileFaces(const cv::Mat& grey, int minSide, int maxSide) {
    std::vector<cv::Rect> turned = detect(profileCascade(), grey, minSide, maxSide);
    cv::Mat mirrored;
    cv::flip(grey, mirrored, 1);
    for (const cv::Rect& r : detect(profileCascade(), mirrored, minSide, maxSide))
        turned.push_back({grey.cols - r.x - r.width, r.y, r.width, r.height});
    return turned;
}

// dlib's HOG detector knows frontal and half-turned faces of about 80 px and
// more: the picture is enlarged so that the smallest face wanted reaches that,
// at most threefold.
std::vector<cv::Rect> hogFaces(const cv::Mat& grey, int minSide) {
    constexpr double detectorSide = 80;
    // The detector keeps scratch state while scanning: one per thread.
    thread_local dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    const double scale = std::clamp(detectorSide / std::max(minSide, 1), 1.0, 3.0);
    cv::Mat enlarged;
    if (scale > 1.0)
        cv::resize(grey, enlarged, cv::Size(), scale, scale, cv::INTER_LINEAR);
    else
        enlarged = grey;
    std::vector<cv::Rect> boxes;
    for (const dlib::rectangle& r : detector(dlib::cv_image<unsigned char>(cvIplImage(enlarged))))
        boxes.emplace_back(static_cast<int>(r.left() / scale), static_cast<int>(r.top() / scale),
                           static_cast<int>(r.width() / scale), static_cast<int>(r.height() / scale));
    return boxes;
}

// Boxes that overlap a face already found are left out.
void addTurnedHeads(FaceAnalyzer::TurnedHeads way, const cv::Mat& grey, int minSide, int maxSide,
                    std::vector<cv::Rect>& boxes) {
    if (way == FaceAnalyzer::TurnedHeads::skipped)
        return;
    const std::vector<cv::Rect> turned =
        way == FaceAnalyzer::TurnedHeads::profileCascade ? profileFaces(grey, minSide, maxSide) : hogFaces(grey, minSide);
    for (const cv::Rect& r : turned)
        if (!overlaps(r, boxes) && r.height >= minSide)
            boxes.push_back(r);
}

cv::Rect pixelRect(const NormRect& r, int width, int height) {
    const int x0 = std::clamp(static_cast<int>(std::floor(r.x * width)), 0, width - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(r.y * height)), 0, height - 1);
    const int x1 = std::clamp(static_cast<int>(std::ceil((r.x + r.w) * width)), x0 + 1, width);
    const int y1 = std::clamp(static_cast<int>(std::ceil((r.y + r.h) * height)), y0 + 1, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// A face seen a moment ago has moved little and kept about its size: the
// cascade looks only in a region around its box and over a narrow band of
// sizes, which is a small share of the whole-frame search.
std::vector<cv::Rect> detectNear(const cv::Mat& grey, int minSide, FaceAnalyzer::TurnedHeads turnedHeads,
                                 const std::vector<NormRect>& previous) {
    constexpr double margin = 0.6;   // of the box's side, on every side
    constexpr double shrink = 0.7;   // smallest size looked for, of the box's side
    constexpr double grow = 1.45;    // largest
    std::vector<cv::Rect> boxes;
    const cv::Rect whole(0, 0, grey.cols, grey.rows);
    for (const NormRect& p : previous) {
        const cv::Rect box = pixelRect(p, grey.cols, grey.rows);
        const int side = std::max(box.width, box.height);
        const int pad = static_cast<int>(std::ceil(side * margin));
        const cv::Rect region =
            cv::Rect(box.x - pad, box.y - pad, box.width + 2 * pad, box.height + 2 * pad) & whole;
        const int smallest = std::max(minSide, static_cast<int>(side * shrink));
        const int largest = static_cast<int>(std::ceil(side * grow));
        if (region.width < smallest || region.height < smallest)
            continue;
        const cv::Mat part = grey(region);
        std::vector<cv::Rect> found = detect(frontalCascade(), part, smallest, largest);
        addTurnedHeads(turnedHeads, part, smallest, largest, found);
        for (cv::Rect r : found) {
            r.x += region.x;
            r.y += region.y;
            // Regions of faces close together overlap: keep each face once.
            if (!overlaps(r, boxes))
                boxes.push_back(r);
        }
    }
    return boxes;
}

// A whole-frame search in two steps. Coarse sizes and a lenient vote cost half
// the careful search over the frame and miss few faces; they only propose
// places. The careful search around each of them, as between whole-frame
// searches, decides what is a face and where exactly.
std::vector<cv::Rect> detectWhole(const cv::Mat& grey, int minSide, FaceAnalyzer::TurnedHeads turnedHeads) {
    constexpr double coarseStep = 1.3;
    constexpr int coarseNeighbours = 1;
    if (turnedHeads != FaceAnalyzer::TurnedHeads::skipped) {
        // Turned heads have no cheap proposer: search them over the frame.
        std::vector<cv::Rect> boxes = detect(frontalCascade(), grey, minSide);
        addTurnedHeads(turnedHeads, grey, minSide, 0, boxes);
        return boxes;
    }
    std::vector<NormRect> places;
    for (const cv::Rect& r : detect(frontalCascade(), grey, minSide, 0, coarseStep, coarseNeighbours))
        places.push_back(NormRect{static_cast<double>(r.x) / grey.cols, static_cast<double>(r.y) / grey.rows,
                                  static_cast<double>(r.width) / grey.cols, static_cast<double>(r.height) / grey.rows});
    std::vector<cv::Rect> found = detectNear(grey, minSide, turnedHeads, places);
    // Places proposed and none confirmed: mostly a tilted face the coarse
    // sizes framed badly, so look carefully over the frame. A frame with no
    // place proposed at all is taken as empty, which keeps stretches without
    // faces cheap.
    if (found.empty() && !places.empty())
        found = detect(frontalCascade(), grey, minSide);
    return found;
}

// A histogram normalised to a sum of 1 and square-rooted, so that Euclidean
// distance between two of them is the Hellinger distance times √2.
void appendRootHistogram(std::vector<float>& out, const std::vector<double>& counts, double weight) {
    double total = 0;
    for (double c : counts)
        total += c;
    const double scale = std::sqrt(weight);
    for (double c : counts)
        out.push_back(static_cast<float>(total > 0 ? scale * std::sqrt(c / total) : 0));
}

void appendColour(std::vector<float>& out, const cv::Mat& hsv, double weight) {
    constexpr int hueBins = 16, saturationBins = 4, valueBins = 4;
    std::vector<double> counts(hueBins * saturationBins + valueBins, 0);
    for (int y = 0; y < hsv.rows; ++y) {
        const auto* row = hsv.ptr<cv::Vec3b>(y);
        for (int x = 0; x < hsv.cols; ++x) {
            const int h = std::min(row[x][0] * hueBins / 180, hueBins - 1);
            const int s = row[x][1] * saturationBins / 256;
            const int v = row[x][2] * valueBins / 256;
            counts[static_cast<std::size_t>(h * saturationBins + s)] += 1;
            counts[static_cast<std::size_t>(hueBins * saturationBins + v)] += 1;
        }
    }
    appendRootHistogram(out, counts, weight);
}

// Uniform local binary patterns (58 uniform codes and one bin for the rest) of
// each cell of a grid over the picture: where on the face a pattern lies
// counts as much as how often it comes.
void appendTexture(std::vector<float>& out, const cv::Mat& grey, int grid, double weight) {
    static const std::vector<int> binOf = [] {
        std::vector<int> bins(256, 58);
        int next = 0;
        for (int code = 0; code < 256; ++code) {
            int transitions = 0;
            for (int i = 0; i < 8; ++i)
                transitions += ((code >> i) & 1) != ((code >> ((i + 1) % 8)) & 1);
            if (transitions <= 2)
                bins[static_cast<std::size_t>(code)] = next++;
        }
        return bins;
    }();
    static const int dy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    static const int dx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    std::vector<std::vector<double>> cells(static_cast<std::size_t>(grid * grid), std::vector<double>(59, 0));
    for (int y = 1; y + 1 < grey.rows; ++y)
        for (int x = 1; x + 1 < grey.cols; ++x) {
            const std::uint8_t centre = grey.at<std::uint8_t>(y, x);
            int code = 0;
            for (int i = 0; i < 8; ++i)
                code |= (grey.at<std::uint8_t>(y + dy[i], x + dx[i]) >= centre) << i;
            const std::size_t cell = static_cast<std::size_t>((y * grid / grey.rows) * grid + x * grid / grey.cols);
            cells[cell][static_cast<std::size_t>(binOf[static_cast<std::size_t>(code)])] += 1;
        }
    for (const auto& counts : cells)
        appendRootHistogram(out, counts, weight / static_cast<double>(cells.size()));
}

} // namespace

// The landmark model is large: it is read once per process and file, on first
// use, and shared by every analyser.
struct FaceAnalyzer::Landmarks {
    explicit Landmarks(std::filesystem::path file) : path(std::move(file)) {}

    const LandmarkPredictor& predictor() const {
        std::call_once(loaded, [this] {
            try {
                model.emplace(path);
            } catch (const std::exception&) {
                throw VantrelError::unsupported("The face landmark model " + path.string() +
                                                " can't be read. Reinstall libdlib-data.");
            }
        });
        return *model;
    }

    std::filesystem::path path;
    mutable std::once_flag loaded;
    mutable std::optional<LandmarkPredictor> model;
};

namespace {

std::shared_ptr<const FaceAnalyzer::Landmarks> sharedLandmarks(const std::filesystem::path& file) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::shared_ptr<const FaceAnalyzer::Landmarks>> loaded;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw VantrelError::unsupported("The face landmark model is missing: " + file.string() +
                                        ". Install libdlib-data.");
    std::lock_guard lock(mutex);
    auto& entry = loaded[file];
    if (!entry)
        entry = std::make_shared<const FaceAnalyzer::Landmarks>(file);
    return entry;
}

// Landmark points in units of the face box, y upwards.
std::vector<LipPoint> boxPoints(const dlib::full_object_detection& shape, const dlib::rectangle& rect,
                                unsigned long from, unsigned long to) {
    const double bw = rect.width(), bh = rect.height();
    std::vector<LipPoint> points;
    for (unsigned long i = from; i < to; ++i)
        points.push_back({(shape.part(i).x() - rect.left()) / bw, 1.0 - (shape.part(i).y() - rect.top()) / bh});
    return points;
}

// The mouth opening of a face's 68 points, of which 48–59 outline the outer
// lips and 60–67 the inner; 0 when the model gave none.
double mouthOf(const dlib::full_object_detection& shape, const dlib::rectangle& rect) {
    if (shape.num_parts() != 68)
        return 0;
    return FaceAnalyzer::mouthOpening(boxPoints(shape, rect, 60, 68), boxPoints(shape, rect, 48, 60));
}

dlib::rectangle dlibRect(const cv::Rect& r) {
    return dlib::rectangle(r.x, r.y, r.x + r.width, r.y + r.height);
}

} // namespace

std::filesystem::path FaceAnalyzer::defaultLandmarkModel() {
    return VANTREL_LANDMARK_MODEL;
}

FaceAnalyzer::FaceAnalyzer() : FaceAnalyzer(defaultLandmarkModel()) {}
FaceAnalyzer::FaceAnalyzer(const std::filesystem::path& landmarkModel) : landmarks_(sharedLandmarks(landmarkModel)) {}
FaceAnalyzer::~FaceAnalyzer() = default;

double FaceAnalyzer::mouthOpening(const std::vector<LipPoint>& innerLips, const std::vector<LipPoint>& outerLips) {
    if (innerLips.size() < 4 || outerLips.size() < 4)
        return 0;
    const auto [outerLeft, outerRight] = std::minmax_element(
        outerLips.begin(), outerLips.end(), [](const LipPoint& a, const LipPoint& b) { return a.x < b.x; });
    const double width = outerRight->x - outerLeft->x;
    if (width <= 0)
        return 0;
    const auto [innerTop, innerBottom] = std::minmax_element(
        innerLips.begin(), innerLips.end(), [](const LipPoint& a, const LipPoint& b) { return a.y < b.y; });
    return (innerBottom->y - innerTop->y) / width;
}

std::optional<NormRect> FaceAnalyzer::printRegion(const NormRect& face) {
    const double left = std::max(face.x - 0.6 * face.w, 0.0);
    const double top = std::max(face.y - 0.4 * face.h, 0.0);
    const double right = std::min(face.x - 0.6 * face.w + 2.2 * face.w, 1.0);
    const double bottom = std::min(face.y - 0.4 * face.h + 2.4 * face.h, 1.0);
    const NormRect region{left, top, right - left, bottom - top};
    if (!(region.w > 0.02) || !(region.h > 0.02))
        return std::nullopt;
    return region;
}

bool FaceAnalyzer::screenFromText(const std::vector<NormRect>& textBoxes) {
    double covered = 0;
    for (const NormRect& b : textBoxes)
        covered += b.w * b.h;
    return covered > 0.06 && textBoxes.size() >= 8;
}

std::vector<FaceSample> FaceAnalyzer::faces(const AnalysisFrame& frame) const {
    std::vector<FaceSample> result;
    for (FaceWithEyes& found : find(frame, false, nullptr))
        result.push_back(std::move(found.face));
    return result;
}

std::vector<FaceSample> FaceAnalyzer::facesNear(const AnalysisFrame& frame, const std::vector<NormRect>& previous) const {
    std::vector<FaceSample> result;
    for (FaceWithEyes& found : find(frame, false, &previous))
        result.push_back(std::move(found.face));
    return result;
}

std::vector<FaceSample> FaceAnalyzer::facesAt(const AnalysisFrame& frame, const std::vector<NormRect>& boxes) const {
    std::vector<FaceSample> result;
    if (frame.luma.empty())
        return result;
    const dlib::cv_image<unsigned char> image(cvIplImage(frame.luma));
    for (const NormRect& box : boxes) {
        const dlib::rectangle rect = dlibRect(pixelRect(box, frame.luma.cols, frame.luma.rows));
        FaceSample face;
        face.box = box;
        face.mouth = mouthOf(landmarks_->predictor()(image, rect), rect);
        result.push_back(std::move(face));
    }
    return result;
}

std::vector<FaceWithEyes> FaceAnalyzer::facesWithEyes(const AnalysisFrame& frame) const {
    return find(frame, true, nullptr);
}

std::vector<FaceWithEyes> FaceAnalyzer::find(const AnalysisFrame& frame, bool eyes,
                                             const std::vector<NormRect>* near) const {
    std::vector<FaceWithEyes> found;
    if (frame.luma.empty())
        return found;
    const double scale = std::min(1.0, static_cast<double>(detectionHeight) / frame.luma.rows);
    cv::Mat grey;
    if (scale < 1.0)
        cv::resize(frame.luma, grey, cv::Size(), scale, scale, cv::INTER_AREA);
    else
        grey = frame.luma;
    const int minSide = std::max(12, static_cast<int>(std::floor(minFaceHeight * grey.rows * 0.9)));
    std::vector<cv::Rect> boxes;
    if (near) {
        boxes = detectNear(grey, minSide, turnedHeads, *near);
    } else {
        boxes = detectWhole(grey, minSide, turnedHeads);
    }

    const double W = grey.cols, H = grey.rows;
    const dlib::cv_image<unsigned char> image(cvIplImage(frame.luma));
    for (const cv::Rect& r : boxes) {
        FaceWithEyes face;
        face.face.box = NormRect{r.x / W, r.y / H, r.width / W, r.height / H};
        if (face.face.box.h < minFaceHeight)
            continue;
        const double fx = frame.luma.cols / W, fy = frame.luma.rows / H;
        const dlib::rectangle rect(static_cast<long>(r.x * fx), static_cast<long>(r.y * fy),
                                   static_cast<long>((r.x + r.width) * fx), static_cast<long>((r.y + r.height) * fy));
        const dlib::full_object_detection shape = landmarks_->predictor()(image, rect);
        face.face.mouth = mouthOf(shape, rect);
        if (eyes && shape.num_parts() == 68) {
            // Points 36–41 and 42–47 outline the eyes.
            face.rightEye = boxPoints(shape, rect, 36, 42);
            face.leftEye = boxPoints(shape, rect, 42, 48);
        }
        found.push_back(std::move(face));
    }
    return found;
}

cv::Mat FaceAnalyzer::alignedFace(const cv::Mat& grey, cv::Point2d leftEye, cv::Point2d rightEye) {
    // Eyes half the picture's width apart, a third of the way down: the chip
    // holds brows to chin and cheek to cheek.
    constexpr double eyeSpan = 0.5, eyeLine = 0.35;
    const double dx = rightEye.x - leftEye.x, dy = rightEye.y - leftEye.y;
    const double apart = std::hypot(dx, dy);
    if (grey.empty() || !(apart >= 4))
        return {};
    const cv::Point2f middle((leftEye.x + rightEye.x) / 2, (leftEye.y + rightEye.y) / 2);
    cv::Mat turn = cv::getRotationMatrix2D(middle, std::atan2(dy, dx) * 180 / CV_PI, eyeSpan * faceChipSize / apart);
    turn.at<double>(0, 2) += faceChipSize / 2.0 - middle.x;
    turn.at<double>(1, 2) += eyeLine * faceChipSize - middle.y;
    cv::Mat chip;
    cv::warpAffine(grey, chip, turn, cv::Size(faceChipSize, faceChipSize), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return chip;
}

FeaturePrint FaceAnalyzer::describe(const cv::Mat& colour, const NormRect& region, const cv::Mat& faceChip) {
    const cv::Mat crop = colour(pixelRect(region, colour.cols, colour.rows));
    cv::Mat scaled;
    cv::resize(crop, scaled, cv::Size(64, 64), 0, 0, cv::INTER_AREA);
    cv::Mat hsv;
    cv::cvtColor(scaled, hsv, cv::COLOR_BGR2HSV);
    cv::Mat face;
    if (!faceChip.empty() && faceChip.type() == CV_8UC1) {
        face = faceChip;
    } else {
        // Where printRegion puts the face inside its region.
        cv::Mat grey;
        cv::cvtColor(scaled, grey, cv::COLOR_BGR2GRAY);
        cv::resize(grey(cv::Rect(17, 11, 30, 27)), face, cv::Size(faceChipSize, faceChipSize), 0, 0, cv::INTER_LINEAR);
    }
    FeaturePrint print;
    // Head above, shoulders and clothes below: colour of each half; then the
    // texture of the face itself. The weights sum to 1/2, so distances run
    // from 0 to 1.
    appendColour(print.values, hsv(cv::Rect(0, 0, 64, 32)), colourWeight);
    appendColour(print.values, hsv(cv::Rect(0, 32, 64, 32)), colourWeight);
    appendTexture(print.values, face, textureGrid, textureWeight);
    return print;
}

cv::Mat FaceAnalyzer::faceChip(const cv::Mat& grey, const NormRect& face) const {
    if (grey.empty())
        return {};
    const dlib::rectangle rect = dlibRect(pixelRect(face, grey.cols, grey.rows));
    const dlib::full_object_detection shape =
        landmarks_->predictor()(dlib::cv_image<unsigned char>(cvIplImage(grey)), rect);
    if (shape.num_parts() != 68)
        return {};
    // Points 36–41 outline the eye on the left of the picture, 42–47 the other.
    const auto centre = [&](unsigned long from) {
        cv::Point2d sum(0, 0);
        for (unsigned long i = from; i < from + 6; ++i)
            sum += cv::Point2d(static_cast<double>(shape.part(i).x()), static_cast<double>(shape.part(i).y()));
        return sum / 6.0;
    };
    return alignedFace(grey, centre(36), centre(42));
}

std::optional<FeaturePrint> FaceAnalyzer::print(const NormRect& face, const AnalysisFrame& frame) const {
    const auto region = printRegion(face);
    if (!region)
        return std::nullopt;
    const cv::Mat chip = faceChip(frame.luma, face);
    if (const cv::Mat& colour = colourOf(frame); !colour.empty())
        return describe(colour, *region, chip);
    if (frame.luma.empty())
        return std::nullopt;
    cv::Mat colour;
    cv::cvtColor(frame.luma, colour, cv::COLOR_GRAY2BGR);
    return describe(colour, *region, chip);
}

void FaceAnalyzer::loadModels() const {
    frontalCascade();
    landmarks_->predictor();
}

bool FaceAnalyzer::makesPrintsLike(const FeaturePrint& print) const {
    static const std::size_t length =
        describe(cv::Mat(8, 8, CV_8UC3, cv::Scalar::all(0)), NormRect{0, 0, 1, 1}).values.size();
    return print.values.size() == length;
}

std::vector<NormRect> FaceAnalyzer::textRectangles(const cv::Mat& grey) {
    std::vector<NormRect> boxes;
    if (grey.empty())
        return boxes;
    cv::Mat small;
    const double scale = std::min(1.0, static_cast<double>(textWidth) / grey.cols);
    if (scale < 1.0)
        cv::resize(grey, small, cv::Size(), scale, scale, cv::INTER_AREA);
    else
        small = grey;
    cv::Mat gradient, binary, joined;
    cv::morphologyEx(small, gradient, cv::MORPH_GRADIENT, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3)));
    cv::threshold(gradient, binary, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    cv::morphologyEx(binary, joined, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(9, 1)));
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(joined, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    const double W = small.cols, H = small.rows;
    for (const auto& contour : contours) {
        const cv::Rect r = cv::boundingRect(contour);
        // Text lines: short, wider than tall, and mostly edges inside.
        if (r.height < 6 || r.height > 0.1 * H || r.width < 1.2 * r.height)
            continue;
        const double filled = cv::countNonZero(binary(r)) / static_cast<double>(r.area());
        if (filled < 0.3)
            continue;
        boxes.push_back(NormRect{r.x / W, r.y / H, r.width / W, r.height / H});
    }
    return boxes;
}

bool FaceAnalyzer::looksLikeScreen(const AnalysisFrame& frame, const std::vector<FaceSample>& faces) const {
    double tallest = 0;
    for (const FaceSample& f : faces)
        tallest = std::max(tallest, f.box.h);
    if (!faces.empty() && tallest > 0.28)
        return false;
    return screenFromText(textRectangles(frame.luma));
}

} // namespace vantrel
