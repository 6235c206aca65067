// The transcript's document readers (of text, and of a file read in pieces)
// must give exactly what the tree reader gives, values and errors alike, for
// documents in the coder's own form and for every odd or broken one.

#include "Model/Transcript.h"
#include "Model/TranscriptWordScan.h"
#include "Model/VantrelJSON.h"
#include "TestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

using namespace vantrel;

namespace {

// What one reader gave for a text: a transcript on success, otherwise the error as text. Comparing
// two Outcomes therefore compares both values and errors.
struct Outcome {
    std::optional<Transcript> transcript{};
    std::string error{}; // kind, path and detail of a DocumentError
};

// Puts the kind as a number, the path and the detail into one string, so errors from two readers
// can be compared with a single equality.
std::string errorText(const DocumentError& error) {
    return std::to_string(int(error.kind())) + " " + error.path() + " " + error.detail();
}

// decodeDocument reads the text directly. A parser exception is caught by its what() text, so for
// out-of-range numbers this reader must fail with exactly the parser's words.
Outcome byDocumentReader(const std::string& text) {
    try {
        return {Transcript::decodeDocument(text), {}};
    } catch (const DocumentError& error) {
        return {std::nullopt, errorText(error)};
    } catch (const nlohmann::json::exception& error) { // a number out of range, as the parser words it
        return {std::nullopt, error.what()};
    }
}

// Through a file, as the engine's commands read it.
Outcome byFileReader(const std::string& text) {
    // Each call writes into its own temporary folder, so repeated calls in one test don't see each
    // other's files.
    test::TemporaryFolder folder;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read. Binary mode writes the bytes exactly as given.
    std::ofstream(folder / "transcript.json", std::ios::binary) << text;
    try {
        // readDocument takes a path and reads the file itself; that path is where the reading in
        // pieces happens.
        return {Transcript::readDocument(folder / "transcript.json"), {}};
    } catch (const DocumentError& error) {
        return {std::nullopt, errorText(error)};
    } catch (const nlohmann::json::exception& error) { // a number out of range, as the parser words it
        return {std::nullopt, error.what()};
    }
}

// The reference reader: it parses the whole text into a tree, then converts the tree. The other
// two readers must match its values and its errors.
Outcome byTreeReader(const std::string& text) {
    try {
        return {VantrelJSON::fromJson<Transcript>(VantrelJSON::parse(text)), {}};
    } catch (const DocumentError& error) {
        return {std::nullopt, errorText(error)};
    } catch (const nlohmann::json::exception& error) { // a number out of range, as the parser words it
        return {std::nullopt, error.what()};
    }
}

// A document around the given words (and whatever else is given after them).
std::string document(const std::string& words, const std::string& after = "") {
    // The fields before and after words are fixed and valid, so only the given words decide the
    // outcome. The after text lands just before the closing brace and must begin with a comma.
    return R"({"version": 1, "language": "en", "duration": 9.5, "engine": "x",
               "speakers": [{"id": "S1", "name": "Ana", "talk_time": 2}], "words": )" +
           words + R"(, "silences": [{"start": 4, "end": 4.5}])" + after + "}";
}

} // namespace

// A full encode and decode round trip through both decodeDocument and decode. The words carry
// quotes, a newline, non-ASCII text, a tiny start, a long fraction, and optionals that are absent,
// true or false.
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
    // An empty words list must also read back equal.
    t.words.clear();
    EXPECT_EQ(Transcript::decodeDocument(VantrelJSON::encode(t)), t);
}

