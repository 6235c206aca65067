// Reading transcript.json without a JSON tree of its words. An hour of speech
// is some ten thousand word objects; building and freeing their tree took most
// of a `vantrel locate` run. The words go straight into word records; the rest
// of the document still becomes a (small) tree for Transcript::decode.
//
// Only documents in the form the coder writes take these roads: first the
// hand-written word reader (TranscriptWordScan), then nlohmann's SAX parser
// for what it turns down. Anything else (an unknown or repeated key in a
// word, a missing or null required value, a value of the wrong kind, text that
// is not JSON) is read again by the tree reader, so values and errors are
// exactly the tree reader's.

#include "Model/Transcript.h"
#include "Model/TranscriptWordScan.h"
#include "Model/VantrelJSON.h"
#include "Support/FileBuffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

namespace {

class WordsFirstReader : public nlohmann::json_sax<Json> {
public:
    explicit WordsFirstReader(Json& root) : root_(root) {}

    std::vector<Transcript::Word>& words() { return words_; }
    bool sawWords() const { return sawWords_; }

    bool null() override {
        if (inWord()) return wordValue(Value::null);
        return inWords() ? false : put(Json());
    }
    bool boolean(bool value) override {
        if (inWord()) return wordValue(Value::boolean, value);
        return inWords() ? false : put(Json(value));
    }
    bool number_integer(number_integer_t value) override {
        if (inWord()) return wordValue(Value::number, false, double(value));
        return inWords() ? false : put(Json(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (inWord()) return wordValue(Value::number, false, double(value));
        return inWords() ? false : put(Json(value));
    }
    bool number_float(number_float_t value, const string_t&) override {
        if (inWord()) return wordValue(Value::number, false, value);
        return inWords() ? false : put(Json(value));
    }
    bool string(string_t& value) override {
        if (inWord()) return wordValue(Value::text, false, 0, &value);
        return inWords() ? false : put(Json(std::move(value)));
    }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override {
        if (inWords() && !inWord()) {
            word_ = Transcript::Word{};
            seen_ = 0;
            field_ = Field::none;
            state_ = State::word;
            return true;
        }
        if (inWord()) return false; // nested values are not part of a word
        Json* object = place(Json::object());
        if (!object) return false;
        stack_.push_back(object);
        return true;
    }
    bool key(string_t& key) override {
        if (inWord()) return wordKey(key);
        Json& object = *stack_.back();
        // A repeated key replaces the earlier value, as in the tree reader,
        // unless it is the words, which are not kept in the tree.
        if (stack_.size() == 1 && key == "words") {
            if (sawWords_) return false;
            wordsNext_ = true;
        } else {
            wordsNext_ = false;
        }
        slot_ = &object[key];
        return true;
    }
    bool end_object() override {
        if (inWord()) {
            if ((seen_ & required) != required) return false;
            words_.push_back(std::move(word_));
            state_ = State::words;
            return true;
        }
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        if (inWords()) return false;
        if (wordsNext_ && stack_.size() == 1) {
            // The tree keeps an empty list in the words' place.
            wordsNext_ = false;
            sawWords_ = true;
            *slot_ = Json::array();
            state_ = State::words;
            return true;
        }
        Json* array = place(Json::array());
        if (!array) return false;
        stack_.push_back(array);
        return true;
    }
    bool end_array() override {
        if (inWord()) return false;
        if (inWords()) {
            state_ = State::outside;
            return true;
        }
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    enum class State { outside, words, word };
    enum class Value { null, boolean, number, text };
    enum class Field : unsigned { none = 0, text = 1, start = 2, end = 4, speaker = 8, confidence = 16, filler = 32 };
    static constexpr unsigned required = unsigned(Field::text) | unsigned(Field::start) | unsigned(Field::end);

    bool inWords() const { return state_ != State::outside; }
    bool inWord() const { return state_ == State::word; }

    // Where the next value of the tree goes: the root, the end of a list, or
    // the member whose key came last.
    Json* place(Json value) {
        wordsNext_ = false;
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }
    bool put(Json value) { return place(std::move(value)) != nullptr; }

    bool wordKey(const std::string& key) {
        static const std::pair<std::string_view, Field> fields[] = {
            {"text", Field::text},           {"start", Field::start},   {"end", Field::end},
            {"speaker", Field::speaker}, {"confidence", Field::confidence}, {"filler", Field::filler}};
        for (const auto& [name, field] : fields) {
            if (key != name) continue;
            if (seen_ & unsigned(field)) return false;
            seen_ |= unsigned(field);
            field_ = field;
            return true;
        }
        return false;
    }

    bool wordValue(Value kind, bool flag = false, double number = 0, std::string* text = nullptr) {
        const Field field = std::exchange(field_, Field::none);
        switch (field) {
        case Field::text:
            if (kind != Value::text) return false;
            word_.text = std::move(*text);
            return true;
        case Field::start:
        case Field::end:
            if (kind != Value::number) return false;
            (field == Field::start ? word_.start : word_.end) = number;
            return true;
        case Field::speaker:
            if (kind == Value::null) return true;
            if (kind != Value::text) return false;
            word_.speaker = std::move(*text);
            return true;
        case Field::confidence:
            if (kind == Value::null) return true;
            if (kind != Value::number) return false;
            word_.confidence = number;
            return true;
        case Field::filler:
            if (kind == Value::null) return true;
            if (kind != Value::boolean) return false;
            word_.filler = flag;
            return true;
        case Field::none:
            return false;
        }
        return false;
    }

    Json& root_;
    std::vector<Json*> stack_{};
    Json* slot_ = nullptr;
    bool wordsNext_ = false;
    bool sawWords_ = false;
    State state_ = State::outside;
    std::vector<Transcript::Word> words_{};
    Transcript::Word word_{};
    unsigned seen_ = 0;
    Field field_ = Field::none;
};

class WordList : public Transcript::WordSink {
public:
    std::vector<Transcript::Word> words{};

    void reserve(size_t count) override { words.reserve(count); }
    void add(Transcript::Word&& word) override { words.push_back(std::move(word)); }
    void clear() override { words.clear(); }
};

// The rest of a scanned document (its words gone elsewhere) read by the tree
// reader; none when it isn't a transcript, whose error the readers below give
// as they word it.
std::optional<Transcript> restAsTranscript(const std::optional<std::string>& rest) {
    if (!rest) return std::nullopt;
    try {
        return VantrelJSON::fromJson<Transcript>(VantrelJSON::parse(*rest));
    } catch (const DocumentError&) {
        return std::nullopt;
    }
}

// The whole document by nlohmann's SAX parser, words straight into records.
Transcript readWithParser(std::string_view bytes) {
    Json tree;
    WordsFirstReader reader(tree);
    // Room for every word up front: each has one "text" key, and growing the
    // list step by step moved an hour of words several times.
    static constexpr std::string_view textKey = "\"text\":";
    size_t textKeys = 0;
    for (const char *at = bytes.data(), *end = at + bytes.size();
         (at = static_cast<const char*>(memmem(at, size_t(end - at), textKey.data(), textKey.size())));
         at += textKey.size())
        ++textKeys;
    // No word is shorter than {"text":"","start":0,"end":0}.
    reader.words().reserve(std::min(textKeys, bytes.size() / 29));
    if (!Json::sax_parse(bytes.begin(), bytes.end(), &reader))
        return VantrelJSON::fromJson<Transcript>(VantrelJSON::parse(bytes));
    Transcript transcript = VantrelJSON::fromJson<Transcript>(tree);
    if (reader.sawWords()) transcript.words = std::move(reader.words());
    return transcript;
}

} // namespace

Transcript Transcript::decodeDocument(std::string_view bytes) {
    WordList list;
    if (auto transcript = restAsTranscript(TranscriptWordScan::scan(bytes, list))) {
        transcript->words = std::move(list.words);
        return std::move(*transcript);
    }
    return readWithParser(bytes);
}

Transcript Transcript::readDocument(const std::filesystem::path& file) {
    WordList list;
    Transcript transcript = readDocument(file, list);
    transcript.words = std::move(list.words);
    return transcript;
}

Transcript Transcript::readDocument(const std::filesystem::path& file, WordSink& sink) {
    // Read in pieces; what the scan turns down is read again whole (a missing
    // or unreadable file gives the whole read's error).
    if (const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        const std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* f) { ::close(*f); });
        if (auto transcript = restAsTranscript(TranscriptWordScan::scan(fd, sink))) return std::move(*transcript);
        sink.clear();
    }
    const FileBuffer content(file);
    Transcript transcript = readWithParser(content.bytes());
    sink.reserve(transcript.words.size());
    for (Word& word : transcript.words) sink.add(std::move(word));
    transcript.words.clear();
    return transcript;
}

} // namespace vantrel
