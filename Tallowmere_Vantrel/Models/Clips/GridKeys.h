#pragma once
// What a key press does to the clips grid: arrows move the focus, space
// toggles the focused clip's preview, return opens it, Ctrl+Delete asks to
// delete it. Pure: the tab applies the answer.

#include <QString>

#include <optional>
#include <vector>

namespace vantrel::GridKeys {

enum class Key { left, right, up, down, space, enter, backspace, forwardDelete };

struct Press {
    Key key = Key::space;
    bool command = false;  // the platform's command modifier (Ctrl here)
    bool typing = false;   // a text field has the keyboard focus
};

struct Focus {
    std::optional<QString> focused;
    std::optional<QString> previewing;
    bool operator==(const Focus&) const = default;
};

struct Outcome {
    bool handled = false;
    Focus focus;
    std::optional<QString> open;          // the clip to open in the editor
    std::optional<QString> confirmDelete; // the clip to ask about
    bool operator==(const Outcome&) const = default;
};

// `ids` are the clips in grid order; `inPlan` tells whether a clip id is in the plan.
Outcome press(const Press& press, const std::vector<QString>& ids, int columns, const Focus& focus,
              bool focusedInPlan);

// The focus after moving by `by` within `ids`; the preview stops.
Focus moveFocus(int by, const std::vector<QString>& ids, const Focus& focus);

} // namespace vantrel::GridKeys
