#pragma once
// Follows a box placed on one frame through a stretch of the video and returns
// the path of its centre, for crops that follow a moving subject.

#include "Model/NormRect.h"
#include "Model/TimeSpan.h"

#include <filesystem>
#include <functional>
#include <stop_token>
#include <vector>

namespace vantrel::ObjectTracker {

// One point of the path: source seconds, and the box's centre in shares of the
// frame (top-left origin, y downwards); the same fields as a crop path point.
struct Point {
    double t = 0;
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

// A match score below or at this ends the path: the subject is lost.
inline constexpr double lostBelow = 0.3;

// Tracks `seed` (on the frame at span.start) at `fps` steps per second and
// returns the smoothed path; a path that ends early marks where the subject was
// lost. Throws the frame reader's errors and OperationCancelled.
std::vector<Point> track(const std::filesystem::path& source, const TimeSpan& span, const NormRect& seed, double fps,
                         const std::function<void(double)>& progress, std::stop_token stop = {});

// Each point's x and y become the means over ±⌊fps⌋/2 points (±1 below 2 steps
// per second), the window cut at both ends; paths under 3 points stay as they are.
std::vector<Point> smooth(const std::vector<Point>& path, double fps);

} // namespace vantrel::ObjectTracker
