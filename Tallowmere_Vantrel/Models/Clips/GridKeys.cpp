/*
 * Turns a key press on the clip grid into a new focus, a preview toggle, or an open or delete
 * request, given the grid's ids in order and its column count. Arrows go through moveFocus, which
 * steps by one card or one row and clamps to the grid.
 */
#include "Clips/GridKeys.h"

#include <algorithm>

namespace vantrel::GridKeys {
namespace {

std::optional<int> currentIndex(const std::vector<QString>& ids, const Focus& focus) {
    // A focused id that is no longer in the grid counts as no focus.
    if (!focus.focused) return std::nullopt;
    const auto found = std::find(ids.begin(), ids.end(), *focus.focused);
    if (found == ids.end()) return std::nullopt;
    return static_cast<int>(found - ids.begin());
}

} // namespace

Focus moveFocus(int by, const std::vector<QString>& ids, const Focus& focus) {
    if (ids.empty()) return focus;
    const std::optional<int> current = currentIndex(ids, focus);
    // With no focus, the start makes any step land on the first id: right starts from -1, and left
    // or up start from 1, clamped to 0.
    const int start = current ? *current : by > 0 ? -1 : by < 0 ? 1 : 0;
    // Steps past either end stop at the edge. With 5 ids and 3 columns, down from index 3 gives 6,
    // clamped to 4. Moving also ends any preview.
    const int target = std::clamp(start + by, 0, static_cast<int>(ids.size()) - 1);
    return {ids[static_cast<std::size_t>(target)], std::nullopt};
}

Outcome press(const Press& press, const std::vector<QString>& ids, int columns, const Focus& focus,
              bool focusedInPlan) {
    Outcome outcome{false, focus, std::nullopt, std::nullopt};
    // Typing, a delete key without command, and an empty grid leave the key unhandled so it passes
    // on.
    if (press.typing) return outcome;
    const bool deleting = press.key == Key::backspace || press.key == Key::forwardDelete;
    if (deleting && !press.command) return outcome;
    if (ids.empty()) return outcome;
    outcome.handled = true;
    switch (press.key) {
    case Key::left: outcome.focus = moveFocus(-1, ids, focus); break;
    case Key::right: outcome.focus = moveFocus(1, ids, focus); break;
    case Key::up: outcome.focus = moveFocus(-columns, ids, focus); break;
    case Key::down: outcome.focus = moveFocus(columns, ids, focus); break;
    // Space toggles the focused card's preview, or focuses the first card when nothing is focused.
    case Key::space:
        if (focus.focused)
            outcome.focus.previewing = focus.previewing == focus.focused ? std::nullopt : focus.focused;
        else
            outcome.focus = moveFocus(0, ids, focus);
        break;
    case Key::enter:
        if (focus.focused) outcome.open = focus.focused;
        break;
    case Key::backspace:
    case Key::forwardDelete:
        if (focus.focused && focusedInPlan) outcome.confirmDelete = focus.focused;
        break;
    }
    return outcome;
}

} // namespace vantrel::GridKeys
