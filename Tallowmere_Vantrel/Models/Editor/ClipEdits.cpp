/*
 * Applies each editor change to a copy of a clip and returns the copy, or the clip unchanged when
 * the change is refused. B-roll and text items get their span from newItemSpan and their id from
 * the clip. Parts are cut by appending their span to removed and restored by erasing the removals
 * that cover them. Skipping merges into removed, while bringing back carves spans out of removed
 * and records keep anchors. splitPoint checks a split before splitting stores it. trimmed moves
 * edges with optional word snapping, then drops any splits left outside the new spans.
 */
#include "ClipEdits.h"

#include <algorithm>
#include <cmath>

namespace vantrel::ClipEdits {

namespace {

// Removed spans this close to a part's edges still cover it.
constexpr double coverSlack = 0.01;
// Pieces of a removed span this short or shorter are dropped on bringing back.
constexpr double shortestRemoval = 0.05;
// Kept times closer than this are one.
constexpr double keepSlack = 0.01;
// A split must fall more than this inside a span's start and end; the next constant is the least
// distance from any existing split.
constexpr double splitEdgeGap = 0.2;
constexpr double splitGap = 0.1;

// Returns whether an item matched; the callers ignore it, so an item whose id is unknown leaves
// the clip as it was.
template <class Item, class Same>
bool replaceFirst(std::vector<Item>& items, const Item& with, Same same) {
    auto found = std::find_if(items.begin(), items.end(), same);
    if (found == items.end()) return false;
    *found = with;
    return true;
}

// With the 0.01 s slack, a removal from 4.995 to 8.0 still covers a part from 5.0 to 8.005.
bool covers(const TimeSpan& removal, const TimeSpan& part) {
    return removal.start <= part.start + coverSlack && removal.end >= part.end - coverSlack;
}

} // namespace

TimeSpan newItemSpan(const Clip& clip, double at) {
    // The playhead can sit at or past the clip's end (a clip played to its
    // last frame), where "from here to the end" would be empty or reversed.
    double start = std::clamp(at, clip.start, clip.end);
    // Clip 10–20 with the playhead at 25: it clamps to 20, leaving 0 s, so the start moves back to
    // max(10, 17) = 17, giving 17–20. Clip 10–12 at 12 gives max(10, 9) = 10, giving 10–12.
    if (clip.end - start < shortestNewItem) start = std::max(clip.start, clip.end - newItemLength);
    // At 15 in a 10–20 clip the span is 15–18; the end never passes the clip's end.
    return {start, std::min(start + newItemLength, clip.end)};
}

Clip addingBRoll(const Clip& clip, double at, std::optional<std::string> file, BRoll::Mode mode) {
    Clip result = clip;
    BRoll item;
    item.id = clip.nextBRollID();
    const TimeSpan span = newItemSpan(clip, at);
    item.start = span.start;
    item.end = span.end;
    item.mode = mode;
    item.file = std::move(file);
    result.broll.push_back(std::move(item));
    return result;
}

Clip updatingBRoll(const Clip& clip, const BRoll& item) {
    Clip result = clip;
    replaceFirst(result.broll, item, [&](const BRoll& b) { return b.id == item.id; });
    return result;
}

Clip removingBRoll(const Clip& clip, const std::string& id) {
    Clip result = clip;
    // Erases every item with this id, not just the first, unlike updatingBRoll.
    std::erase_if(result.broll, [&](const BRoll& b) { return b.id == id; });
    return result;
}

Clip deletingPart(const Clip& clip, int index) {
    const auto parts = clip.parts();
    if (index < 0 || index >= static_cast<int>(parts.size())) return clip;
    // At least two live parts are required, so a delete never leaves the clip with no live part.
    const auto live = std::count_if(parts.begin(), parts.end(), [](const ClipPiece& p) { return !p.deleted; });
    if (live < 2) return clip;
    Clip result = clip;
    // Appended without merging, unlike skipping.
    result.removed.push_back(parts[static_cast<size_t>(index)].span);
    return result;
}

Clip restoringPart(const Clip& clip, int index) {
    const auto parts = clip.parts();
    if (index < 0 || index >= static_cast<int>(parts.size())) return clip;
    const TimeSpan part = parts[static_cast<size_t>(index)].span;
    Clip result = clip;
    // A removal that covers the part is erased whole, even if it reaches past the part, so
    // restoring can bring back more than the part itself.
    std::erase_if(result.removed, [&](const TimeSpan& r) { return covers(r, part); });
    return result;
}

Clip skipping(const Clip& clip, const TimeSpan& span) {
    Clip result = clip;
    result.removed.push_back(span);
    // The new span is appended, then the whole list is passed through TimeSpan::merging.
    result.removed = TimeSpan::merging(std::move(result.removed));
    return result;
}

Clip bringingBack(const Clip& clip, const TimeSpan& span, const std::vector<double>& wordStarts) {
    Clip result = clip;
    std::vector<TimeSpan> left;
    // A removal of 10–20 with 12–19.97 brought back leaves 10–12 and 19.97–20; the 0.03 s piece is
    // dropped as 0.05 s or less.
    for (const TimeSpan& removal : clip.removed)
        for (const TimeSpan& piece : removal.subtracting(span))
            if (piece.end - piece.start > shortestRemoval) left.push_back(piece);
    result.removed = std::move(left);
    // Each word start is added unless a kept time within 0.01 s is already there, so repeated
    // calls add no duplicates.
    for (double start : wordStarts) {
        const bool kept = std::any_of(result.keep.begin(), result.keep.end(),
                                      [&](double k) { return std::abs(k - start) < keepSlack; });
        if (!kept) result.keep.push_back(start);
    }
    return result;
}

std::optional<double> splitPoint(const Clip& clip, double sourceTime) {
    // Rounds to hundredths: 12.346 becomes 12.35. In a 10–20 span, 10.2 is refused and 10.21
    // accepted; an existing split at 12.3 refuses 12.35, since 0.05 < 0.1.
    const double t = std::round(sourceTime * 100) / 100;
    const auto spans = clip.spans();
    const bool inside = std::any_of(spans.begin(), spans.end(), [&](const TimeSpan& s) {
        return s.start + splitEdgeGap < t && t < s.end - splitEdgeGap;
    });
    if (!inside) return std::nullopt;
    const bool crowded =
        std::any_of(clip.splits.begin(), clip.splits.end(), [&](double s) { return std::abs(s - t) < splitGap; });
    if (crowded) return std::nullopt;
    return t;
}

Clip splitting(const Clip& clip, double point) {
    Clip result = clip;
    result.splits.push_back(point);
    // Splits stay sorted; the point itself is not checked here, since that is splitPoint's job.
    std::sort(result.splits.begin(), result.splits.end());
    return result;
}

std::optional<int> partHolding(const Clip& clip, double t) {
    const auto parts = clip.parts();
    // Returns the first part, in parts order, whose span contains t.
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].span.contains(t)) return static_cast<int>(i);
    return std::nullopt;
}

