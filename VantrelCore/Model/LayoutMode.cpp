/*
 * Maps each layout mode to its capitalised display label; a value outside the enumeration falls
 * past the switch and gets an empty view.
 */
#include "Model/LayoutMode.h"

namespace vantrel {

std::string_view label(LayoutMode mode) {
    switch (mode) {
    case LayoutMode::autoLayout: return "Auto";
    case LayoutMode::fill: return "Fill";
    case LayoutMode::split: return "Split";
    case LayoutMode::screenshare: return "Screen";
    case LayoutMode::three: return "Three";
    case LayoutMode::four: return "Four";
    case LayoutMode::gameplay: return "Gameplay";
    }
    return {};
}

} // namespace vantrel
