#include "Model/PhraseLocator.h"

#include "Model/TextRules.h"

#include <algorithm>
#include <cmath>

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

std::vector<Match> locate(const std::string& phrase, const Transcript& transcript, std::optional<double> near) {
    std::vector<std::string> tokens;
    for (const auto& piece : splitAtWhitespace(phrase)) {
        std::string token = wordNormalForm(piece);
        if (!token.empty()) tokens.push_back(std::move(token));
    }
    if (tokens.empty()) return {};

    const auto& words = transcript.words;
    std::vector<std::string> normal;
    normal.reserve(words.size());
    for (const auto& word : words) normal.push_back(wordNormalForm(word.text));

    std::vector<Match> matches;
    for (size_t s = 0; s < words.size(); ++s) {
        size_t token = 0, h = s, matched = 0;
        size_t last = s;
        bool success = false;
        while (h < words.size()) {
            if (normal[h] == tokens[token]) {
                ++matched;
                last = h;
                ++h;
                if (++token == tokens.size()) {
                    success = true;
                    break;
                }
            } else if (words[h].isFiller() && matched > 0) {
                ++h;
            } else {
                break;
            }
        }
        if (!success) continue;
        Match match{words[s].start, words[last].end, words[s].speaker, {}};
        for (size_t i = s; i <= last; ++i) {
            if (i > s) match.text += ' ';
            match.text += words[i].text;
        }
        matches.push_back(std::move(match));
    }
    if (near)
        std::stable_sort(matches.begin(), matches.end(), [n = *near](const Match& a, const Match& b) {
            return std::abs(a.start - n) < std::abs(b.start - n);
        });
    return matches;
}

} // namespace vantrel::PhraseLocator
