/*
 * Queries over a transcript's words, plus JSON coding of the transcript, its words and its
 * speakers. The queries find the word starting at a time, who speaks then, which words fall in a
 * span and where a cut snaps to. firstWordIndex is the binary search they all build on, and it
 * needs words ordered by start.
 */
#include "Model/Transcript.h"

#include "Model/TextRules.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

bool Transcript::Word::isUnsure() const {
    // !(x < y) rather than x >= y makes a NaN confidence count as sure, like a missing one.
    if (!confidence || !(*confidence < unsureBelow)) return false;
    return characterCount(wordNormalForm(text)) > 2;
}

void Transcript::Word::encode(JsonWriter& out) const {
    out.field("text", text);
    out.field("start", start);
    out.field("end", end);
    out.field("speaker", speaker);
    out.field("confidence", confidence);
    out.field("filler", filler);
}

Transcript::Word Transcript::Word::decode(const JsonReader& in) {
    return {in.field<std::string>("text"),
            in.field<double>("start"),
            in.field<double>("end"),
            in.optionalField<std::string>("speaker"),
            in.optionalField<double>("confidence"),
            in.optionalField<bool>("filler")};
}

void Transcript::Speaker::encode(JsonWriter& out) const {
    out.field("id", id);
    out.field("name", name);
    out.field("talkTime", talkTime);
}

Transcript::Speaker Transcript::Speaker::decode(const JsonReader& in) {
    return {in.field<std::string>("id"), in.field<std::string>("name"), in.field<double>("talkTime")};
}

void Transcript::encode(JsonWriter& out) const {
    out.field("version", version);
    out.field("language", language);
    out.field("duration", duration);
    out.field("engine", engine);
    out.field("speakers", speakers);
    out.field("words", words);
    out.field("silences", silences);
    out.field("loudness", loudness);
}

Transcript Transcript::decode(const JsonReader& in) {
    Transcript t;
    t.version = in.field<int>("version");
    t.language = in.field<std::string>("language");
    t.duration = in.field<double>("duration");
    t.engine = in.field<std::string>("engine");
    t.speakers = in.field<std::vector<Speaker>>("speakers");
    t.words = in.field<std::vector<Word>>("words");
    t.silences = in.field<std::vector<TimeSpan>>("silences");
    t.loudness = in.optionalField<Loudness>("loudness");
    return t;
}

size_t Transcript::firstWordIndex(double t) const {
    const auto it =
        std::partition_point(words.begin(), words.end(), [t](const Word& word) { return word.start < t; });
    return size_t(it - words.begin());
}

std::optional<std::string> Transcript::speaker(double t) const {
    const size_t i = firstWordIndex(t);
    for (size_t k : {i - 1, i}) { // i − 1 wraps to a huge index when i is 0
        if (k >= words.size()) continue;
        const Word& word = words[k];
        // The word at i passes only when it starts exactly at t; the 0.25 s tail still gives a
        // speaker in the pause just after a word.
        if (word.start <= t && t < word.end + 0.25) return word.speaker;
    }
    return std::nullopt;
}

std::pair<size_t, size_t> Transcript::candidateRange(const TimeSpan& span) const {
    // Starting 0.5 s early takes in words that begin before the span but whose midpoint may fall
    // inside it.
    const size_t lo = firstWordIndex(span.start - 0.5);
    size_t hi = lo;
    while (hi < words.size() && words[hi].start < span.end) ++hi;
    return {lo, hi};
}

std::vector<Transcript::Word> Transcript::wordsIn(const TimeSpan& span) const {
    const auto [lo, hi] = candidateRange(span);
    std::vector<Word> result;
    for (size_t i = lo; i < hi; ++i) {
        const double m = words[i].midpoint();
        if (span.start <= m && m < span.end) result.push_back(words[i]);
    }
    return result;
}

double Transcript::snapStart(double t) const {
    if (words.empty()) return t;
    const size_t i = firstWordIndex(t);
    std::optional<double> best;
    // The last word starting before t and the first starting at or after it are tried in that
    // order, so with strict < the earlier one wins a tie.
    for (size_t k : {i - 1, i}) {
        if (k >= words.size()) continue;
        const double candidate = words[k].start;
        if (!best || std::abs(candidate - t) < std::abs(*best - t)) best = candidate;
    }
    return best.value_or(t);
}

double Transcript::snapEnd(double t) const {
    if (words.empty()) return t;
    const size_t i = firstWordIndex(t);
    std::optional<double> best;
    // Ends are found through starts, so the word before the nearest start is tried too. Example:
    // words [0,1] and [1.2,2] with t = 1.7 give i = 2; ends 1 (0.7 away) and 2 (0.3 away) are
    // tried, and 2 is returned.
    for (size_t k : {i - 2, i - 1, i}) {
        if (k >= words.size()) continue;
        const double candidate = words[k].end;
        if (!best || std::abs(candidate - t) < std::abs(*best - t)) best = candidate;
    }
    return best.value_or(t);
}

std::optional<std::string> Transcript::speakerName(const std::optional<std::string>& id) const {
    // When ids repeat, the first listed speaker's name is returned.
    if (!id) return std::nullopt;
    for (const Speaker& speaker : speakers)
        if (speaker.id == *id) return speaker.name;
    return std::nullopt;
}

} // namespace vantrel
