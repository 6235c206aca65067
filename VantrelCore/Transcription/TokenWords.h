#pragma once
// Assembling words from a recogniser's sub-word tokens: a token that begins
// with the word-start marker "▁" (or a space) opens a word, any other token
// extends the word before it.

#include "Transcription/RawWord.h"

#include <string>
#include <vector>

namespace vantrel {

struct TokenTiming {
    std::string text;
    double start = 0;  // seconds
    double end = 0;
    float confidence = 1;

    bool operator==(const TokenTiming&) const = default;
};

// The words in token order; the confidence of a word is the smallest of its tokens'.
std::vector<RawWord> wordsFromTokens(const std::vector<TokenTiming>& tokens);

} // namespace vantrel
