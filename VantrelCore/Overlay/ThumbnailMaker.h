#pragma once
// The episode thumbnail: good candidate frames from the source video, and the
// finished picture with its title.

#include "Model/NormRect.h"
#include "Model/Style.h"
#include "Model/TimeSpan.h"
#include "Overlay/Image.h"
#include "Overlay/ThumbnailDocuments.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <opencv2/core.hpp>
#include <vector>

namespace vantrel {

struct VisualAnalysis;
class FaceAnalyzer;

// A face as a detector reports it: its box in shares of the frame from the
// top-left, and the landmark points of each eye in the detector's own
// normalised coordinates (empty when it gives none).
struct ThumbnailFace {
    NormRect box;
    std::vector<cv::Point2d> leftEye;
    std::vector<cv::Point2d> rightEye;
};

// Finds faces in an upright BGR frame; a detector that fails returns none.
using FaceFinder = std::function<std::vector<ThumbnailFace>(const cv::Mat& frame)>;

// What the thumbnail reads of the episode's screen-content maps: the longest
// map's lit bounds and the screen panel around a point (shares of the frame).
struct ScreenPanels {
    std::function<NormRect()> bounds;
    std::function<NormRect(double x, double y)> panelContaining;
};

namespace ThumbnailMaker {

struct Sample {
    double time = 0;
    double score = 0;
    std::optional<NormRect> face;
    cv::Mat image;
};

struct FrameScore {
    double score = 0;
    std::optional<NormRect> face;
};

// Samples `samples` frames evenly inside the span, keeps up to `count` of the
// best that lie far enough apart, writes them as JPEG files into `into` and
// returns their records by time. Frames that cannot be decoded are skipped.
// Without a finder the analysis' face detector finds the faces.
std::vector<ThumbnailCandidate> candidates(const std::filesystem::path& source, const TimeSpan& span, int samples,
                                           int count, const std::filesystem::path& into,
                                           const FaceFinder& faces = {});

// The times at which frames are asked for.
std::vector<double> sampleTimes(const TimeSpan& span, int samples);
// The best samples at least span length / (2 × count) apart, by time.
std::vector<Sample> pick(std::vector<Sample> samples, double spanLength, int count);
// "candidate-%09.3f.jpg".
std::string candidateName(double seconds);

FrameScore frameScore(const cv::Mat& frame, const FaceFinder& faces);
// Both 0…1, from a grey copy 256 pixels wide.
std::pair<double, double> sharpnessAndBrightness(const cv::Mat& frame);
double eyeOpenness(const std::vector<cv::Point2d>& leftEye, const std::vector<cv::Point2d>& rightEye);
std::optional<double> regionOpenness(const std::vector<cv::Point2d>& points);

// The canvas size of a thumbnail shape (16:9 is 1280 × 720).
cv::Size canvasSize(Aspect aspect);

// Renders the thumbnail from the frame at the time thumbnail.json names; without
// a finder the analysis' face detector finds the faces.
Image render(const std::filesystem::path& source, const ThumbnailSpec& spec, const Style& style,
             const std::optional<ScreenPanels>& screens, const FaceFinder& faces = {});
// The same from the episode's analysis (none when there is no analysis.json):
// its longest screen-content map chooses the panel.
Image render(const std::filesystem::path& source, const ThumbnailSpec& spec, const Style& style,
             const VisualAnalysis* analysis, const FaceFinder& faces = {});
// The longest content map's panels; none without maps.
std::optional<ScreenPanels> screenPanels(const VisualAnalysis& analysis);
// Faces from the visual analysis' detector, with the outlines of their eyes.
FaceFinder faceFinder(std::shared_ptr<const FaceAnalyzer> analyzer);
// The given finder, or one on the analysis' detector when none is given.
FaceFinder faceFinderOrDefault(const FaceFinder& faces);

// Draws the thumbnail from a BGR frame and a panel (shares of the frame).
Image compose(const cv::Mat& frame, const ThumbnailSpec& spec, const Style& style, const NormRect& panel,
              const FaceFinder& faces = {});
// Writes the image as PNG, replacing the file whole.
void writePNG(const Image& image, const std::filesystem::path& file);

std::optional<NormRect> largestFace(const cv::Mat& frame, const FaceFinder& faces);
NormRect panel(const cv::Mat& frame, const std::optional<ScreenPanels>& screens, const FaceFinder& faces);
// Narrows a panel to the dark separator lines nearest the face.
NormRect tightenPanel(const NormRect& panel, const std::optional<NormRect>& face, const cv::Mat& frame);

} // namespace ThumbnailMaker

} // namespace vantrel
