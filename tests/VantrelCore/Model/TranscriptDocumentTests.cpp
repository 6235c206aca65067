// The transcript's document reader must give exactly what the tree reader
// gives, values and errors alike, for documents in the coder's own form and
// for every odd or broken one.

#include "Model/Transcript.h"
#include "Model/VantrelJSON.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace vantrel;

namespace {

struct Outcome {
    std::optional<Transcript> transcript{};
    std::string error{}; // kind, path and detail of a DocumentError
};

std::string errorText(const DocumentError& error) {
    return std::to_string(int(error.kind())) + " " + error.path() + " " + error.detail();
}

Outcome byDocumentReader(const std::string& text) {
    try {
        return {Transcript::decodeDocument(text), {}};
    } catch (const DocumentError& error) {
        return {std::nullopt, errorText(error)};
    }
}

Outcome byTreeReader(const std::string& text) {
    try {
        return {VantrelJSON::fromJson<Transcript>(VantrelJSON::parse(text)), {}};
    } catch (const DocumentError& error) {
        return {std::nullopt, errorText(error)};
    }
}

// A document around the given words (and whatever else is given after them).
std::string document(const std::string& words, const std::string& after = "") {
    return R"({"version": 1, "language": "en", "duration": 9.5, "engine": "x",
               "speakers": [{"id": "S1", "name": "Ana", "talk_time": 2}], "words": )" +
           words + R"(, "silences": [{"start": 4, "end": 4.5}])" + after + "}";
}

} // namespace

TEST(TranscriptDocument, WrittenTranscriptsReadBackWhole) {
    Transcript t;
    t.language = "en-US";
    t.duration = 3600;
    t.engine = "pocketsphinx";
    t.speakers = {{"S1", "Speaker 1", 2.5}, {"S2", "Ana \"A\" Lee", 1}};
    t.words = {{"Hello,", 1.0, 1.5, "S1", 0.9, std::nullopt},
               {"um", 1.6, 2.0, "S1", std::nullopt, true},
               {"naïve\n\"quoted\"", 3.0, 3.5, std::nullopt, 0.25, false},
               {"🔥", 1e-9, 12345.678901234, "S2"}};
    t.silences = {{2.0, 3.0}};
    t.loudness = Loudness{{-40, -127, 0}};
    const std::string text = VantrelJSON::encode(t);

    EXPECT_EQ(Transcript::decodeDocument(text), t);
    EXPECT_EQ(VantrelJSON::decode<Transcript>(text), t);
    t.words.clear();
    EXPECT_EQ(Transcript::decodeDocument(VantrelJSON::encode(t)), t);
}

TEST(TranscriptDocument, SameValuesAndErrorsAsTheTreeReader) {
    const std::string word = R"({"text": "a", "start": 1, "end": 2})";
    const struct Case {
        const char* name;
        std::string text;
        bool valid;
    } cases[] = {
        {"coder's form", document("[" + word + ", " + word + "]"), true},
        {"nulls for optional values", document(R"([{"text": "a", "start": 1, "end": 2, "speaker": null,
                                                    "confidence": null, "filler": null}])"), true},
        {"whole and huge numbers", document(R"([{"text": "a", "start": 0, "end": 18446744073709551615,
                                                 "confidence": -3}])"), true},
        {"unknown key in a word", document(R"([{"text": "a", "start": 1, "end": 2, "extra": [1, {"b": 2}]}])"), true},
        {"repeated key in a word", document(R"([{"text": "a", "text": "b", "start": 1, "end": 2}])"), true},
        {"words given twice", document("[" + word + "]", R"(, "words": [])"), true},
        {"unknown keys at the top", document("[]", R"(, "notes": {"a": [null, true]})"), true},
        {"missing end", document("[" + word + R"(, {"text": "b", "start": 3}])"), false},
        {"null text", document(R"([{"text": null, "start": 1, "end": 2}])"), false},
        {"text as a number", document(R"([{"text": 5, "start": 1, "end": 2}])"), false},
        {"start as text", document(R"([{"text": "a", "start": "1", "end": 2}])"), false},
        {"speaker as an object", document(R"([{"text": "a", "start": 1, "end": 2, "speaker": {"id": "S1"}}])"),
         false},
        {"filler as a number", document(R"([{"text": "a", "start": 1, "end": 2, "filler": 1}])"), false},
        {"confidence as text", document(R"([{"text": "a", "start": 1, "end": 2, "confidence": "high"}])"), false},
        {"a word that is a number", document("[" + word + ", 7]"), false},
        {"a null word", document("[null]"), false},
        {"a word that is a list", document("[[]]"), false},
        {"words as an object", document(R"({"0": {"text": "a", "start": 1, "end": 2}})"), false},
        {"words null", document("null"), false},
        {"no words", R"({"version": 1, "language": "en", "duration": 1, "engine": "x", "speakers": [],
                        "silences": []})", false},
        {"a bad value after good words", document("[" + word + "]", R"(, "loudness": 12)"), false},
        {"missing version", R"({"language": "en", "duration": 1, "engine": "x", "speakers": [], "words": [],
                              "silences": []})", false},
        {"not an object", "[" + word + "]", false},
        {"cut short in the words", document("[" + word + ", " + word).substr(0, 200), false},
        {"text after the document", document("[]") + " {}", false},
        {"not JSON", "transcript", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        const Outcome tree = byTreeReader(c.text);
        ASSERT_EQ(tree.transcript.has_value(), c.valid) << c.name << ": " << tree.error;
        const Outcome read = byDocumentReader(c.text);
        EXPECT_EQ(read.transcript, tree.transcript) << c.name;
        EXPECT_EQ(read.error, tree.error) << c.name;
    }
}
