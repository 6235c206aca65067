#pragma once
// How the clips tab lays out and orders its grid: columns for a width,
// placeholder cards while clips are being found, the layout each clip is
// counted under, the four orders, the layout filter and its segments. Pure.

#include "Model/Clip.h"
#include "Model/LayoutMode.h"

#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace vantrel::ClipGrid {

enum class Sort { added, hook, timeline, length };
inline constexpr Sort allSorts[] = {Sort::added, Sort::hook, Sort::timeline, Sort::length};

QString sortLabel(Sort sort);
QString sortName(Sort sort); // "added", "hook", "timeline", "length"
std::optional<Sort> sortFromName(const QString& name);

// Columns of the normal face's grid: one per 166 pt (a 150-pt column and its
// gap), never fewer than 3 nor more than 6.
int columnCount(double gridWidth);
// Placeholder cards after `clipCount` cards while clips are being found.
int skeletonCount(int clipCount);

// The layout a clip is counted and labelled under: with a poster the first of
// four, three, split, gameplay, screenshare its render used, else fill;
// without one the clip's own layout, where none and auto read as fill.
LayoutMode shownLayout(const std::optional<std::set<LayoutMode>>& posterLayouts,
                       const std::optional<LayoutMode>& own);
QString layoutName(LayoutMode mode);
// The layout chip's symbol name.
QString layoutSymbol(LayoutMode mode);
// "fill", "split", … as stored; for the filter's value.
QString layoutKey(LayoutMode mode);
std::optional<LayoutMode> layoutFromKey(const QString& key);

// The plan's clips in the chosen order: `ordered` is the episode's display
// order (for `added`); the others sort the plan's own list stably.
std::vector<Clip> sorted(Sort sort, const std::vector<Clip>& ordered, const std::vector<Clip>& planClips);

// A clip with the layout it is shown under.
struct LaidOutClip {
    Clip clip;
    LayoutMode shown = LayoutMode::fill;
};
// The sorted clips, then only those shown under `filter` when one is set.
std::vector<Clip> visible(const std::vector<LaidOutClip>& sortedClips, const std::optional<LayoutMode>& filter);

struct FilterOption {
    std::optional<LayoutMode> layout; // none: "All"
    QString name;
    int count = 0;
    bool operator==(const FilterOption&) const = default;
};
// "All" with every clip, then each layout that has clips, in filter order.
std::vector<FilterOption> filterOptions(const std::vector<LayoutMode>& shownLayouts);
// "No Split clips. Pick All to see every clip."
QString emptyFilterText(LayoutMode filter);

} // namespace vantrel::ClipGrid
