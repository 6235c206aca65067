/*
 * Queries and updates on the analysis document: checking whether a span is already covered,
 * merging a newly analysed span into the samples, content maps and analysed list, and lookups from
 * person to speaker and back. `merge` keeps `samples` sorted by time and `analysed` sorted and
 * joined; the lookups scan linearly.
 */
#include "Analysis/VisualAnalysis.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {
constexpr double coverSlack = 0.05;
constexpr double joinGap = 0.2;
constexpr double sampleSlack = 0.0001;
} // namespace

bool VisualAnalysis::covers(const TimeSpan& span) const {
    // Example: with [10, 20] analysed, [9.97, 20.03] is covered and [9.9, 20] is not; a span
    // straddling two separate analysed spans is not covered.
    return std::any_of(analysed.begin(), analysed.end(), [&](const TimeSpan& a) {
        return span.start + coverSlack >= a.start && span.end - coverSlack <= a.end;
    });
}

void VisualAnalysis::merge(const TimeSpan& span, const std::vector<VisualSample>& newSamples,
                           const std::optional<ContentMap>& content) {
    // Only maps lying wholly inside the span are replaced; a map that crosses its edge stays.
    if (content) {
        std::erase_if(contentMaps, [&](const ContentMap& m) {
            return span.start <= m.span.start && m.span.end <= span.end;
        });
        contentMaps.push_back(*content);
    }

    // Old samples in [start, end) give way to the new ones, and one exactly at `end` survives. The
    // stable sort leaves equal times in their existing order.
    std::erase_if(samples, [&](const VisualSample& s) { return span.start <= s.t && s.t < span.end; });
    samples.insert(samples.end(), newSamples.begin(), newSamples.end());
    std::stable_sort(samples.begin(), samples.end(),
                     [](const VisualSample& a, const VisualSample& b) { return a.t < b.t; });

    analysed.push_back(span);
    std::stable_sort(analysed.begin(), analysed.end(),
                     [](const TimeSpan& a, const TimeSpan& b) { return a.start < b.start; });
    std::vector<TimeSpan> joined;
    for (const TimeSpan& s : analysed) {
        // Spans that overlap or lie at most 0.2 s apart become one: [0, 10] and [10.15, 20] give
        // [0, 20], while [0, 10] and [10.3, 20] stay separate.
        if (!joined.empty() && s.start <= joined.back().end + joinGap)
            joined.back().end = std::max(joined.back().end, s.end);
        else
            joined.push_back(s);
    }
    analysed = std::move(joined);
}

const Person* VisualAnalysis::person(const std::optional<std::string>& id) const {
    if (!id)
        return nullptr;
    const auto found = std::find_if(persons.begin(), persons.end(), [&](const Person& p) { return p.id == *id; });
    return found == persons.end() ? nullptr : &*found;
}

std::optional<std::string> VisualAnalysis::speakerOfPerson(const std::optional<std::string>& personID) const {
    if (!personID)
        return std::nullopt;
    const auto found = personToSpeaker.find(*personID);
    if (found == personToSpeaker.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::string> VisualAnalysis::personsOfSpeaker(const std::string& speakerID) const {
    std::vector<std::string> ids;
    for (const Person& p : persons) {
        const auto found = personToSpeaker.find(p.id);
        if (found != personToSpeaker.end() && found->second == speakerID)
            ids.push_back(p.id);
    }
    return ids;
}

std::vector<VisualSample> VisualAnalysis::samplesIn(const TimeSpan& span) const {
    std::vector<VisualSample> found;
    // Both ends are inclusive with 0.0001 s of slack; results come in stored order.
    for (const VisualSample& s : samples)
        if (span.start - sampleSlack <= s.t && s.t <= span.end + sampleSlack)
            found.push_back(s);
    return found;
}

const ContentMap* VisualAnalysis::contentMapAt(double t) const {
    // The most recently merged map holding t (half-open at its end) wins. Otherwise the map whose
    // start is closest to t is used, the first one on ties. Null comes back only when there are no
    // maps.
    for (auto it = contentMaps.rbegin(); it != contentMaps.rend(); ++it)
        if (it->span.start <= t && t < it->span.end)
            return &*it;
    const ContentMap* nearest = nullptr;
    double best = 0;
    for (const ContentMap& m : contentMaps) {
        const double d = std::abs(m.span.start - t);
        if (!nearest || d < best) {
            nearest = &m;
            best = d;
        }
    }
    return nearest;
}

} // namespace vantrel
