// face-finder: finds the faces in a picture or in a video's frames with
// OpenCV's own frontal cascade, apart from the product's analysis, so a check
// can see where a rendered clip shows its speaker.
//
// Usage: face-finder <picture or video> [frames a second]
// One line for each frame looked at: "<seconds> <faces>", then for the largest
// face its centre and side as shares of the frame's width and height:
// "<seconds> 1 <x> <y> <side>".
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* cascadePath = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml";

void report(cv::CascadeClassifier& cascade, const cv::Mat& frame, double seconds) {
    cv::Mat grey;
    cv::cvtColor(frame, grey, cv::COLOR_BGR2GRAY);
    // Small renders are enlarged so a face of a fifth of the width still
    // fills the cascade's window several times over.
    const double scale = std::max(1.0, 480.0 / grey.rows);
    if (scale > 1) cv::resize(grey, grey, {}, scale, scale, cv::INTER_LINEAR);
    cv::equalizeHist(grey, grey);
    std::vector<cv::Rect> faces;
    // A speaker's face fills an eighth of the width at least: smaller finds
    // are folds of cloth and letters.
    const int smallest = std::max(40, grey.cols / 8);
    cascade.detectMultiScale(grey, faces, 1.1, 5, 0, cv::Size(smallest, smallest));
    if (faces.empty()) {
        std::printf("%.2f 0\n", seconds);
        return;
    }
    const cv::Rect face = *std::max_element(faces.begin(), faces.end(),
                                            [](const cv::Rect& a, const cv::Rect& b) { return a.area() < b.area(); });
    std::printf("%.2f %zu %.3f %.3f %.3f\n", seconds, faces.size(), (face.x + face.width / 2.0) / grey.cols,
                (face.y + face.height / 2.0) / grey.rows, double(face.width) / grey.cols);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: face-finder <picture or video> [frames a second]\n");
        return 2;
    }
    cv::CascadeClassifier cascade;
    if (!cascade.load(cascadePath)) {
        std::fprintf(stderr, "face-finder: can't read %s\n", cascadePath);
        return 2;
    }
    const std::string path = argv[1];
    const double rate = argc > 2 ? std::stod(argv[2]) : 2;
    if (cv::Mat picture = cv::imread(path, cv::IMREAD_COLOR); !picture.empty()) {
        report(cascade, picture, 0);
        return 0;
    }
    cv::VideoCapture video(path);
    if (!video.isOpened()) {
        std::fprintf(stderr, "face-finder: can't open %s\n", path.c_str());
        return 2;
    }
    const double fps = video.get(cv::CAP_PROP_FPS) > 0 ? video.get(cv::CAP_PROP_FPS) : 30;
    const int every = std::max(1, int(fps / rate + 0.5));
    cv::Mat frame;
    for (int index = 0; video.read(frame); ++index)
        if (index % every == 0) report(cascade, frame, index / fps);
    return 0;
}
