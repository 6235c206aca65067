// Word fixes: how a clip's corrections rewrite the transcript's words, and
// the clip operations that make and remove them.

#include "Model/Clip.h"
#include "Model/ClipRecords.h"
#include "Model/TextRules.h"
#include "Model/Transcript.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {
// Rounds a time in seconds to the nearest millisecond, so 1.23456 becomes 1.235 and respelled word
// times carry at most three decimals.
double millisecondValue(double x) { return std::round(x * 1000) / 1000; }

std::string joined(const std::vector<std::string>& pieces) {
    std::string out;
    for (const auto& piece : pieces) {
        if (!out.empty()) out += ' ';
        out += piece;
    }
    return out;
}

// Joins the texts of words[from, to) with single spaces; from == to gives an empty string.
std::string joinedTexts(const std::vector<Transcript::Word>& words, size_t from, size_t to) {
    std::vector<std::string> texts;
    for (size_t i = from; i < to; ++i) texts.push_back(words[i].text);
    return joined(texts);
}

// Only a hard filler is marked true; any other text leaves the mark unset rather than false.
std::optional<bool> fillerMark(const std::string& text) {
    if (isHardFiller(wordNormalForm(text))) return true;
    return std::nullopt;
}

// The old words W1…Wk as the new texts T1…Tn.
std::vector<Transcript::Word> respelled(const std::vector<Transcript::Word>& old,
                                       const std::vector<std::string>& texts) {
    std::vector<Transcript::Word> result;
    // With equal counts, each old word keeps its times and speaker and takes the new text one for
    // one. Confidence is dropped, and the filler mark is recomputed only when the normal form
    // changed, so a change of punctuation alone keeps the old mark.
    if (texts.size() == old.size()) {
        for (size_t j = 0; j < texts.size(); ++j) {
            Transcript::Word w = old[j];
            w.text = texts[j];
            w.confidence.reset();
            if (wordNormalForm(texts[j]) != wordNormalForm(old[j].text)) w.filler = fillerMark(texts[j]);
            result.push_back(std::move(w));
        }
        return result;
    }
    // Otherwise the old span, from the first start to the last end, is shared among the new texts
    // in proportion to their character counts, each weighing at least 1. For old words covering
    // 10.0–11.0 and texts "a" and "bcd", the weights are 1 and 3, so the first runs 10.0–10.25 and
    // the second 10.25–11.0. old must not be empty.
    const double from = old.front().start, to = old.back().end;
    std::vector<double> weights;
    double sum = 0;
    for (const auto& text : texts) {
        weights.push_back(std::max<double>(double(characterCount(text)), 1.0));
        sum += weights.back();
    }
    double cursor = from;
    for (size_t j = 0; j < texts.size(); ++j) {
        // The last word ends exactly at `to`, so rounding in the running sum leaves no gap or
        // overshoot at the end.
        const double end = j + 1 == texts.size() ? to : cursor + (to - from) * weights[j] / sum;
        const double mid = (cursor + end) / 2;
        // Each new word takes the speaker of the old word whose midpoint is nearest its own; on a
        // tie the earlier word wins, because only a strictly nearer one replaces it.
        size_t nearest = 0;
        for (size_t i = 1; i < old.size(); ++i)
            if (std::abs(old[i].midpoint() - mid) < std::abs(old[nearest].midpoint() - mid)) nearest = i;
        result.push_back({texts[j], millisecondValue(cursor), millisecondValue(end), old[nearest].speaker,
                          std::nullopt, fillerMark(texts[j])});
        cursor = end;
    }
    return result;
}

// From index i, skips words whose midpoint lies before s, then takes the run whose midpoints fall
// in [s, e], with 1 ms of slack on each side. Returns the half-open range [i, j), which is empty
// when no word qualifies; the scan stops at the first word outside the span.
std::pair<size_t, size_t> rangeIn(const std::vector<Transcript::Word>& words, size_t i, double s, double e) {
    while (i < words.size() && words[i].midpoint() < s - 0.001) ++i;
    size_t j = i;
    while (j < words.size() && words[j].midpoint() >= s - 0.001 && words[j].midpoint() <= e + 0.001) ++j;
    return {i, j};
}
} // namespace

std::vector<std::string> WordFix::words() const { return splitAtWhitespace(text); }

// A word counts as covered when its midpoint lies inside the fix's span, with 1 ms of slack on
// either side.
bool WordFix::covers(const Transcript::Word& word) const {
    const double m = word.midpoint();
    return start - 0.001 <= m && m <= end + 0.001;
}

// Starts the scan at firstWordIndex(s - 1) rather than at zero; rangeIn then narrows the range by
// midpoint.
std::pair<size_t, size_t> Transcript::coveredRange(double s, double e) const {
    return rangeIn(words, firstWordIndex(s - 1), s, e);
}

// Applies the fixes to a copy in order of start. The sort is stable, so fixes with equal starts
// keep their given order. Each fix replaces the words it covers in the result so far.
Transcript Transcript::fixed(const std::vector<WordFix>& fixes) const {
    Transcript result = *this;
    if (fixes.empty()) return result;
    std::vector<WordFix> ordered = fixes;
    std::stable_sort(ordered.begin(), ordered.end(), [](const WordFix& a, const WordFix& b) { return a.start < b.start; });
    for (const WordFix& fix : ordered) {
        const auto texts = fix.words();
        const auto [lo, hi] = result.coveredRange(fix.start, fix.end);
        // A fix that covers no words, or whose text is blank, leaves the words as they are.
        if (lo == hi || texts.empty()) continue;
        // The covered words are copied out first because respelled reads them after the erase.
        const std::vector<Word> old(result.words.begin() + std::ptrdiff_t(lo), result.words.begin() + std::ptrdiff_t(hi));
        auto replacement = respelled(old, texts);
        result.words.erase(result.words.begin() + std::ptrdiff_t(lo), result.words.begin() + std::ptrdiff_t(hi));
        result.words.insert(result.words.begin() + std::ptrdiff_t(lo), replacement.begin(), replacement.end());
    }
    return result;
}

