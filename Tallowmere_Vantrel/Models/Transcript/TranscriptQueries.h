#pragma once
// Lookups over the column's paragraphs and the fixed transcript: selected
// words, the nearest word, the paragraph under the playhead, the first search
// hit, the current word, and the values automated runs pass in.

#include "TranscriptParagraphs.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::TranscriptQueries {

// A word is drawn current this long after its end.
constexpr double currentTail = 0.08;

// Words of `fixed` whose midpoint lies in [from, to) and inside the clip.
std::vector<Transcript::Word> selectedWords(const Transcript& fixed, const Clip& clip, double from, double to);

// Index of the word whose start is closest to t (ties: the earlier).
std::optional<std::size_t> nearestWord(const Transcript& fixed, double t);

// Index of the word drawn current at source time t: inside, kept, start ≤ t < end + tail.
std::optional<std::size_t> currentWord(const Transcript& fixed, const Clip& clip, const CutList* cuts, double t);

// Row of the paragraph the playhead is in.
std::optional<std::size_t> currentParagraph(const std::vector<TranscriptLayout::Paragraph>& paragraphs, double t,
                                            bool story);

// Row of the paragraph with the first word holding the trimmed, lower-cased query.
std::optional<std::size_t> firstHit(const std::vector<TranscriptLayout::Paragraph>& paragraphs,
                                    const Transcript& fixed, const std::string& query);
// Whether the word's text holds the query as typed (both lower-cased).
bool isHit(const std::string& text, const std::string& query);

// Row of the paragraph with the first item, word or pause, inside the clip.
std::optional<std::size_t> firstInClip(const std::vector<TranscriptLayout::Paragraph>& paragraphs, const Clip& clip);

// "seconds=text"; none without "=" or a number before it.
std::optional<std::pair<double, std::string>> parseFix(const std::string& value);
// "a-b": exactly two numbers between the minus signs.
std::optional<std::pair<double, double>> parseRun(const std::string& value);
// A whole decimal number, or none.
std::optional<double> parseSeconds(const std::string& text);

} // namespace vantrel::TranscriptQueries
