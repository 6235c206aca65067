#pragma once
// The editor toolbar's rules: the clip's place among the episode's clips and
// its neighbours, the title as typed against the stored one, the render
// state, the tools' labels, icons and shortcuts, and the keys' steps. Pure.

#include "Editor/EditorTypes.h"
#include "Model/Clip.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace vantrel::Toolbar {

// The 0-based place of the first clip with the id; 0 when none has it.
int position(const std::vector<std::string>& orderedIDs, const std::string& clipID);
// The previous or next clip's id; none at either end.
std::optional<std::string> previous(const std::vector<std::string>& orderedIDs, int position);
std::optional<std::string> next(const std::vector<std::string>& orderedIDs, int position);
// "2 of 5".
QString positionText(int position, int count);

// What the title field shows: the title, else the hook.
std::string shownTitle(const Clip& clip);
// The clip with the typed title (spaces and tabs trimmed; empty removes the
// title), or none when nothing is to be saved.
std::optional<Clip> titled(const Clip& clip, const std::string& typed);

enum class RenderState { rendering, rendered, liveOnly };
RenderState renderState(bool pending, bool rendered);
// "Rendering 42%": the progress cut to a whole percent, 0 while there is none.
QString renderingText(std::optional<double> progress);

// The rail: "Trim", "Captions", … and the icon name of each tool.
QString toolLabel(EditorTool tool);
QString toolIcon(EditorTool tool);
// "Captions · Ctrl+2".
QString toolHelp(EditorTool tool);

// The playhead step of Ctrl+arrow: 1/30 s, one second with Shift, backwards to the left.
double arrowStep(bool left, bool shift);

} // namespace vantrel::Toolbar
