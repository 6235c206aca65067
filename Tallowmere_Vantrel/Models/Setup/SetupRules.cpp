/*
 * Holds the set-up sheet's rules as stateless functions. firstFill turns a stored PlanRequest into
 * the sheet's Choices, and requestFor turns the edited Choices back into a PlanRequest.
 * lengthsInside and toggleLength keep the chip set either {0} or a non-empty set of rows. The
 * other functions are independent helpers: agent wording, the source line, and the filmstrip and
 * slider arithmetic, which guards against non-finite and out-of-range values before converting
 * them to integers.
 */
#include "Setup/SetupRules.h"

#include "Library/EpisodeSummary.h"

#include <algorithm>
#include <cmath>

namespace vantrel::SetupRules {

namespace {

// These are the bounds that mean Auto. lengthsInside reads exactly this pair as {0}, and
// requestFor starts from them.
constexpr double autoMin = 15;
constexpr double autoMax = 90;

// Whole tenths of a second, the fraction dropped; what can't be counted reads 0.
long long wholeTenths(double seconds) {
    const double tenths = std::trunc(seconds * 10);
    // The 9e15 cap keeps the cast within long long and within exactly representable doubles, and
    // NaN or infinity reads 0. Example: 12.37 s gives 123.
    if (!std::isfinite(tenths) || std::abs(tenths) > 9e15) return 0;
    return static_cast<long long>(tenths);
}

} // namespace

const std::array<QString, 8>& lengthLabels() {
    static const std::array<QString, 8> labels{
        QStringLiteral("Auto"),      QStringLiteral("Under 30s"), QStringLiteral("30s to 60s"),
        QStringLiteral("60s to 90s"), QStringLiteral("90s to 3m"), QStringLiteral("3m to 5m"),
        QStringLiteral("5m to 10m"), QStringLiteral("10m to 15m")};
    return labels;
}

Lengths lengthsInside(const PlanRequest& request) {
    // This is an exact comparison, so bounds of 15 and 90.5 are not Auto and go through the row
    // test.
    if (request.minLength == autoMin && request.maxLength == autoMax) return {0};
    Lengths inside;
    for (int i = 1; i < int(PlanRequest::lengthRanges.size()); ++i) {
        const auto& row = PlanRequest::lengthRanges[std::size_t(i)];
        // A row counts only when it lies wholly within the bounds; a row that straddles either
        // bound is left off.
        if (request.minLength <= row.minimum && row.maximum <= request.maxLength) inside.insert(i);
    }
    if (inside.empty()) return {0};
    return inside;
}

Lengths toggleLength(Lengths lengths, int index) {
    // Example: from {2, 3}, toggling 3 gives {2}; toggling 2 then leaves nothing and gives {0}.
    // From {0}, toggling 4 gives {4}.
    if (index == 0) return {0};
    lengths.erase(0);
    // erase returns the number removed, so an index that was on goes off and one that was off goes
    // on.
    if (!lengths.erase(index)) lengths.insert(index);
    if (lengths.empty()) return {0};
    return lengths;
}

// These are only four of the modes that layoutTile knows.
const std::array<LayoutOption, 4>& layoutOptions() {
    static const std::array<LayoutOption, 4> options{{
        {LayoutMode::autoLayout, QStringLiteral("Auto"),
         QStringLiteral("Auto follows whoever is speaking and splits the screen during back-and-forth.")},
        {LayoutMode::fill, QStringLiteral("Fill"),
         QStringLiteral("Fill keeps one person filling the frame, following whoever speaks.")},
        {LayoutMode::split, QStringLiteral("Split"), QStringLiteral("Split stacks two people, one above the other.")},
        {LayoutMode::screenshare, QStringLiteral("Screen"),
         QStringLiteral("Screen shows the shared screen with the speaker's camera.")},
    }};
    return options;
}

QString layoutHelp(LayoutMode mode) {
    for (const LayoutOption& option : layoutOptions())
        if (option.mode == mode) return option.help;
    return layoutOptions().front().help;
}

LayoutTile layoutTile(LayoutMode mode) {
    switch (mode) {
    case LayoutMode::autoLayout:
        return {QStringLiteral("Auto"),
                QStringLiteral("Follows whoever is talking and changes layout as the conversation does"),
                QStringLiteral("sparkles")};
    case LayoutMode::fill:
        return {QStringLiteral("Fill"), QStringLiteral("One person fills the frame"), QStringLiteral("rectangle.portrait")};
    case LayoutMode::split:
        return {QStringLiteral("Split"), QStringLiteral("Two people stacked"), QStringLiteral("rectangle.split.1x2")};
    case LayoutMode::screenshare:
        return {QStringLiteral("Screen"), QStringLiteral("The screen on top, the speaker below"),
                QStringLiteral("display")};
    case LayoutMode::three:
        return {QStringLiteral("Three"), QStringLiteral("Three people stacked"), QStringLiteral("rectangle.split.3x1")};
    case LayoutMode::four:
        return {QStringLiteral("Four"), QStringLiteral("Four people in a grid"), QStringLiteral("square.grid.2x2")};
    case LayoutMode::gameplay:
        return {QStringLiteral("Gameplay"), QStringLiteral("The game on top, the facecam below"),
                QStringLiteral("gamecontroller")};
    }
    // Reached only for a value outside the enum's cases.
    return {};
}

PlanRequest fallbackRequest() {
    PlanRequest request;
    // These bounds aren't autoMin and autoMax. Without a project.json the chips therefore start on
    // the rows inside 30 to 90, not on Auto, unless no row fits.
    request.minLength = 30;
    request.maxLength = 90;
    request.targetCount = 15;
    request.aspect = Aspect::vertical;
    return request;
}

Choices firstFill(const std::optional<ProjectInfo>& info, const QString& folderName, const QString& planPreset,
                  AgentKind agent) {
    const PlanRequest request = info ? info->plan : fallbackRequest();
    Choices choices;
    choices.title = info ? QString::fromStdString(info->title) : folderName;
    choices.presetID = planPreset;
    choices.lengths = lengthsInside(request);
    choices.layout = request.layout.value_or(LayoutMode::autoLayout);
    choices.agent = agent;
    choices.from = request.timeframe ? request.timeframe->start : 0;
    // Without a stored timeframe the range runs to the source's full duration, or to 0 when there
    // is no project.
    choices.to = request.timeframe ? request.timeframe->end : (info ? info->source.duration : 0);
    return choices;
}

PlanRequest requestFor(const std::optional<ProjectInfo>& info, const Lengths& lengths, LayoutMode layout, double from,
                       double to) {
    PlanRequest request;
    if (info) {
        // The stored plan is copied, so its count, aspect and other fields pass through unchanged;
        // the fields below are overwritten.
        request = info->plan;
    } else {
        request.targetCount = 15;
        request.aspect = Aspect::vertical;
    }
    request.minLength = autoMin;
    request.maxLength = autoMax;
    bool first = true;
    // The rows merge into one span, from the lowest minimum to the highest maximum, so {1, 3} also
    // covers row 2's range. {0} takes row 0's own bounds. at throws for an index past the table.
    for (const int index : lengths) {
        const auto& row = PlanRequest::lengthRanges.at(std::size_t(index));
        request.minLength = first ? row.minimum : std::min(request.minLength, row.minimum);
        request.maxLength = first ? row.maximum : std::max(request.maxLength, row.maximum);
        first = false;
    }
    const double duration = info ? info->source.duration : 0;
    // Example: with duration 120, from 0.3 and to 119.8 store no timeframe, while from 1.0 stores
    // 1.0 to 119.8. With no project the duration is 0.
    if (from > 0.5 || to < duration - 0.5)
        request.timeframe = TimeSpan{from, to};
    else
        request.timeframe.reset();
    request.prompt.clear();
    if (layout == LayoutMode::autoLayout)
        request.layout.reset();
    else
        request.layout = layout;
    return request;
}

QString stateWord(const std::optional<AgentSignIn>& state) {
    if (!state) return QStringLiteral("Checking");
    switch (state->state) {
    case AgentSignIn::State::notInstalled: return QStringLiteral("Not installed");
    case AgentSignIn::State::signedOut: return QStringLiteral("Signed out");
    case AgentSignIn::State::signedIn: return QStringLiteral("Connected");
    }
    return QStringLiteral("Checking");
}

std::optional<QString> refusal(AgentKind kind, const std::optional<AgentSignIn>& state) {
    if (!state) return std::nullopt;
    switch (state->state) {
    case AgentSignIn::State::notInstalled:
        return displayName(kind) +
               QStringLiteral(" isn't installed on this computer. Install it in Settings, or pick another agent.");
    case AgentSignIn::State::signedOut:
        return QStringLiteral("Sign in to ") + accountName(kind) +
               QStringLiteral(" first. Settings has a Sign in button.");
    case AgentSignIn::State::signedIn: return std::nullopt;
    }
    return std::nullopt;
}

QString sourceDetails(const std::optional<ProjectInfo>& info, std::int64_t fileSize, std::optional<int> speakers) {
    if (!info) return {};
    const SourceInfo& source = info->source;
    QStringList parts;
    parts << QString::number(source.width) + QStringLiteral(" \u00D7 ") + QString::number(source.height);
    // The bound is checked before llround, whose result is unspecified for NaN, infinity or a rate
    // out of range. Example: 29.97 gives "30 fps".
    if (std::isfinite(source.fps) && std::abs(source.fps) < 1e9)
        parts << QString::number(std::llround(source.fps)) + QStringLiteral(" fps");
    parts << byteCountText(fileSize);
    // Zero speakers is left out, just as none is.
    if (speakers && *speakers > 0)
        parts << (*speakers == 1 ? QStringLiteral("1 speaker") : QString::number(*speakers) + QStringLiteral(" speakers"));
    return parts.join(QStringLiteral(" \u00B7 "));
}

TranscriptionState transcriptionState(bool transcriptLoaded, bool problem) {
    // A loaded transcript wins over a reported problem.
    if (transcriptLoaded) return TranscriptionState::transcribed;
    return problem ? TranscriptionState::stopped : TranscriptionState::transcribing;
}

QString transcribingText(double progress) {
    double percent = std::trunc(progress * 100);
    if (!std::isfinite(percent)) percent = 0;
    // The clamp keeps the cast to long long in range. Example: 0.426 gives "Transcribing 42%".
    percent = std::clamp(percent, -1e9, 1e9);
    return QStringLiteral("Transcribing ") + QString::number(static_cast<long long>(percent)) + QLatin1Char('%');
}

QString presetLabel(const QString& name, const QString& summary) {
    if (summary.isEmpty()) return name;
    return name + QStringLiteral(" \u00B7 ") + summary.toLower();
}

std::vector<double> frameTimes(double start, std::optional<double> end, double duration, int count) {
    std::vector<double> times;
    // !(duration > 0) also rejects NaN. Example: start 10, end 40 and count 3 give 15, 25 and 35.
    if (count <= 0 || !(duration > 0)) return times;
    const double last = end.value_or(duration);
    times.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) times.push_back(start + (i + 0.5) * (last - start) / count);
    return times;
}

