#pragma once
// transcript.json: every recognised word with times, speaker, confidence and
// filler mark; the speakers with their talk time; the pauses; the loudness.

#include "Model/Hashing.h"
#include "Model/JsonCoding.h"
#include "Model/Loudness.h"
#include "Model/TimeSpan.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct WordFix;

struct Transcript {
    struct Word {
        static constexpr double unsureBelow = 0.4;

        std::string text{};
        double start = 0;
        double end = 0;
        std::optional<std::string> speaker{};
        std::optional<double> confidence{};
        std::optional<bool> filler{};

        bool operator==(const Word&) const = default;

        bool isFiller() const { return filler.value_or(false); }
        // Low confidence on a word of more than two characters (normal form).
        bool isUnsure() const;
        double midpoint() const { return (start + end) / 2; }

        void encode(JsonWriter& out) const;
        static Word decode(const JsonReader& in);
    };

    struct Speaker {
        std::string id{};
        std::string name{};
        double talkTime = 0;

        bool operator==(const Speaker&) const = default;

        void encode(JsonWriter& out) const;
        static Speaker decode(const JsonReader& in);
    };

    int version = 1;
    std::string language{};
    double duration = 0;
    std::string engine{};
    std::vector<Speaker> speakers{};
    std::vector<Word> words{};
    std::vector<TimeSpan> silences{};
    std::optional<Loudness> loudness{};

    bool operator==(const Transcript&) const = default;

    // Index of the first word starting at or after t (the word count when none).
    size_t firstWordIndex(double t) const;
    // The speaker of the word being spoken at t, with a 0.25 s tail after each word.
    std::optional<std::string> speaker(double t) const;
    // The words whose midpoint lies in the span.
    std::vector<Word> wordsIn(const TimeSpan& span) const;
    // Index range [first, last) of wordsIn(span) within `words`; the words in it
    // whose midpoint lies outside the span are skipped by wordsIn(span).
    std::pair<size_t, size_t> candidateRange(const TimeSpan& span) const;
    // t moved to the nearest word start (ties: the earlier word).
    double snapStart(double t) const;
    // t moved to the nearest word end (ties: the earliest candidate).
    double snapEnd(double t) const;
    std::optional<std::string> speakerName(const std::optional<std::string>& id) const;

    // A copy whose words read as the fixes say (applied in order of start).
    Transcript fixed(const std::vector<WordFix>& fixes) const;
    // What the recogniser heard under the fix covering `word` (a word of the
    // fixed transcript); asked of the stored transcript. None when unchanged.
    std::optional<std::string> heard(const Word& word, const std::vector<WordFix>& fixes) const;
    // The contiguous words whose midpoints lie in [start, end] with 1 ms of tolerance.
    std::pair<size_t, size_t> coveredRange(double start, double end) const;

    void encode(JsonWriter& out) const;
    static Transcript decode(const JsonReader& in);
    // The whole transcript.json text: the same values and errors as decode(),
    // without building a JSON tree of the words (hours of speech are read by
    // every agent tool call).
    static Transcript decodeDocument(std::string_view bytes);
    // The same from a file, read in pieces; a missing or unreadable file
    // throws std::filesystem::filesystem_error.
    static Transcript readDocument(const std::filesystem::path& file);

    // Where the words of a document go one by one as it is read.
    class WordSink {
    public:
        virtual ~WordSink() = default;
        virtual void reserve(size_t words) = 0;
        virtual void add(Word&& word) = 0;
        // Forgets the words given so far: the document is read again.
        virtual void clear() = 0;
    };
    // The same with the words given to `sink`; the transcript returned has none.
    static Transcript readDocument(const std::filesystem::path& file, WordSink& sink);
};

} // namespace vantrel

template <>
struct std::hash<vantrel::Transcript::Word> {
    size_t operator()(const vantrel::Transcript::Word& w) const noexcept {
        return vantrel::hashValues(w.text, w.start, w.end, w.speaker, w.confidence, w.filler);
    }
};

template <>
struct std::hash<vantrel::Transcript::Speaker> {
    size_t operator()(const vantrel::Transcript::Speaker& s) const noexcept {
        return vantrel::hashValues(s.id, s.name, s.talkTime);
    }
};
