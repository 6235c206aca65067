#pragma once
// The log lines of the editor checks' edits: what a clip's style patch holds,
// where the captions are, and what the edits, the live drag and the
// reframing left behind.

#include "Model/Clip.h"
#include "Model/ClipPlan.h"
#include "Overlay/OverlayRenderer.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace vantrel::EditorCheckRules {

// "StylePatch(captionTemplate: nil, …, captionY: 0.22, …)": every field in
// order, unset ones as nil, texts quoted.
QString stylePatchText(const StylePatch& patch);
// "<id> <patch text>" for each clip of the plan that has a patch, joined by
// "; "; empty when none has one.
QString clipStylesText(const ClipPlan& plan);
// The vertical centre of the first captions overlay, "%.2f"; "none" without one.
QString captionsHeightText(const std::vector<OverlayFrame>& frames);

// `clip` is the edited clip as the plan holds it, none when it left the plan.
// "After edits: <patch text|no style>, <n> text, <m> cut, still playing <bool>"
// (<m>: the clip's removed spans).
QString afterEditsLine(const Clip* clip, bool playing);
// "Play button: playing <bool> at <t> s" after the play button was clicked,
// "Play button: not shown" when there was none to click.
QString playButtonLine(bool clicked, bool playing, double time);
// "Cut the word "<w>" in the transcript", or that no word inside the clip showed.
QString wordCutLine(const std::optional<QString>& word);
// "Live drag: captions at <before>, <during> while dragging, <after> after letting go without saving".
QString liveDragLine(const QString& before, const QString& during, const QString& after);
// "Reframe: <n> hand-set framing, <m> points followed. <note>".
QString reframeLine(const Clip* clip, const std::optional<std::string>& note);
// The follow is given up after this long.
inline constexpr double followLimitSeconds = 600;
// "Following still going after <s> s, stopped".
QString followLimitLine(double seconds);
// "Editor closed during the edits of <id>".
QString editorClosedLine(const QString& id);

} // namespace vantrel::EditorCheckRules