QString filmstripKey(const QString& path, double start, std::optional<double> end, double duration) {
    // Example: "/a.mp4", start 12.37, no end and duration 60 give "/a.mp4|123|600".
    return path + QLatin1Char('|') + QString::number(wholeTenths(start)) + QLatin1Char('|') +
           QString::number(wholeTenths(end.value_or(duration)));
}

double tileWidth(double width, int count) {
    if (count <= 0) return 0;
    // Example: width 100 and 4 tiles leave 3 gaps, so each tile is 24.25 wide.
    return std::max((width - (count - 1)) / count, 1.0);
}

double sliderValue(double x, double width, double lo, double hi) {
    // A width under 1 counts as 1, so there is no division by zero. Example: x 50 on a track 200
    // wide over 0 to 60 gives 15.
    const double track = std::max(width, 1.0);
    return lo + (hi - lo) * std::clamp(x, 0.0, track) / track;
}

namespace {
// The span kept between the ends: never more than the track, or a short
// video's ends would be pushed off it.
double keptSpan(double lo, double hi, double span) { return std::clamp(span, 0.0, std::max(hi - lo, 0.0)); }
} // namespace

double dragLower(double value, double lo, double hi, double upper, double span) {
    // The clamp to lo comes last, so it wins over the span. Example: with lo 0, hi 60, upper 40
    // and span 5, value 38 gives 35 and value -3 gives 0.
    return std::max(std::min(value, upper - keptSpan(lo, hi, span)), lo);
}

double dragUpper(double value, double lo, double hi, double lower, double span) {
    // This mirrors dragLower, with hi applied last. Example: with lo 0, hi 60, lower 20 and span
    // 5, value 22 gives 25 and value 70 gives 60.
    return std::min(std::max(value, lower + keptSpan(lo, hi, span)), hi);
}

std::pair<double, double> shadeWidths(double width, double from, double to, double duration) {
    // A duration under 1 counts as 1. Example: width 300, from 10, to 40 and duration 60 give 50
    // on the left and 100 on the right. Negative widths become 0.
    const double whole = std::max(duration, 1.0);
    return {std::max(width * from / whole, 0.0), std::max(width * (1 - to / whole), 0.0)};
}

} // namespace vantrel::SetupRules
