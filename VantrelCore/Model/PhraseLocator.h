#pragma once
// Finds where a quoted phrase is spoken in a transcript, word for word on
// normalised words, tolerating fillers inside the quoted stretch.

#include "Model/JsonCoding.h"
#include "Model/Transcript.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::PhraseLocator {

struct Match {
    double start = 0;
    double end = 0;
    std::optional<std::string> speaker{};
    std::string text{}; // the words as transcribed, skipped fillers included

    bool operator==(const Match&) const = default;
    void encode(JsonWriter& out) const;
    static Match decode(const JsonReader& in);
};

// The words as compact as finding a phrase needs them, every text side by side
// in one string: an hour of speech takes a third of the memory of its word
// records, and writing to fresh memory is much of what a short command costs.
// Filled straight from transcript.json by Transcript::readDocument.
class Words : public Transcript::WordSink {
public:
    Words() = default;
    explicit Words(const Transcript& transcript);

    void reserve(size_t count) override;
    void add(Transcript::Word&& word) override;
    void clear() override;

    size_t size() const { return entries_.size(); }
    std::string_view text(size_t i) const;
    double start(size_t i) const { return entries_[i].start; }
    double end(size_t i) const { return entries_[i].end; }
    const std::optional<std::string>& speaker(size_t i) const { return speakers_[entries_[i].speaker]; }
    bool isFiller(size_t i) const { return entries_[i].filler; }

private:
    void add(const Transcript::Word& word);

    struct Entry {
        double start = 0;
        double end = 0;
        size_t textEnd = 0; // the text starts where the previous word's ends
        uint32_t speaker = 0;
        bool filler = false;
    };
    std::string texts_{};
    std::vector<Entry> entries_{};
    std::vector<std::optional<std::string>> speakers_{};
};

// Every match in transcript order; with `near`, nearest start first (stable).
std::vector<Match> locate(const std::string& phrase, const Words& words, std::optional<double> near = std::nullopt);
std::vector<Match> locate(const std::string& phrase, const Transcript& transcript,
                          std::optional<double> near = std::nullopt);

} // namespace vantrel::PhraseLocator