// Every case runs through all three readers. The valid flag states what the tree reader must give,
// and the other two must then match it exactly.
TEST(TranscriptDocument, SameValuesAndErrorsAsTheTreeReader) {
    const std::string word = R"({"text": "a", "start": 1, "end": 2})";
    // Names appear in failure messages only. Texts that are cut short use substr on a built
    // document, so the cut falls inside the named part.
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
        // Strings: the simple escapes are read by hand, the rest is left to the parsers.
        {"simple escapes", document(R"([{"text": "a\"b\\c\/d\n\t\b\f\r", "start": 1, "end": 2,
                                        "speaker": "S\"1"}])"), true},
        {"\\u escapes", document(R"([{"text": "caf\u00e9 \ud83d\udd25", "start": 1, "end": 2}])"), true},
        {"a lone surrogate escape", document(R"([{"text": "\ud83d", "start": 1, "end": 2}])"), false},
        {"an unknown escape", document(R"([{"text": "\x41", "start": 1, "end": 2}])"), false},
        {"UTF-8 text", document("[{\"text\": \"na\xC3\xAFve \xE2\x82\xAC \xF0\x9F\x94\xA5\", \"start\": 1, "
                                "\"end\": 2, \"speaker\": \"\xC3\x89lise\"}]"), true},
        {"a bad UTF-8 continuation", document("[{\"text\": \"\xC3\x28\", \"start\": 1, \"end\": 2}]"), false},
        {"an overlong UTF-8 form", document("[{\"text\": \"\xC0\xAF\", \"start\": 1, \"end\": 2}]"), false},
        {"a surrogate in UTF-8", document("[{\"text\": \"\xED\xA0\x80\", \"start\": 1, \"end\": 2}]"), false},
        {"past U+10FFFF in UTF-8", document("[{\"text\": \"\xF4\x90\x80\x80\", \"start\": 1, \"end\": 2}]"), false},
        {"UTF-8 cut short", document("[{\"text\": \"\xE2\x82\", \"start\": 1, \"end\": 2}]"), false},
        {"the highest and lowest three-byte forms", document("[{\"text\": \"\xE0\xA0\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF\", "
                                                             "\"start\": 1, \"end\": 2}]"), true},
        {"a control character", document("[{\"text\": \"a\x01\", \"start\": 1, \"end\": 2}]"), false},
        // Numbers: each as the tree reader gives it to a double.
        {"minus zero, fractions and exponents", document(R"([{"text": "a", "start": -0, "end": 1E2, "confidence": -0.0},
                                                            {"text": "b", "start": 2.5e-3, "end": 0.1e+1},
                                                            {"text": "c", "start": 0.30000000000000004, "end": 5e-324}])"),
         true},
        {"a number too small for a double", document(R"([{"text": "a", "start": 1e-400, "end": 2}])"), true},
        {"whole numbers past 64 bits", document(R"([{"text": "a", "start": -9223372036854775809,
                                                    "end": 98765432109876543210987}])"), true},
        {"a number too large", document(R"([{"text": "a", "start": 1, "end": 1e400}])"), false},
        {"a leading zero", document(R"([{"text": "a", "start": 01, "end": 2}])"), false},
        {"a bare point", document(R"([{"text": "a", "start": 1., "end": 2}])"), false},
        {"a plus sign", document(R"([{"text": "a", "start": +1, "end": 2}])"), false},
        {"a lone minus", document(R"([{"text": "a", "start": -, "end": 2}])"), false},
        // Structure.
        {"every kind of blank", "\r\n{\t\"version\"\r:1,\"language\":\"en\",\"duration\":1,\"engine\":\"x\",\"speakers\":[],"
                                "\"silences\":[],\n\"words\"\t:\r[\n{\r\"text\"\t:\"a\" ,\"start\": 1 ,\"end\":2\n}\t]\r\n}\n ",
         true},
        {"brackets and quotes in other values", document(R"([{"text": "a", "start": 1, "end": 2}])",
                                                         R"(, "notes": {"words": ["]\"}", "[{"]}, "n": -1.5e3)"),
         true},
        {"words first", R"({"words": [{"text": "a", "start": 1, "end": 2}], "version": 1, "language": "en",
                           "duration": 1, "engine": "x", "speakers": [], "silences": []})", true},
        {"an escaped key for the words", R"({"version": 1, "language": "en", "duration": 1, "engine": "x",
                                            "speakers": [], "silences": [],
                                            "wor\u0064s": [{"text": "a", "start": 1, "end": 2}]})", true},
        {"a byte order mark", "\xEF\xBB\xBF" + document("[" + word + "]"), true},
        {"an empty word", document("[{}]"), false},
        {"a comma after the last word", document("[" + word + ",]"), false},
        {"no comma between words", document("[" + word + " " + word + "]"), false},
        {"a misspelt literal", document(R"([{"text": "a", "start": 1, "end": 2, "filler": tru}])"), false},
        {"a literal run on", document(R"([{"text": "a", "start": 1, "end": 2, "speaker": nullx}])"), false},
        {"a key that is no string", document(R"([{text: "a", "start": 1, "end": 2}])"), false},
        {"an empty object", "{}", false},
        {"cut short after the words", document("[" + word + "]").substr(0, document("[" + word + "]").size() - 1),
         false},
    };
    for (const Case& c : cases) {
        const Outcome tree = byTreeReader(c.text);
        // If the tree reader disagrees with the flag, this ASSERT stops the test, because
        // comparing the other readers against a wrong reference would prove nothing.
        ASSERT_EQ(tree.transcript.has_value(), c.valid) << c.name << ": " << tree.error;
        // The text reader and the file reader are each held to the tree reader's transcript and
        // error string.
        for (const Outcome& read : {byDocumentReader(c.text), byFileReader(c.text)}) {
            EXPECT_EQ(read.transcript, tree.transcript) << c.name;
            EXPECT_EQ(read.error, tree.error) << c.name;
            // Equal doubles can still differ in sign (0 and -0); their text doesn't.
            if (read.transcript && tree.transcript) {
                EXPECT_EQ(VantrelJSON::encode(*read.transcript), VantrelJSON::encode(*tree.transcript)) << c.name;
            }
        }
    }
}

