#pragma once
// The whole clip timeline laid out from one snapshot of the editing state:
// the geometry, and every block and mark of every row with its frame, text
// and selection. Pure, so it is measured and tested without a window.

#include "TimelineBlockList.h"
#include "ClipTimelineGeometry.h"
#include "TimelineLabels.h"
#include "TrackBlocks.h"
#include "VideoTrackMarks.h"

#include "Editor/EditorTypes.h"
#include "Model/Clip.h"
#include "Model/Style.h"
#include "Render/CaptionPage.h"
#include "Render/CutList.h"

#include <QImage>
#include <QMap>

#include <optional>
#include <vector>

namespace vantrel {

struct TrimDelta {
    TimelineEdge edge = TimelineEdge::start;
    double seconds = 0;
    bool operator==(const TrimDelta&) const = default;
};

struct TextMove {
    std::string id;
    double dx = 0;
    TextDragMode mode = TextDragMode::move;
    bool operator==(const TextMove&) const = default;
};

// What the timeline reads; the pointers belong to the caller and may be null
// before the preview is built.
struct TimelineSnapshot {
    const Clip* clip = nullptr;
    const CutList* cuts = nullptr;
    const std::vector<CaptionPage>* pages = nullptr;
    // The filmstrip's stills of the composed clip, when drawn.
    const std::vector<QImage>* stills = nullptr;
    Style style{}; // the clip's effective style
    double sourceLength = 0;
    EditorSelection selection{};
    EditorTool tool = EditorTool::captions;
    double time = 0; // playhead, output seconds
    LinePhase phase = LinePhase::clip;
    double bumperTime = 0;
    double introLength = 0;
    double outroLength = 0;
    const std::vector<LayoutPiece>* layoutPieces = nullptr;
    std::optional<LayoutPiece> pieceAtPlayhead;
    QMap<QString, QString> speakerNames;
    double width = 0;
    double zoom = 1;
    std::optional<TrimDelta> trim;
    std::optional<TextMove> moving;
};

struct TimelineLayout {
    TimelineGeometry geometry;
    double outputDuration = 0;
    double playheadX = 0;

    std::vector<TimelineBlock> filmstrip; // value: the cell's output time; image: its still
    std::vector<TimelineBlock> outlines;  // index: the part
    std::vector<TimelineBlock> cutTicks;  // value: the anchor
    std::vector<TimelineBlock> restores;  // index: the part
    std::vector<TimelineBlock> stories;
    std::vector<TimelineBlock> broll;
    std::vector<TimelineBlock> layout;    // index: the piece
    std::vector<TimelineBlock> captions;  // index: the page
    std::vector<TimelineBlock> texts;     // id: the overlay

    bool captionsOff = false;
    std::optional<TimelineBlock> hook;

    std::optional<TrimPreview> trimPreview;
    double startHandleX = 0;
    double endHandleX = 0;
};

// The clip after cuts: the cut list's length, or the clip's own before the
// first build; never negative.
double outputDuration(const Clip& clip, const CutList* cuts);

TimelineLayout layOutTimeline(const TimelineSnapshot& snapshot);

} // namespace vantrel
