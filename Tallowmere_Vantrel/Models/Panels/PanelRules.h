#pragma once
// The tool panels' rules as plain functions: which panel a tool shows, text
// colour on a swatch, the hook line's limit and counter, text timing, layout
// piece labels, the clean-up hint and the ask request. Pure.

#include "Editor/EditorTypes.h"

#include "Model/Aspect.h"
#include "Model/ClipRecords.h"
#include "Model/LayoutMode.h"
#include "Model/Transcript.h"
#include "Render/CutList.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace vantrel::PanelRules {

// --- The shell ---------------------------------------------------------------
// The trim tool has no panel of its own and shows the captions.
EditorTool shownTool(EditorTool tool);
QString headerText(EditorTool tool);
// Only the panels that change the look offer "All clips" / "This clip".
bool hasScopePicker(EditorTool tool);

// Black on light colours (luminance above 0.6), white otherwise.
QColor readableTextColor(const QColor& background);

// --- Captions ------------------------------------------------------------------
// The words-per-line choice shows the stored value held to 2…5.
int shownWordsPerLine(int stored);

// --- Hook ------------------------------------------------------------------------
inline constexpr size_t hookLimit = 90;
inline constexpr size_t hookWarnFrom = 81;
inline constexpr double hookDurationLower = 1.0;
inline constexpr double hookDurationUpper = 8.0;
inline constexpr double hookDurationStep = 0.5;
// The first 90 characters of a longer line; a line within the limit as it is.
std::string cappedHook(const std::string& text);
QString hookCounter(const std::string& text); // "n of 90"
bool hookCounterWarns(const std::string& text);
QString durationNote(double seconds);         // "%.1f s"
inline const QString askForMoreHooks =
    QStringLiteral("Write 3 more hook options for this clip, then use the strongest one.");

// --- Text overlays -----------------------------------------------------------------
inline constexpr double shortestText = 0.3;
inline constexpr double textSizeLower = 0.03;
inline constexpr double textSizeUpper = 0.14;
// Start at the playhead, never closer than 0.3 s to the end; the reverse for the end.
TextOverlay startingHere(TextOverlay text, double playhead);
TextOverlay endingHere(TextOverlay text, double playhead);
// "0:02 to 0:06" for the text's span in the output; none when it maps to nothing.
std::optional<QString> textTimeLine(const TextOverlay& text, const CutList* cuts);
// Where a row click moves the playhead: just inside the text's output start.
std::optional<double> textSeekTime(const TextOverlay& text, const CutList* cuts);

// --- Layout ----------------------------------------------------------------------------
QString aspectLabel(Aspect aspect);
QString layoutLabel(LayoutMode mode); // "Auto", "Fill", "Split", "Screen", …
// The note of the piece at the playhead.
QString pieceLabel(LayoutMode layout, const std::optional<std::string>& speaker, const Transcript* transcript);
// The speaker a chosen piece layout keeps: the segment's, for fill on a segment not framed by hand.
std::optional<std::string> pieceSpeaker(LayoutMode chosen, const std::optional<std::string>& segmentSpeaker);
// Seconds as the timeline writes them: "%.1f s" under 10 s with a fraction, else "m:ss".
QString timeLabel(double seconds);
// "Changes a to b of the clip." (+ the split suggestion); none when the span maps to nothing.
std::optional<QString> pieceHint(const TimeSpan& piece, const CutList* cuts, bool suggestSplit);
QString framingHint(std::optional<LayoutMode> pieceLayout);
// "0:01 to 0:03" from the clip's start, and "Screen", "Following" or "Fixed".
QString cropTimes(const CropOverride& crop, double clipStart);
QString cropKind(const CropOverride& crop);

// --- Clean-up ----------------------------------------------------------------------------
// "<f> filler(s) and <p> pause(s) cut, <t> s in all. …" from the preview's cut list.
QString cleanupHint(const CutList* cuts);
QString cutKeptAgainLabel(size_t kept);

// --- Ask ----------------------------------------------------------------------------------
inline const QStringList askSuggestions{QStringLiteral("End on the punchline"), QStringLiteral("Make it 30 s"),
                                        QStringLiteral("Bigger captions"), QStringLiteral("Write a punchier hook")};
// The request as sent: trimmed of blanks and line breaks; none when nothing is left.
std::optional<QString> askRequest(const QString& typed);
QString agentDisplayName(const QString& agentKind); // "Codex" or "Claude Code"
QString askHint(const QString& agentName);
QString askPlaceholder(int clipNumber);

} // namespace vantrel::PanelRules
