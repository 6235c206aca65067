#pragma once
// Where everything on the clip timeline stands: the insets for the context
// zones, points per second, the intro, clip and outro blocks, the ruler's
// ticks, zoom steps and the playhead's place and drag. Plain functions of a
// few numbers, so the views only draw.

#include "EditorScreen/PlaybackLine.h"
#include <QString>

#include <vector>

namespace vantrel {

// Rows of the time line, top to bottom, 6 points apart.
struct TimelineRow {
    const char* label;
    double height;
};
inline constexpr TimelineRow timelineRows[] = {{"", 18},       {"Video", 44},    {"B-roll", 24},
                                              {"Layout", 24}, {"Captions", 24}, {"Text", 24}};
inline constexpr double timelineRowGap = 6;
inline constexpr double labelColumnWidth = 72;
inline constexpr double contentTrailing = 16;
inline constexpr double playheadHeight = 192;

struct TimelineInputs {
    double width = 0;          // the time line area, label column included
    double zoom = 1;
    double firstStart = 0;     // source seconds
    double lastEnd = 0;
    double sourceLength = 0;   // the source video's length (the clip's end without project info)
    double outputDuration = 0; // the clip after cuts
    double introLength = 0;
    double outroLength = 0;
};

struct TimelineGeometry {
    double leftInset = 12;
    double rightInset = 12;
    double pps = 1;
    double introWidth = 0;
    double clipX = 0;
    double clipWidth = 0;
    double outroX = 0;
    double outroWidth = 0;
    // The layer stack, without its trailing padding.
    double contentWidth = 0;

    bool startZone() const { return leftInset > 12; }
    bool endZone() const { return rightInset > 12; }
};

TimelineGeometry timelineGeometry(const TimelineInputs& in);

inline constexpr double minZoom = 1;
inline constexpr double maxZoom = 12;
double zoomedIn(double zoom);
double zoomedOut(double zoom);

// Labels stand at least 70 points apart.
double rulerMajorStep(double pps);

struct RulerTick {
    double x = 0;
    bool major = false;
    QString label{}; // majors only
    double labelX = 0;
};
// Major ticks with their labels and three minor ticks between them.
std::vector<RulerTick> rulerTicks(double duration, double pps);

// Where on the intro + clip + outro line the playhead is.
using LinePhase = Line::Phase;
double playheadX(const TimelineGeometry& geometry, LinePhase phase, double clipTime, double bumperTime);

// The playhead dragged to x: a time on the intro + clip + outro line. The
// zones beside the clip park it on the clip's first or last moment.
double lineTimeAt(const TimelineGeometry& geometry, double x, double introLength, double outputDuration);

// A press on the ruler at x: output seconds within the clip.
double rulerTimeAt(double x, double pps, double outputDuration);

} // namespace vantrel
