/*
 * Implements a clip's time arithmetic and its JSON coding. Spans come from the story parts when
 * there are any, otherwise from start and end. Parts cuts each span at the splits and marks pieces
 * covered by removed spans, and layoutPieces intersects those pieces with a plan's segments.
 * Layout overrides are kept sorted by start, and layoutOverride lets later entries win. Tolerances
 * of 0.05 s (0.01 s for removed spans) keep slivers out of the results.
 */
#include "Model/Clip.h"

#include <algorithm>
#include <set>

namespace vantrel {

std::vector<TimeSpan> Clip::spans() const {
    if (story.empty()) return {span()};
    std::vector<TimeSpan> result;
    result.reserve(story.size());
    for (const StoryPart& part : story) result.push_back(part.span());
    return result;
}

bool Clip::contains(double t) const {
    const auto all = spans();
    return std::any_of(all.begin(), all.end(), [t](const TimeSpan& s) { return s.contains(t); });
}

double Clip::duration() const {
    if (story.empty()) return end - start;
    double total = 0;
    // Each part counts at least zero, so a reversed part adds nothing rather than subtracting.
    for (const StoryPart& part : story) total += std::max(part.end - part.start, 0.0);
    return total;
}

void Clip::fitToStory() {
    if (story.empty()) return;
    // Parts need not be in order: parts [10, 12] and [4, 6] give start 4 and end 12.
    double lo = story.front().start, hi = story.front().end;
    for (const StoryPart& part : story) {
        lo = std::min(lo, part.start);
        hi = std::max(hi, part.end);
    }
    start = lo;
    end = hi;
}

std::vector<ClipPiece> Clip::parts() const {
    std::vector<ClipPiece> pieces;
    for (const TimeSpan& s : spans()) {
        std::vector<double> cuts;
        for (double c : splits)
            if (s.start + 0.05 < c && c < s.end - 0.05) cuts.push_back(c);
        std::sort(cuts.begin(), cuts.end());
        cuts.insert(cuts.begin(), s.start);
        cuts.push_back(s.end);
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            const double a = cuts[i], b = cuts[i + 1];
            // Only a single removed span covering the whole piece, give or take 0.01 s, deletes
            // it; [9.995, 15] deletes [10, 15].
            const bool deleted = std::any_of(removed.begin(), removed.end(), [&](const TimeSpan& r) {
                return r.start <= a + 0.01 && b - 0.01 <= r.end;
            });
            pieces.push_back({{a, b}, deleted});
        }
    }
    return pieces;
}

std::vector<LayoutPiece> Clip::layoutPieces(const LayoutPlan& plan) const {
    const auto pieces = parts();
    std::vector<LayoutPiece> result;
    for (const LayoutSegment& segment : plan.segments) {
        for (const ClipPiece& piece : pieces) {
            const double lo = std::max(segment.span.start, piece.span.start);
            const double hi = std::min(segment.span.end, piece.span.end);
            // Overlaps of 0.05 s or less are dropped; deleted pieces are intersected like the
            // rest, and their flag is not carried over.
            if (lo < hi && hi - lo > 0.05) result.push_back({{lo, hi}, segment});
        }
    }
    return result;
}

Style Clip::effectiveStyle(const Style& episode) const {
    // The clip's own layout is set after the patch is applied, so it replaces whatever layout the
    // patch left.
    Style result = style ? style->applied(episode) : episode;
    if (layout) result.layout = *layout;
    const bool patchSetsPauses = style && style->removePauses;
    // cutSilences applies only when the patch's removePauses member does not test true.
    if (!patchSetsPauses && cutSilences) result.cleanup.removePauses = *cutSilences;
    return result;
}

void Clip::setLayout(std::optional<LayoutMode> mode, std::optional<std::string> speaker, const TimeSpan& over) {
    std::vector<LayoutOverride> updated;
    for (const LayoutOverride& o : layoutOverrides) {
        // Each old override loses the stretch being set, and leftovers of 0.05 s or less vanish.
        // Setting [4, 6] over an override [0, 10] leaves [0, 4] and [6, 10], and after sorting the
        // new [4, 6] sits between them.
        for (const TimeSpan& rest : o.span().subtracting(over))
            if (rest.end - rest.start > 0.05) updated.push_back({rest.start, rest.end, o.layout, o.speaker});
    }
    if (mode) updated.push_back({over.start, over.end, *mode, std::move(speaker)});
    // The sort is stable, so an override starting where an older one does stays after it and wins
    // in layoutOverride's backward search.
    std::stable_sort(updated.begin(), updated.end(),
                     [](const LayoutOverride& a, const LayoutOverride& b) { return a.start < b.start; });
    layoutOverrides = std::move(updated);
}

