// The words a user reads are this desktop's: no string literal of the
// application, the engine or the core, and nothing in the resources the agent
// or the user reads, speaks of another platform's machine, key store, file
// manager or modifier key.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Names and keys of another platform; "QtKeychain" (a library's name) is not a whole word here.
const std::regex foreignWords(std::string(R"(\bMac\b|macOS|\bKeychain\b|\bFinder\b|Command key|Command[-+]|Cmd[-+]|)") +
                              "\xE2\x8C\x98"); // the Command key's sign

// One literal found in the source: its text with each escape reduced to the character after the
// backslash, and the line where its opening quote stands, so that a finding can be reported as
// path:line.
struct SourceText {
    std::string text;
    int line = 0;
};

// The string literals of C++, QML or JavaScript source, comments skipped;
// literals that only whitespace separates are read as one, as the compiler joins them.
std::vector<SourceText> stringLiteralsOf(const std::string& source, bool singleQuotesAreStrings) {
    // joinNext is true only while the last thing read was a quoted literal followed by nothing but
    // whitespace; comments, raw literals, character literals and any other character clear it.
    std::vector<SourceText> found;
    std::size_t i = 0;
    int line = 1;
    bool joinNext = false;
    // advance moves i up to `to`, never past the end, and counts each newline it passes, so `line`
    // stays right whichever branch skips text.
    const auto advance = [&](std::size_t to) {
        for (; i < to && i < source.size(); ++i)
            if (source[i] == '\n') ++line;
    };
    while (i < source.size()) {
        const char c = source[i];
        const char next = i + 1 < source.size() ? source[i + 1] : '\0';
        if (c == '/' && next == '/') {
            // A line comment runs to its newline, or to the end when none follows; the newline is
            // left for the last branch to count.
            advance(source.find('\n', i) == std::string::npos ? source.size() : source.find('\n', i));
            joinNext = false;
        } else if (c == '/' && next == '*') {
            const std::size_t end = source.find("*/", i + 2);
            advance(end == std::string::npos ? source.size() : end + 2);
            joinNext = false;
        } else if (c == 'R' && next == '"' && (i == 0 || !std::isalnum(static_cast<unsigned char>(source[i - 1])))) {
            const std::size_t open = source.find('(', i + 2);
            // A raw-literal opener with no parenthesis after it ends the scan, and the literals
            // already found are still returned.
            if (open == std::string::npos) break;
            // The closing sequence repeats the delimiter: for R"x(abc)x" the delimiter is x, so
            // the literal ends at )x"; with no delimiter it ends at )".
            const std::string close = ")" + source.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = source.find(close, open);
            const std::size_t stop = end == std::string::npos ? source.size() : end;
            found.push_back({source.substr(open + 1, stop - open - 1), line});
            advance(stop + close.size());
            joinNext = false;
        } else if (c == '"' || c == '`' || (c == '\'' && singleQuotesAreStrings)) {
            const int startLine = line;
            std::string text;
            ++i;
            while (i < source.size() && source[i] != c) {
                // A backslash keeps only the next character, so an escaped quote neither ends the
                // literal nor stays escaped: "say \"Show in Finder\"" reads as say "Show in
                // Finder".
                if (source[i] == '\\' && i + 1 < source.size()) {
                    text += source[i + 1];
                    advance(i + 2);
                    continue;
                }
                text += source[i];
                advance(i + 1);
            }
            advance(i + 1);
            // "never leaves this " and "Mac." become one entry at the first piece's line, so a
            // word split across pieces still matches.
            if (joinNext && !found.empty()) found.back().text += text;
            else found.push_back({text, startLine});
            joinNext = true;
        } else if (c == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(source[i - 1]))) {
            // A quote straight after a letter or digit is not an opener, and it leaves joinNext as
            // it was.
            advance(i + 1); // a digit separator, as in 77'000'000
        } else if (c == '\'') {
            // A character literal ('"' must not open a string).
            const std::size_t end = source.find('\'', i + (next == '\\' ? 3 : 2));
            // The closing quote is searched for past an escaped character, so '\'' ends at its
            // third quote.
            advance(end == std::string::npos ? source.size() : end + 1);
            joinNext = false;
        } else {
            // Whitespace, newlines included, keeps joinNext, which is how literals split over
            // lines are joined.
            if (!std::isspace(static_cast<unsigned char>(c))) joinNext = false;
            advance(i + 1);
        }
    }
    return found;
}

