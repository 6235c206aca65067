#pragma once
// One planned clip of clips.json and the operations every reader of a clip
// shares: its spans and pieces, its effective style, layouts over stretches.

#include "Model/Aspect.h"
#include "Model/ClipRecords.h"
#include "Model/JsonCoding.h"
#include "Model/LayoutMode.h"
#include "Model/LayoutPlan.h"
#include "Model/Style.h"
#include "Model/StylePatch.h"
#include "Model/TimeSpan.h"
#include "Model/Transcript.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

enum class ClipStatus { planned, rendering, rendered, failed };

template <>
struct EnumText<ClipStatus> {
    static constexpr std::string_view typeName = "ClipStatus";
    static constexpr std::pair<ClipStatus, std::string_view> cases[] = {{ClipStatus::planned, "planned"},
                                                                        {ClipStatus::rendering, "rendering"},
                                                                        {ClipStatus::rendered, "rendered"},
                                                                        {ClipStatus::failed, "failed"}};
};

// One stretch of a clip between two cut points.
struct ClipPiece {
    TimeSpan span{};
    bool deleted = false;
    bool operator==(const ClipPiece&) const = default;
};

// A piece of a clip under one segment of a layout plan.
struct LayoutPiece {
    TimeSpan span{};
    LayoutSegment segment{};
    bool operator==(const LayoutPiece&) const = default;
};

struct Clip {
    std::string id{};
    double start = 0;
    double end = 0;
    Aspect aspect = Aspect::vertical;
    std::string hook{};
    std::optional<std::string> title{};
    std::optional<std::string> reason{};
    std::optional<int> hookScore{};
    std::optional<bool> cutSilences{}; // replaces the style's pause removal unless the patch sets it
    std::vector<std::string> emphasis{};
    std::vector<EmojiCue> emoji{};
    std::optional<LayoutMode> layout{};
    std::vector<LayoutOverride> layoutOverrides{};
    std::optional<StylePatch> style{};
    std::vector<double> keep{}; // starts of words the automatic clean-up keeps
    std::vector<TimeSpan> removed{};
    std::vector<double> splits{};
    std::vector<TextOverlay> texts{};
    std::vector<CropOverride> crops{};
    std::vector<BRoll> broll{};
    std::vector<StoryPart> story{};
    std::vector<WordFix> fixes{};
    ClipStatus status = ClipStatus::planned;

    bool operator==(const Clip&) const = default;

    TimeSpan span() const { return {start, end}; }
    // The story parts' spans, or the clip's own span.
    std::vector<TimeSpan> spans() const;
    bool isStory() const { return !story.empty(); }
    double firstStart() const { return story.empty() ? start : story.front().start; }
    double lastEnd() const { return story.empty() ? end : story.back().end; }
    bool contains(double t) const;
    // end − start (not clamped), or the sum of the parts' positive lengths.
    double duration() const;
    const std::string& displayTitle() const { return title ? *title : hook; }
    // A story clip's start and end become the span its parts cover.
    void fitToStory();

    // The stretches between cut points, marked deleted when a removed span covers them.
    std::vector<ClipPiece> parts() const;
    // The pieces under each segment of a plan, grouped by segment.
    std::vector<LayoutPiece> layoutPieces(const LayoutPlan& plan) const;
    // The episode style with the clip's patch, layout and pause choice.
    Style effectiveStyle(const Style& episode) const;
    // Sets (or with none clears) the layout over a stretch.
    void setLayout(std::optional<LayoutMode> mode, std::optional<std::string> speaker, const TimeSpan& over);
    // The latest override covering a stretch within 0.05 s at both ends.
    std::optional<LayoutOverride> layoutOverride(const TimeSpan& covering) const;
    // "t" or "b" and the first free number from the item count + 1.
    std::string nextTextID() const;
    std::string nextBRollID() const;

    // Word fixes: the selection (in transcript order) is to read `text`.
    void fix(const std::vector<Transcript::Word>& selection, const std::string& text, const Transcript& transcript);
    // Removes the fixes covering the word.
    void unfix(const Transcript::Word& word);
    // The words of the clip's fixed transcript, inside its spans, that read as `word`.
    std::vector<Transcript::Word> wordsReading(const std::string& word, const Transcript& transcript) const;
    // Fixes every word reading as `word`, keeping each one's punctuation; returns the count.
    int fixEvery(const std::string& word, const std::string& replacement, const Transcript& transcript);

    void encode(JsonWriter& out) const;
    static Clip decode(const JsonReader& in);
};

} // namespace vantrel
