/*
 * Builds the whole timeline layout from one snapshot. layOutTimeline first computes the output
 * duration, the geometry and the playhead x. It then runs the row helpers in a fixed order: video
 * row, B-roll, layout, captions and texts, each appending blocks to the same TimelineLayout. The
 * helpers read out.geometry.pps and out.outputDuration, so both must be set before any helper
 * runs. Rows that need a cut list, pages or layout pieces return early or skip items when those
 * pointers are null. A snapshot taken before the first build therefore still yields geometry,
 * restore buttons, the hook block and the trim handles.
 */
#include "TimelineLayout.h"

#include "Editor/FilmstripPosters.h"

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

// Copies the frame into a block and decides showsContent from the kind's width threshold, so every
// row applies the same narrow-block rule: a 50-point caption block hides its text, while a
// 50-point text block shows it.
TimelineBlock blockAt(BlockFrame frame, BlockKind kind) {
    TimelineBlock block;
    block.x = frame.x;
    block.width = frame.width;
    block.kind = int(kind);
    block.showsContent = blockShowsContent(kind, frame.width);
    return block;
}

// Fills the video row with filmstrip cells (only with a cut list), part outlines, cut ticks,
// restore buttons, story labels, and the trim preview and edge handles.
void layOutVideoRow(const TimelineSnapshot& in, TimelineLayout& out) {
    const Clip& clip = *in.clip;
    const double pps = out.geometry.pps;
    if (in.cuts) {
        // One cell per still; the count the stills will have while none are drawn.
        const bool drawn = in.stills && !in.stills->empty();
        // While no stills are drawn, the cell count comes from the output duration, so the row
        // keeps the number of cells the stills will have once they arrive.
        const int cells = drawn ? int(in.stills->size()) : filmstripPosterCount(out.outputDuration);
        // Cells split the clip width evenly: a 600-point clip with 4 cells gives 150-point cells
        // at x 0, 150, 300 and 450.
        const double cellWidth = out.geometry.clipWidth / cells;
        for (int i = 0; i < cells; ++i) {
            TimelineBlock cell;
            cell.x = cellWidth * i;
            cell.width = cellWidth;
            cell.index = i;
            // The value is the output time at the cell's middle: with a 20 s output and 4 cells,
            // cell 1 gets 20 × 1.5 / 4 = 7.5 s.
            cell.value = out.outputDuration * (i + 0.5) / cells;
            // When stills are drawn the cell count equals the number of stills, so index i is
            // always within the vector.
            if (drawn) cell.image = (*in.stills)[std::size_t(i)];
            out.filmstrip.push_back(cell);
        }
    }
    // Outlines exist only once a cut list exists; part.index counts deleted parts too, so it
    // matches EditorSelection::partAt.
    for (const OutlinedPart& part : outlinedParts(clip, in.cuts)) {
        TimelineBlock block = blockAt(blockFrame(TrackItem::part, part.output, pps), BlockKind::neutral);
        block.index = part.index;
        block.selected = in.selection == EditorSelection::partAt(part.index);
        block.help = partOutlineHelp(part.index, part.output.end - part.output.start);
        out.outlines.push_back(block);
    }
    for (const CutMark& mark : cutMarks(in.cuts)) {
        TimelineBlock tick;
        tick.x = mark.x(pps);
        // A width of 9 pairs with CutMark::x subtracting 4.5, which centres the tick on the
        // removal's output time.
        tick.width = 9;
        tick.value = mark.removal.anchor;
        tick.help = cutTickHelp(mark.removal.reason, mark.removal.span.end - mark.removal.span.start);
        out.cutTicks.push_back(tick);
    }
    // Restore marks are built even without a cut list; they then all sit at x −9 (position 0).
    for (const RestoreMark& mark : restoreMarks(clip, in.cuts)) {
        TimelineBlock button;
        button.x = mark.x(pps);
        // A width of 18 pairs with RestoreMark::x subtracting 9, which centres the button on its
        // position.
        button.width = 18;
        button.index = mark.index;
        button.help = restoreHelp(mark.source.end - mark.source.start);
        out.restores.push_back(button);
    }
    for (const StoryMark& mark : storyMarks(clip, in.cuts)) {
        TimelineBlock label;
        label.x = mark.x(pps);
        // The label starts 5 points in and may use the span width less 10, leaving 5 points free
        // on each side.
        label.width = mark.maxWidth(pps);
        label.text = mark.label;
        // Hidden unless the story span is wider than 60 points.
        label.showsContent = mark.shown(pps);
        label.index = mark.index;
        out.stories.push_back(label);
    }
    // The trim preview exists only while an edge drag is in progress.
    if (in.trim) out.trimPreview = trimPreview(in.trim->edge, in.trim->seconds, out.outputDuration, pps);
    // Returns the drag seconds only for the edge being dragged, so the other handle stays at its
    // rest position.
    auto dragged = [&](TimelineEdge edge) {
        return in.trim && in.trim->edge == edge ? std::optional<double>(in.trim->seconds) : std::nullopt;
    };
    out.startHandleX = handleX(TimelineEdge::start, out.outputDuration, pps, dragged(TimelineEdge::start));
    out.endHandleX = handleX(TimelineEdge::end, out.outputDuration, pps, dragged(TimelineEdge::end));
}

// B-roll blocks need the cut list to map source spans; an item whose span maps to no output span
// is left off the row.
void layOutBRoll(const TimelineSnapshot& in, TimelineLayout& out) {
    if (!in.cuts) return;
    for (const BRoll& item : in.clip->broll) {
        const auto output = in.cuts->outputSpan(item.span());
        // An item wholly inside removed material maps to nothing and gets no block.
        if (!output) continue;
        TimelineBlock block = blockAt(blockFrame(TrackItem::broll, *output, out.geometry.pps), BlockKind::broll);
        block.text = brollLabel(item);
        block.icon = QStringLiteral("photo.on.rectangle");
        block.id = QString::fromStdString(item.id);
        block.selected = in.selection == EditorSelection::broll(item.id);
        out.broll.push_back(block);
    }
}