// extension() includes the dot, so the entries are written ".cpp"; a file with no extension
// matches none.
bool hasExtension(const fs::path& path, std::initializer_list<const char*> extensions) {
    for (const char* extension : extensions)
        if (path.extension() == extension) return true;
    return false;
}

} // namespace

// Each case runs a small source through the reader and reports whether any literal matches
// foreignWords; "MacBook" and "QtKeychain" pass because the word-boundary checks need a non-word
// character after Mac and before Keychain.
TEST(PlatformWords, LiteralsAreFoundAsTheCompilerSeesThem) {
    struct Case {
        const char* name;
        std::string source;
        bool singleQuotes;
        bool flagged;
    };
    const std::vector<Case> cases = {
        {"plain literal", "auto s = QStringLiteral(\"never leaves this Mac.\");", false, true},
        {"literal split over lines", "auto s = \"never leaves this \"\n    \"Mac.\";", false, true},
        {"raw literal", "auto s = R\"(your Keychain)\";", false, true},
        {"escaped quote inside", "auto s = \"say \\\"Show in Finder\\\"\";", false, true},
        {"QML single quotes", "Text { text: 'Press Command-K' }", true, true},
        {"line comment", "// the Keychain of old\nauto s = \"fine\";", false, false},
        {"block comment", "/* this Mac */ auto s = \"fine\";", false, false},
        {"character literal of a quote", "char q = '\"'; auto s = \"Macintosh-free\"; // Mac", false, false},
        {"a library's name", "auto s = \"QtKeychain\";", false, false},
        {"a word that only starts alike", "auto s = \"MacBook-free machines\";", false, false},
    };
    for (const Case& example : cases) {
        bool flagged = false;
        for (const SourceText& literal : stringLiteralsOf(example.source, example.singleQuotes))
            flagged = flagged || std::regex_search(literal.text, foreignWords);
        EXPECT_EQ(flagged, example.flagged) << example.name;
    }
}

TEST(PlatformWords, NoShownTextNamesAnotherPlatform) {
    // canonical removes the trailing "." first, so that parent_path climbs one real folder rather
    // than just dropping the dot.
    const fs::path root = fs::canonical(vantrel::test::sourceFile(".")).parent_path();
    std::vector<std::string> offending;
    std::size_t sourcesRead = 0;
    for (const char* top : {"Tallowmere_Vantrel", "vantrel", "VantrelCore"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) continue;
            const fs::path& path = entry.path();
            const std::string relative = fs::relative(path, root).generic_string();
            // Code files contribute only their literals; resource files are matched as a whole,
            // with the line reported as 1.
            const bool code = hasExtension(path, {".cpp", ".h", ".qml", ".js"});
            const bool shownWhole = hasExtension(path, {".md", ".json", ".desktop", ".xml"});
            if (!code && !shownWhole) continue;
            const std::string source = vantrel::test::readFile(path);
            ++sourcesRead;
            std::vector<SourceText> texts;
            // C++ keeps single quotes for characters and digit separators; in QML and JavaScript
            // they quote strings.
            if (code) texts = stringLiteralsOf(source, path.extension() != ".cpp" && path.extension() != ".h");
            else texts.push_back({source, 1});
            for (const SourceText& text : texts) {
                std::smatch match;
                if (std::regex_search(text.text, match, foreignWords))
                    offending.push_back(relative + ":" + std::to_string(text.line) + ": " + match.str());
            }
        }
    }
    // Requiring more than 500 files keeps wrong roots, which would scan nothing, from passing as
    // clean.
    EXPECT_GT(sourcesRead, 500u);
    std::string listed;
    for (const std::string& place : offending) listed += place + "\n";
    // On failure every hit is listed, one per line, as path:line: the matched words.
    EXPECT_TRUE(offending.empty()) << listed;
}
