#pragma once
// The image work on single frames: faces with their mouth opening, feature
// prints of faces, and whether a frame shows a screen full of text. The
// detectors are virtual so that the pipeline can be driven by scripted results.

#include "Analysis/AnalysisFrame.h"
#include "Analysis/FaceSample.h"
#include "Analysis/FeaturePrint.h"

#include <opencv2/core/types.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel {

struct LipPoint {
    double x = 0, y = 0; // in units of the face box
};

// A found face with the outlines of its eyes, in units of the face box with y
// upwards (empty when the landmarks give none).
struct FaceWithEyes {
    FaceSample face;
    std::vector<LipPoint> leftEye;
    std::vector<LipPoint> rightEye;
};

class FaceAnalyzer {
public:
    double minFaceHeight = 0.07;
    // How heads turned to the side are found besides the frontal faces. Off:
    // on real footage neither way found enough more faces for what it costs.
    enum class TurnedHeads { skipped, profileCascade, hogDetector };
    TurnedHeads turnedHeads = TurnedHeads::skipped;

    // Throws VantrelError::unsupported when the landmark model is missing:
    // without it every mouth would read as shut and every person as silent.
    FaceAnalyzer();
    explicit FaceAnalyzer(const std::filesystem::path& landmarkModel);
    static std::filesystem::path defaultLandmarkModel();
    virtual ~FaceAnalyzer();
    FaceAnalyzer(const FaceAnalyzer&) = default;
    FaceAnalyzer& operator=(const FaceAnalyzer&) = default;

    // Faces of the frame whose box is at least minFaceHeight tall, track -1.
    virtual std::vector<FaceSample> faces(const AnalysisFrame& frame) const;
    // Faces found only around the given boxes of a moment ago and at about
    // their size: far cheaper than a whole-frame search between full ones.
    virtual std::vector<FaceSample> facesNear(const AnalysisFrame& frame, const std::vector<NormRect>& previous) const;
    // Faces taken to be at the given boxes, with their mouths measured there:
    // no search at all, for a moment between two searched ones.
    virtual std::vector<FaceSample> facesAt(const AnalysisFrame& frame, const std::vector<NormRect>& boxes) const;
    // The same faces with their eye outlines.
    std::vector<FaceWithEyes> facesWithEyes(const AnalysisFrame& frame) const;
    // The print of a face's head-and-shoulders region; none when the region is
    // too small or the frame has no picture.
    virtual std::optional<FeaturePrint> print(const NormRect& face, const AnalysisFrame& frame) const;
    // Whether a stored print was made as this analyser makes its prints: one
    // made another way can't be compared with ours.
    virtual bool makesPrintsLike(const FeaturePrint& print) const;
    virtual bool looksLikeScreen(const AnalysisFrame& frame, const std::vector<FaceSample>& faces) const;
    // Reads the face search's models now rather than when the first face
    // needs them, so that a search can load them while the video is opened.
    virtual void loadModels() const;

    static double distance(const FeaturePrint& a, const FeaturePrint& b) { return printDistance(a, b); }
    static Bytes archive(const FeaturePrint& print) { return archivePrint(print); }
    static std::optional<FeaturePrint> unarchive(const Bytes& bytes) { return unarchivePrint(bytes); }

    // The rules between the detectors and the results, open to tests.
    static double mouthOpening(const std::vector<LipPoint>& innerLips, const std::vector<LipPoint>& outerLips);
    static std::optional<NormRect> printRegion(const NormRect& face);
    static bool screenFromText(const std::vector<NormRect>& textBoxes);
    // Text-line rectangles of a grey image, in frame shares.
    static std::vector<NormRect> textRectangles(const cv::Mat& grey);
    // Our print: the colours of a head-and-shoulders region of a colour image
    // (BGR), and the texture of the face, from `faceChip` (see alignedFace) or,
    // when that is empty, from where the region's face would be.
    static FeaturePrint describe(const cv::Mat& colour, const NormRect& region, const cv::Mat& faceChip = {});
    // The face between two eye centres (pixels of `grey`, the one on the left of
    // the picture first), turned level and scaled so that the eyes always sit
    // at the same places of a square grey picture; empty when the eyes are too
    // close together to tell.
    static cv::Mat alignedFace(const cv::Mat& grey, cv::Point2d leftEye, cv::Point2d rightEye);
    static constexpr int faceChipSize = 64;

    // The loaded landmark model, shared by analysers of the same file.
    struct Landmarks;

private:
    cv::Mat faceChip(const cv::Mat& grey, const NormRect& face) const;
    std::vector<FaceWithEyes> find(const AnalysisFrame& frame, bool eyes, const std::vector<NormRect>* near) const;
    std::shared_ptr<const Landmarks> landmarks_;
};

} // namespace vantrel