// Layout blocks need both the cut list and the pieces; index is the piece's position in
// layoutPieces, counting pieces that are skipped.
void layOutLayout(const TimelineSnapshot& in, TimelineLayout& out) {
    if (!in.cuts || !in.layoutPieces) return;
    // A piece can be selected only while the layout tool is active; otherwise there is no current
    // piece to compare.
    const std::optional<LayoutPiece>& current = in.tool == EditorTool::layout ? in.pieceAtPlayhead : std::nullopt;
    for (std::size_t i = 0; i < in.layoutPieces->size(); ++i) {
        const LayoutPiece& piece = (*in.layoutPieces)[i];
        const auto output = in.cuts->outputSpan(piece.span);
        if (!output) continue;
        const LayoutLabel label = layoutLabel(piece.segment.layout, piece.segment.speaker, in.speakerNames);
        TimelineBlock block = blockAt(blockFrame(TrackItem::layout, *output, out.geometry.pps), BlockKind::layout);
        block.text = label.text;
        block.icon = label.icon;
        block.help = layoutHelp(label.text, output->end - output->start);
        block.index = int(i);
        // Selection is an exact match of both source-span ends with the piece under the playhead.
        block.selected = current && current->span.start == piece.span.start && current->span.end == piece.span.end;
        out.layout.push_back(block);
    }
}

// Caption pages are placed directly by their start and end, with no mapping through the cut list;
// the cut list only gates whether the row is built.
void layOutCaptions(const TimelineSnapshot& in, TimelineLayout& out) {
    // Set before the early return, so the flag follows the style even when pages or cuts are
    // missing.
    out.captionsOff = !in.style.captions.enabled;
    if (out.captionsOff || !in.pages || !in.cuts) return;
    const bool captionsSelected = in.selection.kind == EditorSelection::Kind::captions;
    out.captions.reserve(in.pages->size());
    for (std::size_t i = 0; i < in.pages->size(); ++i) {
        const CaptionPage& page = (*in.pages)[i];
        // The caption frame is not inset and has a least width of 2 points.
        TimelineBlock block =
            blockAt(blockFrame(TrackItem::caption, {page.start, page.end}, out.geometry.pps), BlockKind::caption);
        // Only text worth reading is built: a narrow block shows none of it.
        if (block.showsContent) block.text = QString::fromStdString(page.text());
        block.index = int(i);
        // Half-open test: with pages 0–2 s and 2–4 s and the playhead at 2 s, only the second page
        // is selected.
        block.selected = captionsSelected && in.time >= page.start && in.time < page.end;
        out.captions.push_back(block);
    }
}

// Builds the hook block and the text-overlay blocks; the hook needs no cut list, but overlays do.
void layOutTexts(const TimelineSnapshot& in, TimelineLayout& out) {
    const Clip& clip = *in.clip;
    const double pps = out.geometry.pps;
    // The hook block exists only when the style enables it and the clip has hook text; that text
    // becomes the block's help.
    if (in.style.hook.enabled && !clip.hook.empty()) {
        TimelineBlock hook = blockAt(hookFrame(out.outputDuration, in.style.hook.duration, pps), BlockKind::text);
        hook.text = QStringLiteral("Hook");
        hook.help = QString::fromStdString(clip.hook);
        hook.selected = in.selection.kind == EditorSelection::Kind::hook;
        out.hook = hook;
    }
    if (!in.cuts) return;
    for (const TextOverlay& overlay : clip.texts) {
        const auto output = in.cuts->outputSpan({overlay.start, overlay.end});
        if (!output) continue;
        // Only the overlay being dragged gets the drag's mode and dx; others use move with dx 0,
        // which leaves their frame as undragged.
        const bool dragged = in.moving && in.moving->id == overlay.id;
        const BlockFrame frame = draggedTextFrame(*output, pps, dragged ? in.moving->mode : TextDragMode::move,
                                                  dragged ? in.moving->dx : 0);
        TimelineBlock block = blockAt(frame, BlockKind::text);
        block.text = QString::fromStdString(overlay.text);
        block.icon = QStringLiteral("character.textbox");
        block.id = QString::fromStdString(overlay.id);
        block.selected = in.selection == EditorSelection::text(overlay.id);
        out.texts.push_back(block);
    }
}

} // namespace

// Uses the cut list's duration when there is one, otherwise the clip's own; a negative result is
// raised to 0.
double outputDuration(const Clip& clip, const CutList* cuts) {
    return std::max(cuts ? cuts->duration() : clip.duration(), 0.0);
}

// Returns an empty default layout when the snapshot has no clip.
TimelineLayout layOutTimeline(const TimelineSnapshot& in) {
    TimelineLayout out;
    if (!in.clip) return out;
    const Clip& clip = *in.clip;
    // Computed first because the geometry, the trim preview, the handles and the filmstrip cell
    // times all depend on it.
    out.outputDuration = outputDuration(clip, in.cuts);
    out.geometry = timelineGeometry({in.width, in.zoom, clip.firstStart(), clip.lastEnd(), in.sourceLength,
                                     out.outputDuration, in.introLength, in.outroLength});
    out.playheadX = playheadX(out.geometry, in.phase, in.time, in.bumperTime);
    layOutVideoRow(in, out);
    layOutBRoll(in, out);
    layOutLayout(in, out);
    layOutCaptions(in, out);
    layOutTexts(in, out);
    return out;
}

} // namespace vantrel
