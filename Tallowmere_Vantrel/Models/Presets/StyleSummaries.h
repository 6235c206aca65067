#pragma once
// One-line texts that stand for a style's settings: the Style tab's rows,
// the groups in which an episode's style moved away from its preset, and the
// preset library's usage line.

#include "Model/Aspect.h"
#include "Model/Preset.h"
#include "Model/Style.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// "Off", or "Bold · Large · Low · spoken word highlighted".
std::string captionsLine(const CaptionStyle& captions);
// "Off", or "Bar · yellow · Avenir Next Demi Bold · 3.0 s" with empty parts dropped.
std::string hookLine(const HookStyle& hook);
// "9:16 · Auto (follows the speaker)": the aspect of the clip request (9:16 without one).
std::string layoutLine(const Style& style, std::optional<Aspect> aspect);
// "Logo top right · intro · outro", or "No logo, intro or outro".
std::string brandLine(const Style& style);
// "Fillers and pauses removed · 2 bleeped words".
std::string cleanupLine(const Cleanup& cleanup);
// The groups in which the style differs from the preset's, in a fixed order:
// "captions", "the hook", "the logo", "intro and outro", "layout", "clean up".
std::vector<std::string> changeLabels(const Style& style, const std::optional<Preset>& preset);
// A library card's second line: a starter's summary, "Not used yet" or "Used by 3 episodes".
std::string presetUsageLine(const Preset& preset);

} // namespace vantrel
