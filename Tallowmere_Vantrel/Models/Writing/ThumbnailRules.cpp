/*
 * Pure helpers for the thumbnail maker. They pick the starting spec and frame time from stored
 * values and scored candidates, decide whether a save may go ahead and whether a preview draws,
 * build a string key for the preview, and size the preview box. None keeps state, so callers pass
 * the spec and the candidate list on every call.
 */
#include "Writing/ThumbnailRules.h"

#include "Model/VantrelJSON.h"

#include <algorithm>
#include <cmath>

namespace vantrel::ThumbnailRules {

ThumbnailSpec openingSpec(const std::optional<ThumbnailSpec>& stored, const QStringList& suggestions) {
    if (stored) return *stored;
    ThumbnailSpec spec;
    spec.title = suggestions.isEmpty() ? std::string() : suggestions.front().toStdString();
    return spec;
}

std::optional<double> bestTime(const std::vector<ThumbnailCandidate>& candidates) {
    const ThumbnailCandidate* best = nullptr;
    for (const ThumbnailCandidate& candidate : candidates)
        if (!best || candidate.score > best->score) best = &candidate;
    if (!best) return std::nullopt;
    return best->time;
}

bool isPicked(double candidateTime, double specTime) { return std::abs(candidateTime - specTime) < 0.01; }

double timeAfterLoad(double specTime, const std::vector<ThumbnailCandidate>& candidates) {
    // A nonzero time counts as already chosen. A time of 0 is replaced by the best candidate's
    // time, and with no candidates it stays 0.
    if (specTime != 0) return specTime;
    return bestTime(candidates).value_or(specTime);
}

double timeAfterSearch(double specTime, const std::vector<ThumbnailCandidate>& candidates) {
    for (const ThumbnailCandidate& candidate : candidates)
        if (isPicked(candidate.time, specTime)) return specTime;
    return bestTime(candidates).value_or(specTime);
}

std::optional<QString> saveRefusal(const std::string& title, bool hasImage) {
    const bool blank = title.find_first_not_of(" \t") == std::string::npos;
    if (blank) return QStringLiteral("Add a title first, 2 to 5 words.");
    if (!hasImage) return QStringLiteral("Pick a frame first.");
    return std::nullopt;
}

bool rendersPreview(const ThumbnailSpec& spec) { return !spec.title.empty() || spec.time > 0; }

std::string previewKey(const ThumbnailSpec& spec, const HookStyle& hook) {
    // The documents' own encodings: every field, exactly.
    std::string key = VantrelJSON::encode(spec);
    key += '|';
    key += VantrelJSON::encode(hook);
    return key;
}

Size previewSize(Aspect aspect, double rowWidth) {
    if (aspect == Aspect::landscape) {
        // For example, a row of 800 gives 520 wide and 292.5 high, while a row of 400 gives 120,
        // which is raised to 200 (112.5 high).
        double width = rowWidth - 260 - 20;
        width = std::isnan(width) ? 200 : std::clamp(width, 200.0, 640.0);
        return {width, width * 9 / 16};
    }
    return {240, 240.0 * 16 / 9};
}

} // namespace vantrel::ThumbnailRules
