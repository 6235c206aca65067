#pragma once
// How speakers and screens are framed: the style's layout, a clip's layout
// choice, a layout override and the layout asked for when planning.

#include "Model/JsonCoding.h"

#include <string_view>

namespace vantrel {

enum class LayoutMode { autoLayout, fill, split, screenshare, three, four, gameplay };

template <>
struct EnumText<LayoutMode> {
    static constexpr std::string_view typeName = "LayoutMode";
    static constexpr std::pair<LayoutMode, std::string_view> cases[] = {
        {LayoutMode::autoLayout, "auto"}, {LayoutMode::fill, "fill"},   {LayoutMode::split, "split"},
        {LayoutMode::screenshare, "screenshare"}, {LayoutMode::three, "three"}, {LayoutMode::four, "four"},
        {LayoutMode::gameplay, "gameplay"}};
};

// The display label: "Auto", "Fill", "Split", "Screen", "Three", "Four", "Gameplay".
std::string_view label(LayoutMode mode);

} // namespace vantrel
