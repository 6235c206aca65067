/*
 * Builds the short texts that stand for a style's settings. There is one line each for captions,
 * hook, layout, branding and clean-up, made of parts joined by a spaced middle dot. It also builds
 * the groups in which an episode's style differs from its preset, and a preset's usage line.
 * Labels come from local switches or from enumText and capitalised. Changed groups are found by
 * matching prefixes of the paths that changedStylePaths returns.
 */
#include "Presets/StyleSummaries.h"

#include "StyleForm/StyleChanges.h"
#include "StyleForm/StyleFormTexts.h"

#include <algorithm>
#include <cctype>

namespace vantrel {

namespace {

// joined places this only between parts. An empty part still gets separators around it, so callers
// drop empty parts first, as hookLine does.
const std::string separator = " \u00B7 ";

std::string joined(const std::vector<std::string>& parts) {
    std::string line;
    for (const std::string& part : parts) {
        if (!line.empty()) line += separator;
        line += part;
    }
    return line;
}

// The conversion goes through unsigned char so bytes above 127 stay valid arguments; under the
// default C locale only A to Z change.
std::string lowerCased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Each switch names every enumerator; the trailing empty return is reached only for a value
// outside them.
std::string sizeLabel(CaptionStyle::Size size) {
    switch (size) {
    case CaptionStyle::Size::s: return "Small";
    case CaptionStyle::Size::m: return "Medium";
    case CaptionStyle::Size::l: return "Large";
    case CaptionStyle::Size::xl: return "Extra large";
    }
    return {};
}

std::string positionLabel(CaptionStyle::Position position) {
    switch (position) {
    case CaptionStyle::Position::lower: return "Low";
    case CaptionStyle::Position::middle: return "Middle";
    case CaptionStyle::Position::upper: return "Top";
    }
    return {};
}

std::string layoutLabel(LayoutMode mode) {
    switch (mode) {
    case LayoutMode::autoLayout: return "Auto (follows the speaker)";
    case LayoutMode::fill: return "Fill";
    case LayoutMode::split: return "Split";
    case LayoutMode::screenshare: return "Screen";
    case LayoutMode::three: return "Three";
    case LayoutMode::four: return "Four";
    case LayoutMode::gameplay: return "Gameplay";
    }
    return {};
}

} // namespace

std::string captionsLine(const CaptionStyle& captions) {
    if (!captions.enabled) return "Off";
    // For example, a template whose text capitalises to "Bold", with size l and position lower,
    // gives "Bold · Large · Low".
    std::vector<std::string> parts{capitalised(std::string(enumText(captions.templateKind))), sizeLabel(captions.size),
                                   positionLabel(captions.position)};
    if (captions.highlightSpokenWord) parts.push_back("spoken word highlighted");
    return joined(parts);
}

std::string hookLine(const HookStyle& hook) {
    if (!hook.enabled) return "Off";
    std::vector<std::string> parts;
    // The loop takes each part by value so it can be moved. An empty colour, font or duration note
    // is skipped, so no doubled separator appears.
    for (std::string part : {capitalised(std::string(enumText(hook.templateKind))), lowerCased(hook.colorName),
                             hook.font, hookDurationNote(hook.duration)})
        if (!part.empty()) parts.push_back(std::move(part));
    return joined(parts);
}

std::string layoutLine(const Style& style, std::optional<Aspect> aspect) {
    // Without an aspect the line starts with "9:16", for example "9:16 · Fill".
    return std::string(aspect ? enumText(*aspect) : "9:16") + separator + layoutLabel(style.layout);
}

std::string brandLine(const Style& style) {
    std::vector<std::string> parts;
    // The logo counts only when it is enabled and also has a path. Underscores in its position
    // text become spaces, so top_right would read "Logo top right".
    if (style.logo.enabled && style.logo.path) {
        std::string corner(enumText(style.logo.position));
        std::replace(corner.begin(), corner.end(), '_', ' ');
        parts.push_back("Logo " + corner);
    }
    if (style.introOutro.intro) parts.push_back("intro");
    if (style.introOutro.outro) parts.push_back("outro");
    if (parts.empty()) return "No logo, intro or outro";
    // Capitalising the whole line affects only its first letter, so intro and outro alone read
    // "Intro · outro".
    return capitalised(joined(parts));
}

std::string cleanupLine(const Cleanup& cleanup) {
    // Each of the four combinations of the two flags has its own wording.
    const std::string removed = cleanup.removeFillers && cleanup.removePauses ? "Fillers and pauses removed"
                                : cleanup.removeFillers                      ? "Fillers removed"
                                : cleanup.removePauses                       ? "Pauses removed"
                                                                             : "Nothing removed";
    const size_t count = cleanup.censorWords.size();
    const std::string bleeped =
        count == 0 ? "No bleeped words" : std::to_string(count) + " bleeped word" + (count == 1 ? "" : "s");
    return removed + separator + bleeped;
}

std::vector<std::string> changeLabels(const Style& style, const std::optional<Preset>& preset) {
    // Without a preset there is nothing to compare against, so no groups are named.
    if (!preset) return {};
    // A group is named when any changed path starts with its prefix, tested by rfind at position
    // 0. Each group appears at most once, and always in this table's order.
    static const std::pair<const char*, const char*> groups[] = {
        {"captions", "captions"}, {"hook", "the hook"},   {"logo", "the logo"},
        {"intro_outro", "intro and outro"}, {"layout", "layout"}, {"cleanup", "clean up"}};
    const auto changed = changedStylePaths(style, preset->style);
    std::vector<std::string> labels;
    for (const auto& [prefix, label] : groups)
        if (std::any_of(changed.begin(), changed.end(),
                        [&](const std::string& path) { return path.rfind(prefix, 0) == 0; }))
            labels.push_back(label);
    return labels;
}

std::string presetUsageLine(const Preset& preset) {
    // A built-in preset shows its summary whatever its episode count.
    if (preset.builtIn) return preset.summary;
    if (preset.episodesStarted == 0) return "Not used yet";
    return "Used by " + std::to_string(preset.episodesStarted) + " episode" + (preset.episodesStarted == 1 ? "" : "s");
}

} // namespace vantrel