// Looks up what was actually said where the first fix covering this word applies. When the fix
// kept the word count, the respelled words kept their times, so the stored word with the same
// start is its original; that text is returned only if it differs. Otherwise the whole stored
// stretch is returned, for example "gonna" when "going to" replaced it.
std::optional<std::string> Transcript::heard(const Word& word, const std::vector<WordFix>& fixes) const {
    const auto fix = std::find_if(fixes.begin(), fixes.end(), [&](const WordFix& f) { return f.covers(word); });
    if (fix == fixes.end()) return std::nullopt;
    const auto [lo, hi] = coveredRange(fix->start, fix->end);
    if (lo == hi) return std::nullopt;
    if (fix->words().size() == hi - lo) {
        for (size_t i = lo; i < hi; ++i) {
            if (words[i].start != word.start) continue;
            if (words[i].text == word.text) return std::nullopt;
            return words[i].text;
        }
    }
    return joinedTexts(words, lo, hi);
}

void Clip::fix(const std::vector<Transcript::Word>& selection, const std::string& text, const Transcript& transcript) {
    // Collapses whitespace, so "  John   Smith " becomes "John Smith"; an empty selection or blank
    // text changes nothing.
    const std::string wanted = joined(splitAtWhitespace(text));
    if (selection.empty() || wanted.empty()) return;

    std::vector<WordFix> overlapping;
    for (const WordFix& f : fixes)
        if (std::any_of(selection.begin(), selection.end(), [&](const Transcript::Word& w) { return f.covers(w); }))
            overlapping.push_back(f);
    // Widens the span to cover every fix the selection touches, so those fixes merge into a single
    // new one.
    double s = selection.front().start, e = selection.back().end;
    for (const WordFix& f : overlapping) {
        s = std::min(s, f.start);
        e = std::max(e, f.end);
    }

    const Transcript current = transcript.fixed(fixes);
    const auto [lo, hi] = current.coveredRange(s, e);
    std::vector<std::string> pieces;
    // Words of the currently fixed text that start before the selection, or after its last word,
    // are kept around the wanted text; the words inside the selection are replaced by it.
    for (size_t i = lo; i < hi; ++i)
        if (current.words[i].start < selection.front().start) pieces.push_back(current.words[i].text);
    pieces.push_back(wanted);
    for (size_t i = lo; i < hi; ++i)
        if (current.words[i].start > selection.back().start) pieces.push_back(current.words[i].text);
    const std::string newText = joined(pieces);

    // What the unfixed transcript says over the same span, used to tell whether the new text
    // changes anything.
    const auto [storedLo, storedHi] = transcript.coveredRange(s, e);
    const std::string heardText = joinedTexts(transcript.words, storedLo, storedHi);

    std::erase_if(fixes, [&](const WordFix& f) {
        return std::find(overlapping.begin(), overlapping.end(), f) != overlapping.end();
    });
    // A fix that would restore the heard words only removes the overlapping fixes. The list is
    // kept sorted by start.
    if (newText != heardText) fixes.push_back({s, e, newText});
    std::stable_sort(fixes.begin(), fixes.end(), [](const WordFix& a, const WordFix& b) { return a.start < b.start; });
}

// Removes every fix whose span covers the word's midpoint.
void Clip::unfix(const Transcript::Word& word) {
    std::erase_if(fixes, [&](const WordFix& f) { return f.covers(word); });
}

// Collects the words in the clip's spans of the fixed transcript whose normal form matches word; a
// word with an empty normal form matches nothing.
std::vector<Transcript::Word> Clip::wordsReading(const std::string& word, const Transcript& transcript) const {
    const std::string key = wordNormalForm(word);
    if (key.empty()) return {};
    const Transcript current = transcript.fixed(fixes);
    std::vector<Transcript::Word> result;
    for (const TimeSpan& s : spans())
        for (Transcript::Word& w : current.wordsIn(s))
            if (wordNormalForm(w.text) == key) result.push_back(std::move(w));
    return result;
}

namespace {
// The replacement inside the matched word's own punctuation: "(Jon," → "(John,".
std::string carryingPunctuation(const std::string& matched, const std::string& replacement) {
    // If the replacement has no core, or the matched word has no key or doesn't contain it, the
    // replacement is used as given.
    const std::string core = trimmedPunctuationAndBlanks(replacement);
    const std::string key = wordNormalForm(matched);
    size_t begin = 0, end = 0;
    if (core.empty() || key.empty() || !findIgnoringCase(matched, key, begin, end)) return replacement;
    return matched.substr(0, begin) + core + matched.substr(end);
}
} // namespace

// Fixes each match in turn against the stored transcript, so each call sees the fixes made by the
// earlier ones. Returns the number of matches found before any fixing.
int Clip::fixEvery(const std::string& word, const std::string& replacement, const Transcript& transcript) {
    const auto matches = wordsReading(word, transcript);
    for (const Transcript::Word& match : matches) fix({match}, carryingPunctuation(match.text, replacement), transcript);
    return int(matches.size());
}

} // namespace vantrel
