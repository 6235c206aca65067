/*
 * Pure rules for the clips grid: names and parsing for the four sorts, column and placeholder
 * counts, the layout each clip is counted under with its name and symbol, the sorted and filtered
 * lists, and the filter's segments. ClipsTabModel works out shownLayout once per plan clip, sorts
 * with sorted, then filters with visible; the same layouts feed filterOptions.
 */
#include "Clips/ClipGridRules.h"

#include "Model/ClipOrder.h"

#include <algorithm>
#include <array>

namespace vantrel::ClipGrid {

QString sortLabel(Sort sort) {
    switch (sort) {
    case Sort::added: return QStringLiteral("Order added");
    case Sort::hook: return QStringLiteral("Hook score");
    case Sort::timeline: return QStringLiteral("Timeline order");
    case Sort::length: return QStringLiteral("Shortest first");
    }
    return {};
}

QString sortName(Sort sort) {
    switch (sort) {
    case Sort::added: return QStringLiteral("added");
    case Sort::hook: return QStringLiteral("hook");
    case Sort::timeline: return QStringLiteral("timeline");
    case Sort::length: return QStringLiteral("length");
    }
    return {};
}

// Matches against sortName, so an unknown or empty name gives none.
std::optional<Sort> sortFromName(const QString& name) {
    for (Sort sort : allSorts)
        if (sortName(sort) == name) return sort;
    return std::nullopt;
}

int columnCount(double gridWidth) {
    // Example: width 650 gives (650+16)/166 ≈ 4.01, so 4 columns; 482 gives exactly 3.0; 980 gives
    // 6.0, and anything wider is capped at 6.
    const double columns = (gridWidth + 16) / 166;
    if (!(columns >= 3)) return 3; // also a width that is not a number
    return columns >= 6 ? 6 : static_cast<int>(columns);
}

int skeletonCount(int clipCount) {
    static constexpr std::array<int, 4> byRemainder{2, 3, 2, 5};
    // A negative count reads as 0, and the result repeats every four clips: 5 clips leave
    // remainder 1 and give 3 placeholders, 7 leave remainder 3 and give 5.
    return byRemainder[static_cast<std::size_t>(std::max(clipCount, 0) % 4)];
}

LayoutMode shownLayout(const std::optional<std::set<LayoutMode>>& posterLayouts,
                       const std::optional<LayoutMode>& own) {
    // A poster's layouts outrank the clip's own setting, and the loop's order sets the priority,
    // so a render that used both split and four is counted as four.
    if (posterLayouts) {
        for (LayoutMode mode : {LayoutMode::four, LayoutMode::three, LayoutMode::split, LayoutMode::gameplay,
                                LayoutMode::screenshare})
            if (posterLayouts->count(mode)) return mode;
        // An empty set, or one holding only fill or auto, comes out as fill; so shownLayout never
        // yields auto.
        return LayoutMode::fill;
    }
    if (!own || *own == LayoutMode::autoLayout) return LayoutMode::fill;
    return *own;
}

QString layoutName(LayoutMode mode) {
    switch (mode) {
    case LayoutMode::autoLayout: return QStringLiteral("Auto");
    case LayoutMode::fill: return QStringLiteral("Fill");
    case LayoutMode::split: return QStringLiteral("Split");
    case LayoutMode::screenshare: return QStringLiteral("Screen");
    case LayoutMode::three: return QStringLiteral("Three");
    case LayoutMode::four: return QStringLiteral("Four");
    case LayoutMode::gameplay: return QStringLiteral("Gameplay");
    }
    return {};
}

QString layoutSymbol(LayoutMode mode) {
    switch (mode) {
    case LayoutMode::autoLayout:
    // Auto shares fill's symbol, as shownLayout also reads auto as fill.
    case LayoutMode::fill: return QStringLiteral("rectangle.portrait");
    case LayoutMode::split: return QStringLiteral("rectangle.split.1x2");
    case LayoutMode::screenshare: return QStringLiteral("display");
    case LayoutMode::three: return QStringLiteral("rectangle.split.3x1");
    case LayoutMode::four: return QStringLiteral("square.grid.2x2");
    case LayoutMode::gameplay: return QStringLiteral("gamecontroller");
    }
    return {};
}

QString layoutKey(LayoutMode mode) {
    // The enum's stored text, converted using its explicit length because a string_view need not
    // end in a null.
    const std::string_view text = enumText(mode);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Text that names no layout gives none, which setFilterKey treats as no filter.
std::optional<LayoutMode> layoutFromKey(const QString& key) { return enumFromText<LayoutMode>(key.toStdString()); }

std::vector<Clip> sorted(Sort sort, const std::vector<Clip>& ordered, const std::vector<Clip>& planClips) {
    switch (sort) {
    case Sort::added: return ordered;
    case Sort::hook: return ClipOrder::apply(ClipOrder::byHook(planClips), planClips);
    case Sort::timeline: {
        std::vector<Clip> clips = planClips;
        // stable_sort keeps the plan's order among clips with equal starts (and, below, equal
        // durations), so ties do not reshuffle.
        std::stable_sort(clips.begin(), clips.end(), [](const Clip& a, const Clip& b) { return a.start < b.start; });
        return clips;
    }
    case Sort::length: {
        std::vector<Clip> clips = planClips;
        std::stable_sort(clips.begin(), clips.end(),
                         [](const Clip& a, const Clip& b) { return a.duration() < b.duration(); });
        return clips;
    }
    }
    return ordered;
}

std::vector<Clip> visible(const std::vector<LaidOutClip>& sortedClips, const std::optional<LayoutMode>& filter) {
    std::vector<Clip> clips;
    clips.reserve(sortedClips.size());
    for (const LaidOutClip& entry : sortedClips)
        if (!filter || entry.shown == *filter) clips.push_back(entry.clip);
    return clips;
}

std::vector<FilterOption> filterOptions(const std::vector<LayoutMode>& shownLayouts) {
    // All counts every entry of shownLayouts, which ClipsTabModel fills with one entry per plan
    // clip.
    std::vector<FilterOption> options{{std::nullopt, QStringLiteral("All"), static_cast<int>(shownLayouts.size())}};
    // Auto is not listed, since shownLayout never yields it. A layout with no clips gets no
    // segment: three fill and one split give All 4, Fill 3, Split 1.
    for (LayoutMode mode : {LayoutMode::fill, LayoutMode::split, LayoutMode::screenshare, LayoutMode::three,
                            LayoutMode::four, LayoutMode::gameplay}) {
        const int count = static_cast<int>(std::count(shownLayouts.begin(), shownLayouts.end(), mode));
        if (count > 0) options.push_back({mode, layoutName(mode), count});
    }
    return options;
}

QString emptyFilterText(LayoutMode filter) {
    return QStringLiteral("No ") + layoutName(filter) + QStringLiteral(" clips. Pick All to see every clip.");
}

} // namespace vantrel::ClipGrid
