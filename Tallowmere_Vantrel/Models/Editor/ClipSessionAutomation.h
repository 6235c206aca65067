#pragma once
// What a scripted or screenshot run tells the clip editor through its
// environment: the tool to open on (VANTREL_TOOL), the moment the preview
// opens at (VANTREL_T, a timecode) and the reframe tool with its box
// (VANTREL_REFRAME, "x,y,w,h"). Outside such runs the variables count for
// nothing. The environment is handed in, so tests set it without the process's.

#include "EditorTypes.h"

#include "Model/NormRect.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::Automation {

// A variable's value, none when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment.
std::optional<std::string> processEnvironment(const char* name);

// The tool VANTREL_TOOL names exactly; none outside an automated run or for any other word.
std::optional<EditorTool> openingTool(bool automated, const Environment& environment);

// Where the first preview opens, in output seconds: VANTREL_T read as a
// timecode in an automated run, else (or when it is no time) 0.
double openingTime(bool automated, const Environment& environment);

struct Reframe {
    bool open = false;           // the reframe tool opens on the first preview
    std::optional<NormRect> box; // and takes this box, when given in full
};

// VANTREL_REFRAME in an automated run: set opens the tool; its value split at
// "," (empty pieces dropped, pieces that are no finite number dropped) sets
// the box when exactly four numbers remain, as x, y, w, h.
Reframe openingReframe(bool automated, const Environment& environment);
std::optional<NormRect> boxFromText(std::string_view text);

} // namespace vantrel::Automation