std::optional<LayoutOverride> Clip::layoutOverride(const TimeSpan& covering) const {
    // Searched from the back so the last matching entry wins; with the tolerance, [3.96, 6.04] is
    // covered by [4, 6].
    for (auto it = layoutOverrides.rbegin(); it != layoutOverrides.rend(); ++it)
        if (covering.start + 0.05 >= it->start && covering.end - 0.05 <= it->end) return *it;
    return std::nullopt;
}

namespace {
template <class Items>
std::string nextID(const Items& items, const char* prefix) {
    std::set<std::string> taken;
    for (const auto& item : items) taken.insert(item.id);
    // Starts at count + 1 and steps past taken ids: t1 and t3 give t4. The loop always ends, since
    // at most items.size() ids can be taken.
    for (size_t n = items.size() + 1;; ++n) {
        std::string candidate = prefix + std::to_string(n);
        if (!taken.count(candidate)) return candidate;
    }
}
} // namespace

std::string Clip::nextTextID() const { return nextID(texts, "t"); }
std::string Clip::nextBRollID() const { return nextID(broll, "b"); }

void Clip::encode(JsonWriter& out) const {
    out.field("id", id);
    out.field("start", start);
    out.field("end", end);
    out.field("aspect", aspect);
    out.field("hook", hook);
    out.field("title", title);
    out.field("reason", reason);
    out.field("hookScore", hookScore);
    out.field("cutSilences", cutSilences);
    out.field("emphasis", emphasis); // the one list written when empty
    auto list = [&out](std::string_view name, const auto& values) {
        if (!values.empty()) out.field(name, values);
    };
    list("emoji", emoji);
    out.field("layout", layout);
    list("layoutOverrides", layoutOverrides);
    if (style && !style->isEmpty()) out.field("style", *style);
    list("keep", keep);
    list("removed", removed);
    list("splits", splits);
    list("texts", texts);
    list("crops", crops);
    list("broll", broll);
    list("story", story);
    list("fixes", fixes);
    out.field("status", status);
}

Clip Clip::decode(const JsonReader& in) {
    Clip c;
    // Lists default to empty, aspect to vertical and status to planned when absent; id, start, end
    // and hook are read without a default.
    c.id = in.field<std::string>("id");
    c.start = in.field<double>("start");
    c.end = in.field<double>("end");
    c.aspect = in.field<Aspect>("aspect", Aspect::vertical);
    c.hook = in.field<std::string>("hook");
    c.title = in.optionalField<std::string>("title");
    c.reason = in.optionalField<std::string>("reason");
    c.hookScore = in.optionalField<int>("hookScore");
    c.cutSilences = in.optionalField<bool>("cutSilences");
    c.emphasis = in.field<std::vector<std::string>>("emphasis", {});
    c.emoji = in.field<std::vector<EmojiCue>>("emoji", {});
    c.layout = in.optionalField<LayoutMode>("layout");
    c.layoutOverrides = in.field<std::vector<LayoutOverride>>("layoutOverrides", {});
    c.style = in.optionalField<StylePatch>("style");
    c.keep = in.field<std::vector<double>>("keep", {});
    c.removed = in.field<std::vector<TimeSpan>>("removed", {});
    c.splits = in.field<std::vector<double>>("splits", {});
    c.texts = in.field<std::vector<TextOverlay>>("texts", {});
    c.crops = in.field<std::vector<CropOverride>>("crops", {});
    c.broll = in.field<std::vector<BRoll>>("broll", {});
    c.story = in.field<std::vector<StoryPart>>("story", {});
    c.fixes = in.field<std::vector<WordFix>>("fixes", {});
    c.status = in.field<ClipStatus>("status", ClipStatus::planned);
    return c;
}

} // namespace vantrel
