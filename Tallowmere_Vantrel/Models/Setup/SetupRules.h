#pragma once
// The rules of an episode's set-up sheet as plain functions: how the sheet is
// first filled from the stored request, the clip-length chips, the request
// "Get clips" stores, the agent refusals, the source's detail line and
// transcription status, and the arithmetic of the filmstrip and range slider.

#include "Agents/AgentSignIn.h"
#include "App/AgentKind.h"
#include "Project/PlanRequest.h"
#include "Project/ProjectInfo.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace vantrel::SetupRules {

// --- Clip lengths ---------------------------------------------------------------
// Indices into PlanRequest::lengthRanges; {0} ("Auto") or a non-empty set of 1 to 7.
using Lengths = std::set<int>;
// The chip label of each index.
const std::array<QString, 8>& lengthLabels();
// The rows lying inside the request's bounds; {0} when none does or the bounds are Auto's own.
Lengths lengthsInside(const PlanRequest& request);
// Auto excludes every other chip; the others combine; one chip always stays on.
Lengths toggleLength(Lengths lengths, int index);

// --- Layouts -------------------------------------------------------------------
struct LayoutOption {
    LayoutMode mode;
    QString label;
    QString help;
};
// Auto, Fill, Split and Screen, in that order.
const std::array<LayoutOption, 4>& layoutOptions();
// The help line under the layout choice; Auto's for a layout not offered.
QString layoutHelp(LayoutMode mode);

// The layout picker's tile for a mode: its title, the description shown as
// its tooltip, and its symbol.
struct LayoutTile {
    QString title;
    QString description;
    QString symbol;
};
LayoutTile layoutTile(LayoutMode mode);

// --- First fill and the stored request -------------------------------------------
// What the sheet asks for while project.json isn't read.
PlanRequest fallbackRequest();

struct Choices {
    QString title;
    QString presetID;
    Lengths lengths{0};
    LayoutMode layout = LayoutMode::autoLayout;
    AgentKind agent = AgentKind::claude;
    double from = 0;
    double to = 0;
};
// The sheet's fields as first shown: from the stored request, else the fallback.
Choices firstFill(const std::optional<ProjectInfo>& info, const QString& folderName, const QString& planPreset,
                  AgentKind agent);

// The request "Get clips" stores: the chosen rows as one span (15 to 90 s with
// none), a timeframe only when the ends were moved by more than half a second,
// no topics, the count and shape kept, no layout for Auto.
PlanRequest requestFor(const std::optional<ProjectInfo>& info, const Lengths& lengths, LayoutMode layout, double from,
                       double to);

// --- The agent -------------------------------------------------------------------
// "Checking" while unknown, else "Not installed", "Signed out" or "Connected".
QString stateWord(const std::optional<AgentSignIn>& state);
// Why "Get clips" can't go ahead with this agent; none when it can (also while unknown).
std::optional<QString> refusal(AgentKind kind, const std::optional<AgentSignIn>& state);

// --- The source card ----------------------------------------------------------------
// "1920 × 1080 · 30 fps · 2.1 GB · 2 speakers"; empty while project.json isn't
// read. `speakers` is none without a transcript. A frame rate that can't be
// rounded leaves its part out.
QString sourceDetails(const std::optional<ProjectInfo>& info, std::int64_t fileSize, std::optional<int> speakers);

enum class TranscriptionState { transcribed, transcribing, stopped };
TranscriptionState transcriptionState(bool transcriptLoaded, bool problem);
// "Transcribing 42%": the progress truncated; a progress that isn't a number reads 0.
QString transcribingText(double progress);

// A preset choice's label: the name, and " · " with the summary in lower case when there is one.
QString presetLabel(const QString& name, const QString& summary);

// --- Filmstrip and range slider -----------------------------------------------------
// The time of each tile's still: the middle of the tile's share of start to
// end (the duration when no end).
std::vector<double> frameTimes(double start, std::optional<double> end, double duration, int count);
// A new key restarts the stills: path|start×10|end×10, tenths dropped.
QString filmstripKey(const QString& path, double start, std::optional<double> end, double duration);
// Each of `count` tiles with 1 between neighbours, at least 1 wide.
double tileWidth(double width, int count);

// The value at x along a track `width` wide over lo…hi; x is clamped to the track.
double sliderValue(double x, double width, double lo, double hi);
// A dragged lower end stays `span` below upper and a dragged upper end `span`
// above lower, both on the track lo…hi. With a track shorter than the span
// the track wins: the span kept is the whole track.
double dragLower(double value, double lo, double hi, double upper, double span);
double dragUpper(double value, double lo, double hi, double lower, double span);

// The dimmed parts left and right of the chosen range across a strip `width` wide.
std::pair<double, double> shadeWidths(double width, double from, double to, double duration);

} // namespace vantrel::SetupRules
