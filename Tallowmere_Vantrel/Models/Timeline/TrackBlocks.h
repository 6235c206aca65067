#pragma once
// The blocks of the timeline's tracks: their frames from output spans (with
// a least width so short items stay visible), what a click on each does, and
// what a finished drag of a text overlay block commits.

#include "Editor/EditorTypes.h"

#include "Model/ClipRecords.h"
#include "Model/TimeSpan.h"
#include "Render/CutList.h"

#include <optional>
#include <string>

namespace vantrel {

enum class BlockKind { neutral, layout, caption, text, broll };
enum class TrackItem { part, broll, layout, caption, hook, text };

struct BlockFrame {
    double x = 0;
    double width = 0;
    bool operator==(const BlockFrame&) const = default;
};

// A block over an output span (the hook's span runs from 0).
BlockFrame blockFrame(TrackItem item, const TimeSpan& output, double pps);
// The hook block: as long as the hook shows, never past the clip.
BlockFrame hookFrame(double outputDuration, double hookDuration, double pps);
// Narrow blocks show only their fill and border.
bool blockShowsContent(BlockKind kind, double width);

// What a single click on a block changes in the session.
struct BlockClick {
    std::optional<EditorSelection> selection;
    std::optional<EditorTool> tool;
    bool pause = false;
    std::optional<double> seek; // output seconds
    bool operator==(const BlockClick&) const = default;
};
// `output` is the item's output span; `clickX` is where the click landed
// inside the block (part outlines only); `index` and `id` name the item.
BlockClick blockClick(TrackItem item, const TimeSpan& output, double clickX, double pps, int index = 0,
                      const std::string& id = {});

// How a drag on a text overlay block changes it.
enum class TextDragMode { move, start, end };

// The block while dragged by dx points.
BlockFrame draggedTextFrame(const TimeSpan& output, double pps, TextDragMode mode, double dx);

// The overlay after a drag of dx points has ended: moved or trimmed in output
// time, kept at least 0.3 s long, each end kept within the clip, mapped back
// to source time. None when there is no cut list or the overlay shows nowhere.
std::optional<TextOverlay> draggedText(const TextOverlay& overlay, TextDragMode mode, double dx, double pps,
                                       const CutList* cuts, double outputDuration);

} // namespace vantrel
