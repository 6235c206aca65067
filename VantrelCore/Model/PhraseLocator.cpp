/*
 * Finds every place a phrase occurs in a transcript, comparing normalised words. Words packs the
 * transcript tightly: all texts are joined in one string, and each entry keeps only the end offset
 * of its text, its times, an index into a list of distinct speakers, and a filler flag. locate
 * turns the phrase into tokens and tries a match starting from each word. Once the first token has
 * matched, filler words between tokens may be skipped. The results can be ordered by their
 * distance from a given time.
 */
#include "Model/PhraseLocator.h"

#include "Model/TextRules.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantrel::PhraseLocator {

void Match::encode(JsonWriter& out) const {
    out.field("start", start);
    out.field("end", end);
    out.field("speaker", speaker);
    out.field("text", text);
}

Match Match::decode(const JsonReader& in) {
    return {in.field<double>("start"), in.field<double>("end"), in.optionalField<std::string>("speaker"),
            in.field<std::string>("text")};
}

Words::Words(const Transcript& transcript) {
    reserve(transcript.words.size());
    for (const auto& word : transcript.words) add(word);
}

void Words::reserve(size_t count) {
    entries_.reserve(count);
    // Some six bytes of text a word.
    texts_.reserve(count * 6);
}

void Words::add(Transcript::Word&& word) { add(std::as_const(word)); }

void Words::add(const Transcript::Word& word) {
    // Speakers change seldom and are few: the last one, or a look along the list.
    uint32_t speaker = entries_.empty() ? 0 : entries_.back().speaker;
    // speaker starts as the previous word's index, and the list is searched only when that one
    // differs; a new speaker is appended, so its index equals the list's old size.
    if (speakers_.empty() || speakers_[speaker] != word.speaker) {
        const auto known = std::find(speakers_.begin(), speakers_.end(), word.speaker);
        speaker = uint32_t(known - speakers_.begin());
        if (known == speakers_.end()) speakers_.push_back(word.speaker);
    }
    texts_ += word.text;
    // Only the running end offset is stored; text(i) recovers a word as the bytes between the
    // previous entry's end and its own.
    entries_.push_back({word.start, word.end, texts_.size(), speaker, word.isFiller()});
}

void Words::clear() {
    texts_.clear();
    entries_.clear();
    speakers_.clear();
}

std::string_view Words::text(size_t i) const {
    // For the words "so" and "well", texts_ is "sowell" with ends 2 and 6, so text(1) takes 4
    // bytes from offset 2.
    const size_t begin = i == 0 ? 0 : entries_[i - 1].textEnd;
    return std::string_view(texts_).substr(begin, entries_[i].textEnd - begin);
}

std::vector<Match> locate(const std::string& phrase, const Transcript& transcript, std::optional<double> near) {
    return locate(phrase, Words(transcript), near);
}

std::vector<Match> locate(const std::string& phrase, const Words& words, std::optional<double> near) {
    std::vector<std::string> tokens;
    for (const auto& piece : splitAtWhitespace(phrase)) {
        std::string token = wordNormalForm(piece);
        if (!token.empty()) tokens.push_back(std::move(token));
    }
    // A phrase whose pieces all normalise to empty strings finds nothing.
    if (tokens.empty()) return {};

    // Normal forms are made as they are compared, not kept: most words are
    // compared once, and an hour of them kept is memory to fill.
    const auto normal = [&](size_t i) { return wordNormalForm(words.text(i)); };

    std::vector<Match> matches;
    for (size_t s = 0; s < words.size(); ++s) {
        size_t token = 0, h = s, matched = 0;
        size_t last = s;
        bool success = false;
        while (h < words.size()) {
            // Tokens have to match words in order. A filler can only be stepped over after
            // something has matched, so a match always begins on a word equal to the first token.
            if (normal(h) == tokens[token]) {
                ++matched;
                last = h;
                ++h;
                if (++token == tokens.size()) {
                    success = true;
                    break;
                }
            } else if (words.isFiller(h) && matched > 0) {
                ++h;
            } else {
                break;
            }
        }
        // Every word is tried as a start, so matches can overlap: "ha ha" over the words "ha ha
        // ha" gives two matches, from words 0 and 1.
        if (!success) continue;
        // The span and the text run from the first to the last matched word and take in any
        // skipped fillers; the speaker is that of the first word.
        Match match{words.start(s), words.end(last), words.speaker(s), {}};
        for (size_t i = s; i <= last; ++i) {
            if (i > s) match.text += ' ';
            match.text += words.text(i);
        }
        matches.push_back(std::move(match));
    }
    // The stable sort keeps transcript order among matches equally far from near.
    if (near)
        std::stable_sort(matches.begin(), matches.end(), [n = *near](const Match& a, const Match& b) {
            return std::abs(a.start - n) < std::abs(b.start - n);
        });
    return matches;
}

} // namespace vantrel::PhraseLocator
