/*
 * Answers the lookups the column makes over the fixed transcript and its paragraphs: the words a
 * selection covers, the word nearest to or playing at a time, the paragraph under the playhead or
 * holding a search hit, and the text values of automated runs parsed into times and fixes. The
 * functions keep no state. They rely on `firstWordIndex` over words ordered by start, and on
 * paragraphs whose word indexes point into the same transcript.
 */
#include "TranscriptQueries.h"

#include <QString>

#include <cmath>

namespace vantrel::TranscriptQueries {

std::vector<Transcript::Word> selectedWords(const Transcript& fixed, const Clip& clip, double from, double to) {
    std::vector<Transcript::Word> result;
    // The loop can bind non-const references only because `wordsIn` yields a temporary container,
    // so moving words out of it leaves `fixed` untouched.
    for (Transcript::Word& word : fixed.wordsIn({from, to}))
        if (clip.contains(word.midpoint())) result.push_back(std::move(word));
    return result;
}

std::optional<std::size_t> nearestWord(const Transcript& fixed, double t) {
    if (fixed.words.empty() || std::isnan(t)) return std::nullopt;
    const std::size_t after = fixed.firstWordIndex(t);
    std::optional<std::size_t> best;
    double bestDistance = 0;
    // Starts are in time order, so the closest is next to t; look a little wider for equal starts.
    const std::size_t from = after >= 2 ? after - 2 : 0;
    for (std::size_t i = from; i < std::min(after + 2, fixed.words.size()); ++i) {
        const double distance = std::abs(fixed.words[i].start - t);
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<std::size_t> currentWord(const Transcript& fixed, const Clip& clip, const CutList* cuts, double t) {
    const std::size_t after = fixed.firstWordIndex(t);
    // A few words back: the tail of an earlier word may still hold t.
    for (std::size_t back = 0; back < 4 && back <= after; ++back) {
        const std::size_t i = after - back;
        if (i >= fixed.words.size()) continue;
        const Transcript::Word& word = fixed.words[i];
        // With the tail, a word spanning 1.00–1.50 is still current at 1.55 (below 1.58) but not
        // at 1.60.
        if (!(word.start <= t && t < word.end + currentTail)) continue;
        // A word outside the clip or removed by a cut is passed over, so an earlier word can still
        // match.
        if (!clip.contains(word.midpoint()) || TranscriptLayout::wordRemoved(cuts, word.midpoint())) continue;
        return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> currentParagraph(const std::vector<TranscriptLayout::Paragraph>& paragraphs, double t,
                                            bool story) {
    // In a story, paragraphs are searched front to back with 0.7 s of slack on each side, and gaps
    // between parts give none. Otherwise the last paragraph whose id is at most t + 0.01 wins, so
    // a playhead between paragraphs stays on the earlier one.
    if (story) {
        for (std::size_t i = 0; i < paragraphs.size(); ++i)
            if (paragraphs[i].id - 0.7 <= t && t <= paragraphs[i].end + 0.7) return i;
        return std::nullopt;
    }
    for (std::size_t i = paragraphs.size(); i-- > 0;)
        if (paragraphs[i].id <= t + 0.01) return i;
    return std::nullopt;
}

bool isHit(const std::string& text, const std::string& query) {
    // An empty query would be contained in every text, so it is treated as no hit.
    if (query.empty()) return false;
    return QString::fromStdString(text).toLower().contains(QString::fromStdString(query).toLower());
}

std::optional<std::size_t> firstHit(const std::vector<TranscriptLayout::Paragraph>& paragraphs,
                                    const Transcript& fixed, const std::string& query) {
    // Only spaces and tabs are trimmed here, while `isHit` uses the query as typed.
    QString needle = QString::fromStdString(query);
    while (!needle.isEmpty() && (needle.front() == u' ' || needle.front() == u'\t')) needle.remove(0, 1);
    while (!needle.isEmpty() && (needle.back() == u' ' || needle.back() == u'\t')) needle.chop(1);
    needle = needle.toLower();
    if (needle.isEmpty()) return std::nullopt;
    for (std::size_t row = 0; row < paragraphs.size(); ++row)
        for (const TranscriptLayout::Item& item : paragraphs[row].items)
            if (!item.isPause() && QString::fromStdString(fixed.words[item.word].text).toLower().contains(needle))
                return row;
    return std::nullopt;
}

std::optional<std::size_t> firstInClip(const std::vector<TranscriptLayout::Paragraph>& paragraphs, const Clip& clip) {
    for (std::size_t row = 0; row < paragraphs.size(); ++row)
        for (const TranscriptLayout::Item& item : paragraphs[row].items)
            if (clip.contains(item.midpoint())) return row;
    return std::nullopt;
}

std::optional<double> parseSeconds(const std::string& text) {
    bool ok = false;
    const double value = QString::fromStdString(text).toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::pair<double, std::string>> parseFix(const std::string& value) {
    const auto equals = value.find('=');
    if (equals == std::string::npos) return std::nullopt;
    const auto seconds = parseSeconds(value.substr(0, equals));
    if (!seconds) return std::nullopt;
    // Splits at the first "=", so the text may hold more: "1.5=a=b" gives 1.5 and "a=b".
    return std::pair{*seconds, value.substr(equals + 1)};
}

std::optional<std::pair<double, double>> parseRun(const std::string& value) {
    std::vector<double> numbers;
    std::size_t from = 0;
    // Splits on every "-" and drops empty or unparsable pieces. "3-7.5" gives (3, 7.5); "1-x-2"
    // gives (1, 2); "1-2-3" gives none. A leading minus is read as a separator, not a sign.
    while (from <= value.size()) {
        const auto dash = value.find('-', from);
        const std::string piece = value.substr(from, dash == std::string::npos ? std::string::npos : dash - from);
        if (!piece.empty())
            if (auto number = parseSeconds(piece)) numbers.push_back(*number);
        if (dash == std::string::npos) break;
        from = dash + 1;
    }
    if (numbers.size() != 2) return std::nullopt;
    return std::pair{numbers[0], numbers[1]};
}

} // namespace vantrel::TranscriptQueries