// A file is read in pieces of some tens of kilobytes: values that cross from
// one piece to the next, and a word too long for a piece, read the same.
TEST(TranscriptDocument, LongDocumentsReadTheSameInPieces) {
    // The transcript is built large enough that the file reader must read it in many pieces.
    Transcript t;
    t.language = "en";
    t.duration = 3600;
    t.engine = "x";
    // Before the words: some 200 KB of speakers whose names hold quotes,
    // backslashes and brackets, so a piece can end inside any of them.
    for (int i = 0; i < 2000; ++i)
        t.speakers.push_back({"S" + std::to_string(i), "a \"quoted\" \\ name [{" + std::string(size_t(i % 97), 'x'), 1});
    // The fields vary with i across the 9000 words. Every seventh text is a quoted "q", and the
    // rest hold a non-ASCII letter. The speaker is absent when i % 3 == 0, the confidence is
    // absent when i % 5 == 0, and filler is true when i % 11 == 0. Optional keys therefore come
    // and go across the boundaries between pieces.
    for (int i = 0; i < 9000; ++i)
        t.words.push_back({i % 7 ? "w\u00f6rd" + std::to_string(i) : "\"q\"", i * 0.4, i * 0.4 + 0.3,
                           i % 3 ? std::optional<std::string>("S1") : std::nullopt, i % 5 ? 0.9 : std::optional<double>(),
                           i % 11 == 0});
    t.words[100].text = std::string(20 * 1024, 'k'); // long, but within a piece
    t.silences = {{1, 2}};
    // Encodes the transcript, reads it back through a file, and requires no error and an equal
    // transcript.
    const auto check = [](const Transcript& expected, const char* name) {
        const std::string text = VantrelJSON::encode(expected);
        const Outcome read = byFileReader(text);
        EXPECT_EQ(read.error, "") << name;
        EXPECT_TRUE(read.transcript == expected) << name;
    };
    check(t, "words across pieces");

    // That one was read by hand, not left to the general parser.
    struct Count : Transcript::WordSink {
        size_t words = 0;
        void reserve(size_t) override {}
        void add(Transcript::Word&&) override { ++words; }
        void clear() override { words = 0; }
    } count;
    test::TemporaryFolder folder;
    std::ofstream(folder / "transcript.json", std::ios::binary) << VantrelJSON::encode(t);
    // The scan works on a raw file descriptor rather than a path, so the file is opened here and
    // closed once the scan is done.
    const int fd = ::open((folder / "transcript.json").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // scan hands each word to the sink and returns the rest of the document as an optional string.
    const auto rest = TranscriptWordScan::scan(fd, count);
    ::close(fd);
    // A present result shows that the words were taken by the scan and not passed on whole to the
    // general parser.
    ASSERT_TRUE(rest);
    EXPECT_EQ(count.words, t.words.size());
    Transcript withoutWords = t;
    withoutWords.words.clear();
    // The rest must be exactly the encoding of the same transcript with an empty words list.
    EXPECT_EQ(*rest, VantrelJSON::encode(withoutWords));

    // A word longer than a piece is read whole the general way.
    t.words[4500].text = std::string(100 * 1024, 'l');
    // The fallback for a word longer than a piece must still give an equal transcript.
    check(t, "a word longer than a piece");
    // Only ten words remain, and one of them is 40 KB of text ending in a two-byte UTF-8
    // character.
    t.words.resize(10);
    t.words[5].text = std::string(40 * 1024, 'm') + "é";
    check(t, "a few words, one long");
}

// Both a missing file and a folder given as the file fail with filesystem_error, not with
// DocumentError.
TEST(TranscriptDocument, AMissingOrUnreadableFileFails) {
    test::TemporaryFolder folder;
    EXPECT_THROW(Transcript::readDocument(folder / "none.json"), std::filesystem::filesystem_error);
    EXPECT_THROW(Transcript::readDocument(folder.path()), std::filesystem::filesystem_error);
}
