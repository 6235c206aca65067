/*
 * Small pure toolbar rules. position finds a clip's index, and previous and next step from that
 * index. titled trims the typed text and compares it with the shown title before returning a
 * changed clip. The rest map the render state, the progress and each tool to text. A tool's
 * shortcut number comes from its place in allEditorTools.
 */
#include "ToolbarRules.h"

#include <algorithm>
#include <cmath>

namespace vantrel::Toolbar {

int position(const std::vector<std::string>& orderedIDs, const std::string& clipID) {
    const auto found = std::find(orderedIDs.begin(), orderedIDs.end(), clipID);
    // An unknown id counts as the first clip. With ids a, b, c and an unknown id, previous gives
    // none and next gives b.
    return found == orderedIDs.end() ? 0 : int(found - orderedIDs.begin());
}

std::optional<std::string> previous(const std::vector<std::string>& orderedIDs, int position) {
    // Position 0 and below have no previous clip, and position 1 gives the first id.
    if (position <= 0 || orderedIDs.empty()) return std::nullopt;
    return orderedIDs[std::size_t(std::max(position - 1, 0))];
}

std::optional<std::string> next(const std::vector<std::string>& orderedIDs, int position) {
    const int count = int(orderedIDs.size());
    // With three ids, position 1 gives the third id and position 2 gives none. For an empty list
    // count − 1 is −1, so every position from −1 up gives none.
    if (position >= count - 1) return std::nullopt;
    return orderedIDs[std::size_t(std::min(position + 1, count - 1))];
}

// Positions are 0-based, so position 1 of 5 reads "2 of 5".
QString positionText(int position, int count) { return QStringLiteral("%1 of %2").arg(position + 1).arg(count); }

std::string shownTitle(const Clip& clip) { return clip.title.value_or(clip.hook); }

std::optional<Clip> titled(const Clip& clip, const std::string& typed) {
    // Only spaces and tabs are trimmed, so newlines and other whitespace stay in the title.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    auto first = std::find_if_not(typed.begin(), typed.end(), blank);
    auto last = std::find_if_not(typed.rbegin(), typed.rend(), blank).base();
    // For all-blank input the two scans cross (first at the end, last at the start), so the title
    // is empty.
    const std::string trimmed = first < last ? std::string(first, last) : std::string();
    // Typing back exactly what the field showed saves nothing. That includes the hook text when no
    // title is set, so the hook is never copied into the title this way.
    if (trimmed == shownTitle(clip)) return std::nullopt;
    Clip copy = clip;
    copy.title = trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
    // Clearing the field of a clip that has no title leaves the copy equal to the clip, for
    // example a trimmed "" against a non-empty hook. Nothing is saved then.
    if (copy == clip) return std::nullopt;
    return copy;
}

RenderState renderState(bool pending, bool rendered) {
    // A pending render wins even when an earlier render exists.
    if (pending) return RenderState::rendering;
    return rendered ? RenderState::rendered : RenderState::liveOnly;
}

QString renderingText(std::optional<double> progress) {
    // The progress is truncated, not rounded: 0.429 shows 42. A missing progress shows 0.
    const int percent = int(std::trunc(progress.value_or(0) * 100));
    return QStringLiteral("Rendering %1%").arg(percent);
}

QString toolLabel(EditorTool tool) {
    switch (tool) {
    case EditorTool::trim: return QStringLiteral("Trim");
    case EditorTool::captions: return QStringLiteral("Captions");
    case EditorTool::hook: return QStringLiteral("Hook");
    case EditorTool::text: return QStringLiteral("Text");
    case EditorTool::broll: return QStringLiteral("B-roll");
    case EditorTool::layout: return QStringLiteral("Layout");
    case EditorTool::brand: return QStringLiteral("Brand");
    case EditorTool::cleanup: return QStringLiteral("Clean up");
    case EditorTool::ask: return QStringLiteral("Ask");
    }
    // A value outside the known tools gives an empty label. toolIcon does the same.
    return {};
}

QString toolIcon(EditorTool tool) {
    switch (tool) {
    case EditorTool::trim: return QStringLiteral("text.alignleft");
    case EditorTool::captions: return QStringLiteral("captions.bubble");
    case EditorTool::hook: return QStringLiteral("textformat.size");
    case EditorTool::text: return QStringLiteral("character.textbox");
    case EditorTool::broll: return QStringLiteral("photo.on.rectangle");
    case EditorTool::layout: return QStringLiteral("rectangle.split.2x1");
    case EditorTool::brand: return QStringLiteral("swatchpalette");
    case EditorTool::cleanup: return QStringLiteral("eraser");
    case EditorTool::ask: return QStringLiteral("sparkles");
    }
    return {};
}

QString toolHelp(EditorTool tool) {
    const auto at = std::find(allEditorTools.begin(), allEditorTools.end(), tool);
    // The shortcut number is the tool's index in allEditorTools plus one, so the tool at index 1
    // reads "· Ctrl+2".
    return toolLabel(tool) + QStringLiteral(" · Ctrl+%1").arg(int(at - allEditorTools.begin()) + 1);
}

double arrowStep(bool left, bool shift) {
    // Without Shift, a step is 1/30 s, about 0.0333 s.
    const double step = shift ? 1.0 : 1.0 / 30.0;
    return left ? -step : step;
}

} // namespace vantrel::Toolbar
