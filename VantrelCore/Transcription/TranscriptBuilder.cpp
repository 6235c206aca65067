#include "Transcription/TranscriptBuilder.h"

#include "Model/TextRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace vantrel::TranscriptBuilder {

namespace {

constexpr double minWordLength = 0.01;
constexpr double turnReach = 0.5;  // a word takes a turn this near when none overlaps it

double milliseconds(double x) { return std::round(x * 1000) / 1000; }

// The raw label of the turn that best covers [a, b]: the largest overlap, else
// the nearest turn closer than half a second; ties go to the earlier turn.
// `reach[i]` is the latest end among turns 0…i, so turns that end too early
// to matter are skipped by bisection.
const std::string* labelFor(double a, double b, const std::vector<SpeakerTurn>& turns,
                            const std::vector<double>& reach) {
    const auto first = std::size_t(
        std::partition_point(reach.begin(), reach.end(), [&](double end) { return end <= a - turnReach; }) -
        reach.begin());
    const SpeakerTurn* best = nullptr;
    double bestOverlap = 0;
    const SpeakerTurn* nearest = nullptr;
    double nearestGap = turnReach;
    for (std::size_t i = first; i < turns.size() && turns[i].start <= b + turnReach; ++i) {
        const SpeakerTurn& turn = turns[i];
        const double overlap = std::min(turn.end, b) - std::max(turn.start, a);
        if (overlap > bestOverlap) {
            best = &turn;
            bestOverlap = overlap;
        }
        double gap = std::max(turn.start - b, a - turn.end);
        if (!(gap > 0)) gap = 0;
        if (gap < nearestGap) {
            nearest = &turn;
            nearestGap = gap;
        }
    }
    if (best) return &best->speaker;
    if (nearest) return &nearest->speaker;
    return nullptr;
}

std::vector<TimeSpan> gapsBetween(const std::vector<Transcript::Word>& words, double duration) {
    std::vector<TimeSpan> result;
    double cursor = 0;
    for (const auto& word : words) {
        if (word.start - cursor >= minSilence) result.push_back(TimeSpan{milliseconds(cursor), milliseconds(word.start)});
        cursor = std::max(cursor, word.end);
    }
    if (duration - cursor >= minSilence) result.push_back(TimeSpan{milliseconds(cursor), milliseconds(duration)});
    return result;
}

} // namespace

std::string normalised(std::string_view text) { return wordNormalForm(text); }

Transcript build(const std::vector<RawWord>& rawWords, const std::vector<SpeakerTurn>& rawTurns, double duration,
                 const std::string& language, const std::string& engine, int maxSpeakers,
                 const std::optional<std::vector<TimeSpan>>& audioSilences, const std::optional<Loudness>& loudness) {
    // Rank the raw labels by their total turn time; equal totals keep the order of first appearance.
    std::vector<std::pair<std::string, double>> totals;
    for (const SpeakerTurn& turn : rawTurns) {
        auto found = std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.first == turn.speaker; });
        if (found == totals.end()) found = totals.insert(totals.end(), {turn.speaker, 0.0});
        found->second += turn.end - turn.start;
    }
    std::stable_sort(totals.begin(), totals.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
    const std::size_t kept = std::min(totals.size(), std::size_t(std::max(maxSpeakers, 0)));
    std::map<std::string, std::string, std::less<>> idOfLabel;
    for (std::size_t i = 0; i < kept; ++i) idOfLabel[totals[i].first] = "S" + std::to_string(i + 1);

    std::vector<SpeakerTurn> turns = rawTurns;
    std::stable_sort(turns.begin(), turns.end(), [](const auto& x, const auto& y) { return x.start < y.start; });
    std::vector<double> reach(turns.size());
    for (std::size_t i = 0; i < turns.size(); ++i)
        reach[i] = i == 0 ? turns[i].end : std::max(reach[i - 1], turns[i].end);

    // Words without text or running backwards are dropped; a time that is not a
    // finite number could not be written into the document.
    std::vector<RawWord> cleaned;
    cleaned.reserve(rawWords.size());
    for (const RawWord& word : rawWords) {
        if (trimmedWhitespace(word.text).empty() || word.start > word.end) continue;
        if (!std::isfinite(word.start) || !std::isfinite(word.end)) continue;
        cleaned.push_back(word);
    }
    std::stable_sort(cleaned.begin(), cleaned.end(), [](const auto& x, const auto& y) { return x.start < y.start; });

    std::vector<Transcript::Word> words;
    words.reserve(cleaned.size());
    for (const RawWord& raw : cleaned) {
        Transcript::Word word;
        word.text = raw.text;
        word.start = milliseconds(raw.start);
        word.end = milliseconds(std::max(raw.end, raw.start + minWordLength));
        if (raw.confidence) word.confidence = milliseconds(*raw.confidence);
        if (isHardFiller(normalised(raw.text))) word.filler = true;
        if (const std::string* label = labelFor(raw.start, raw.end, turns, reach))
            if (auto id = idOfLabel.find(*label); id != idOfLabel.end()) word.speaker = id->second;
        words.push_back(std::move(word));
    }

    // Words left without a speaker take the one before them (at the start, the first one found).
    std::optional<std::string> previous;
    for (const auto& word : words)
        if (word.speaker) {
            previous = word.speaker;
            break;
        }
    if (previous)
        for (auto& word : words) {
            if (word.speaker)
                previous = word.speaker;
            else
                word.speaker = previous;
        }

    std::map<std::string, double, std::less<>> talk;
    for (const auto& word : words)
        if (word.speaker) talk[*word.speaker] += word.end - word.start;

    Transcript transcript;
    transcript.version = 1;
    transcript.language = language;
    transcript.duration = milliseconds(duration);
    transcript.engine = engine;
    for (std::size_t i = 0; i < kept; ++i) {
        const std::string id = "S" + std::to_string(i + 1);
        const auto found = talk.find(id);
        transcript.speakers.push_back(
            Transcript::Speaker{id, "Speaker " + std::to_string(i + 1), milliseconds(found == talk.end() ? 0 : found->second)});
    }
    if (audioSilences) {
        for (const TimeSpan& span : *audioSilences)
            transcript.silences.push_back(TimeSpan{milliseconds(span.start), milliseconds(span.end)});
    } else {
        transcript.silences = gapsBetween(words, duration);
    }
    transcript.words = std::move(words);
    transcript.loudness = loudness;
    return transcript;
}

} // namespace vantrel::TranscriptBuilder