Clip keepingCut(const Clip& clip, double anchor) {
    // Exact comparison, unlike the 0.01 s tolerance that bringingBack uses for keep.
    if (std::find(clip.keep.begin(), clip.keep.end(), anchor) != clip.keep.end()) return clip;
    Clip result = clip;
    result.keep.push_back(anchor);
    return result;
}

Clip trimmed(const Clip& clip, std::optional<double> start, std::optional<double> end, const Transcript* words,
             double sourceLength) {
    Clip result = clip;
    const auto snapStart = [&](double t) { return words ? words->snapStart(t) : t; };
    const auto snapEnd = [&](double t) { return words ? words->snapEnd(t) : t; };
    if (!result.isStory()) {
        // The request is held at least 1 s before the other edge before snapping, then held to the
        // source: for clip 10–20, a start of 19.5 becomes 19, then its snapped word start, then at
        // least 0.
        if (start) result.start = std::max(snapStart(std::min(*start, result.end - shortestTrim)), 0.0);
        if (end) result.end = std::min(snapEnd(std::max(*end, result.start + shortestTrim)), sourceLength);
    } else {
        auto& parts = result.story;
        if (start) {
            StoryPart& first = parts.front();
            double lower = 0;
            bool found = false;
            // The floor is the latest end among the other story parts that end at or before the
            // first part's start, or 0 when there is none, so the first part cannot grow back over
            // one of them.
            for (size_t i = 1; i < parts.size(); ++i)
                if (parts[i].end <= first.start && (!found || parts[i].end > lower)) {
                    lower = parts[i].end;
                    found = true;
                }
            first.start = std::max(lower, snapStart(std::min(*start, first.end - shortestTrim)));
        }
        if (end) {
            StoryPart& last = parts.back();
            double upper = sourceLength;
            bool found = false;
            // The ceiling is the earliest start among the other parts that start at or after the
            // last part's end, or sourceLength when there is none.
            for (size_t i = 0; i + 1 < parts.size(); ++i)
                if (parts[i].start >= last.end && (!found || parts[i].start < upper)) {
                    upper = parts[i].start;
                    found = true;
                }
            // The snap comes before the ceiling, so the ceiling wins over a word edge beyond it.
            last.end = std::min(snapEnd(std::max(*end, last.start + shortestTrim)), upper);
        }
        result.fitToStory();
    }
    const auto spans = result.spans();
    // A split that lies on a span's edge or outside every span after the trim is removed.
    std::erase_if(result.splits, [&](double point) {
        return std::none_of(spans.begin(), spans.end(),
                            [&](const TimeSpan& s) { return s.start < point && point < s.end; });
    });
    return result;
}

Clip addingText(const Clip& clip, double at) {
    Clip result = clip;
    TextOverlay text;
    text.id = clip.nextTextID();
    text.text = "Your text";
    const TimeSpan span = newItemSpan(clip, at);
    text.start = span.start;
    text.end = span.end;
    text.x = 0.5;
    text.y = 0.3;
    text.size = 0.065;
    text.templateKind = TextOverlay::Template::box;
    text.textColor = "#FFFFFF";
    text.accentColor = "#111111";
    result.texts.push_back(std::move(text));
    return result;
}

Clip updatingText(const Clip& clip, const TextOverlay& text) {
    Clip result = clip;
    replaceFirst(result.texts, text, [&](const TextOverlay& t) { return t.id == text.id; });
    return result;
}

Clip deletingText(const Clip& clip, const std::string& id) {
    Clip result = clip;
    std::erase_if(result.texts, [&](const TextOverlay& t) { return t.id == id; });
    return result;
}

} // namespace vantrel::ClipEdits
