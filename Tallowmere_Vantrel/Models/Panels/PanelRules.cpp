/*
 * Turns editor state into the tool panels' labels, hints, colours and clamped values, each
 * function standing alone with no shared state. Trim is routed through shownTool first, so its
 * header and scope picker follow the captions panel. Time texts rely on the cut list's mapping
 * from source spans to output spans, and give nothing without a cut list or when a span maps to
 * nothing.
 */
#include "PanelRules.h"

#include "Clips/ClipGridRules.h"
#include "EditorScreen/ToolbarRules.h"
#include "Kit/TimeLabels.h"
#include "Model/TextRules.h"

#include <algorithm>
#include <cmath>

namespace vantrel::PanelRules {

EditorTool shownTool(EditorTool tool) { return tool == EditorTool::trim ? EditorTool::captions : tool; }

QString headerText(EditorTool tool) { return Toolbar::toolLabel(shownTool(tool)); }

// This goes through shownTool, so trim also offers the picker.
bool hasScopePicker(EditorTool tool) {
    switch (shownTool(tool)) {
    case EditorTool::captions:
    case EditorTool::hook:
    case EditorTool::brand:
    case EditorTool::cleanup: return true;
    default: return false;
    }
}

QColor readableTextColor(const QColor& background) {
    // An invalid colour cannot be converted and counts as white.
    const QColor rgb = background.isValid() ? background.toRgb() : QColor(Qt::white);
    // These are the Rec. 709 weights, applied to the channel values as stored with no conversion
    // to linear light. Pure yellow gives 0.2126 + 0.7152 = 0.93 and black text; pure red gives
    // 0.21 and white text.
    const double luminance = 0.2126 * rgb.redF() + 0.7152 * rgb.greenF() + 0.0722 * rgb.blueF();
    // Channels are stored in 16 bits and read back as floats: a grey of exactly
    // 0.6 must not tip over through that rounding (far below one channel step).
    return luminance > 0.6 + 1e-6 ? QColor(Qt::black) : QColor(Qt::white);
}

// A stored 1 shows as 2 and a stored 7 as 5; the stored value itself is left unchanged.
int shownWordsPerLine(int stored) { return std::clamp(stored, 2, 5); }

std::string cappedHook(const std::string& text) {
    // A line of exactly 90 characters is kept whole.
    return characterCount(text) > hookLimit ? firstCharacters(text, hookLimit) : text;
}

QString hookCounter(const std::string& text) {
    return QString::number(characterCount(text)) + QStringLiteral(" of ") + QString::number(hookLimit);
}

// The warning starts at 81 characters, so the last ten before the limit are flagged.
bool hookCounterWarns(const std::string& text) { return characterCount(text) >= hookWarnFrom; }

QString durationNote(double seconds) { return QString::asprintf("%.1f s", seconds); }

TextOverlay startingHere(TextOverlay text, double playhead) {
    // end is not moved. With end at 5.0, a playhead at 4.9 gives start 4.7, and a playhead past
    // the end also gives 4.7.
    text.start = std::min(playhead, text.end - shortestText);
    return text;
}

TextOverlay endingHere(TextOverlay text, double playhead) {
    // start is not moved. With start at 2.0, a playhead at 2.1 gives end 2.3.
    text.end = std::max(playhead, text.start + shortestText);
    return text;
}

std::optional<QString> textTimeLine(const TextOverlay& text, const CutList* cuts) {
    if (!cuts) return std::nullopt;
    const auto output = cuts->outputSpan(text.span());
    if (!output) return std::nullopt;
    return durationLabel(output->start) + QStringLiteral(" to ") + durationLabel(output->end);
}

std::optional<double> textSeekTime(const TextOverlay& text, const CutList* cuts) {
    if (!cuts) return std::nullopt;
    const auto output = cuts->outputSpan(text.span());
    if (!output) return std::nullopt;
    // The seek lands 0.05 s past the output start, so a start of 2.0 gives 2.05.
    return output->start + 0.05;
}

QString aspectLabel(Aspect aspect) {
    switch (aspect) {
    case Aspect::vertical: return QStringLiteral("9:16");
    case Aspect::square: return QStringLiteral("1:1");
    case Aspect::portrait: return QStringLiteral("4:5");
    case Aspect::landscape: return QStringLiteral("16:9");
    }
    // This is reached only for a value outside the four cases, and the label is then empty.
    return {};
}

QString layoutLabel(LayoutMode mode) { return ClipGrid::layoutName(mode); }

QString pieceLabel(LayoutMode layout, const std::optional<std::string>& speaker, const Transcript* transcript) {
    // A hand-framed piece says so whatever its layout.
    if (speaker == "manual") return QStringLiteral("Framed by you");
    // Fill names the speaker only when the transcript gives a name; otherwise the plain layout
    // name is shown.
    if (layout == LayoutMode::fill && transcript)
        if (const auto name = transcript->speakerName(speaker))
            return QStringLiteral("Fill \u00B7 ") + QString::fromStdString(*name);
    return layoutLabel(layout);
}

std::optional<std::string> pieceSpeaker(LayoutMode chosen, const std::optional<std::string>& segmentSpeaker) {
    // A fill piece keeps the segment's speaker, which may itself be none. A "manual" segment, or
    // any other layout, keeps none.
    if (chosen == LayoutMode::fill && segmentSpeaker != "manual") return segmentSpeaker;
    return std::nullopt;
}

QString timeLabel(double seconds) {
    // NaN, infinite and negative times all show as "0:00".
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // Only times under 10 s with a fraction use tenths. 4.5 gives "4.5 s", 4.0 gives "0:04", and
    // 75.9 is truncated to "1:15".
    if (seconds < 10 && seconds != std::floor(seconds)) return QString::asprintf("%.1f s", seconds);
    const long long whole = static_cast<long long>(seconds);
    return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}

std::optional<QString> pieceHint(const TimeSpan& piece, const CutList* cuts, bool suggestSplit) {
    if (!cuts) return std::nullopt;
    const auto output = cuts->outputSpan(piece);
    if (!output) return std::nullopt;
    QString hint = QStringLiteral("Changes ") + timeLabel(output->start) + QStringLiteral(" to ") +
                   timeLabel(output->end) + QStringLiteral(" of the clip.");
    if (suggestSplit) hint += QStringLiteral(" Split the clip to give part of it its own layout.");
    return hint;
}

QString framingHint(std::optional<LayoutMode> pieceLayout) {
    if (pieceLayout == LayoutMode::screenshare)
        return QStringLiteral("Choose how much of the screen shows, from all of it to a close-up.");
    return QStringLiteral("Frame it yourself, or follow someone or something that moves.");
}

QString cropTimes(const CropOverride& crop, double clipStart) {
    // Times count from the clip's start. A crop that starts before the clip shows "0:00", since
    // timeLabel treats negatives as 0.
    return timeLabel(crop.start - clipStart) + QStringLiteral(" to ") + timeLabel(crop.end - clipStart);
}

QString cropKind(const CropOverride& crop) {
    // fit wins over a path, so a fitted crop that also has a path still reads "Screen".
    if (crop.fit) return QStringLiteral("Screen");
    return crop.path.empty() ? QStringLiteral("Fixed") : QStringLiteral("Following");
}

namespace {

QString counted(int count, const char* word) {
    // The plural s goes on every count but 1: "0 fillers", "1 filler".
    return QString::number(count) + u' ' + QLatin1String(word) + (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

QString cleanupHint(const CutList* cuts) {
    int fillers = 0, pauses = 0;
    double seconds = 0;
    if (cuts)
        for (const CutList::Removal& removal : cuts->removed) {
            // Words deleted by hand are not clean-up and are skipped. Every reason other than
            // filler counts as a pause.
            if (removal.reason == CutList::Removal::Reason::deleted) continue;
            (removal.reason == CutList::Removal::Reason::filler ? fillers : pauses) += 1;
            // A span whose end comes before its start adds 0. With fillers of 0.4 s and 0.3 s and
            // one 1.0 s pause, the text reads "2 fillers and 1 pause cut, 1.7 s in all."
            seconds += std::max(0.0, removal.span.end - removal.span.start);
        }
    // Without a cut list, the counts and the seconds stay 0.
    return counted(fillers, "filler") + QStringLiteral(" and ") + counted(pauses, "pause") + QStringLiteral(" cut, ") +
           QString::asprintf("%.1f", seconds) +
           QStringLiteral(" s in all. Click a struck word in the transcript to keep it.");
}

QString cutKeptAgainLabel(size_t kept) {
    return QStringLiteral("Cut the ") + QString::number(kept) + QStringLiteral(" kept again");
}

std::optional<QString> askRequest(const QString& typed) {
    // The text goes through std::string so that it uses the shared trimming rule.
    const QString text = QString::fromStdString(trimmedWhitespaceAndNewlines(typed.toStdString()));
    if (text.isEmpty()) return std::nullopt;
    return text;
}

QString agentDisplayName(const QString& agentKind) {
    // Any kind other than this one literal, including an unknown or empty one, falls back to the
    // second name.
    return agentKind == QLatin1String("codex") ? QStringLiteral("Codex") : QStringLiteral("Claude Code");
}

QString askHint(const QString& agentName) {
    return QStringLiteral("Ask ") + agentName +
           QStringLiteral(" to change this clip in plain words. It edits the clip plan and the preview updates.");
}

QString askPlaceholder(int clipNumber) {
    return QStringLiteral("Make clip ") + QString::number(clipNumber) + QStringLiteral(" shorter, bigger captions");
}

} // namespace vantrel::PanelRules
