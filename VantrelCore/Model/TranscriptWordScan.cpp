#include "Model/TranscriptWordScan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <unicode/utf8.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace vantrel::TranscriptWordScan {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

enum class Field : unsigned { text = 1, start = 2, end = 4, speaker = 8, confidence = 16, filler = 32 };
constexpr unsigned required = unsigned(Field::text) | unsigned(Field::start) | unsigned(Field::end);

// The bytes being read: a whole document, or a piece of a file moved along
// as it is read. Pointers into it stay valid until the next fill().
class Window {
public:
    explicit Window(std::string_view whole) : at(whole.data()), end(whole.data() + whole.size()) {}
    explicit Window(int fd) : fd_(fd), buffer_(new char[capacity]) { at = end = buffer_.get(); }

    // At least `count` bytes from `at` on (no more than half the window),
    // fewer only at the end of the file; false when the file can't be read.
    bool fill(size_t count) {
        if (fd_ < 0 || size_t(end - at) >= count || ended_) return true;
        const size_t kept = size_t(end - at);
        std::memmove(buffer_.get(), at, kept);
        at = buffer_.get();
        end = at + kept;
        while (size_t(end - at) < count) {
            const ssize_t got = ::read(fd_, const_cast<char*>(end), capacity - size_t(end - at));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                at = end; // nothing more is read
                return false;
            }
            if (got == 0) {
                ended_ = true;
                break;
            }
            end += got;
        }
        return true;
    }
    bool ended() const { return fd_ < 0 || ended_; }

    static constexpr size_t capacity = 64 * 1024;
    // What each word and each top-level key may take at most, read in pieces.
    static constexpr size_t lookahead = capacity / 2;

    const char* at;
    const char* end;

private:
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_{};
    bool ended_ = false;
};

class Scanner {
public:
    // `size` is the document's size when known, for the room taken up front.
    Scanner(Window& window, size_t size, Transcript::WordSink& sink)
        : window_(window), at_(window.at), end_(window.end), copied_(at_), size_(size), sink_(sink) {}

    std::optional<std::string> document() {
        // A byte order mark is left to the general parser.
        if (!fill() || !take('{')) return std::nullopt;
        bool sawWords = false;
        if (take('}')) return std::nullopt;
        do {
            std::string key;
            if (!fill()) return std::nullopt;
            skipSpace();
            if (!string(key) || !take(':')) return std::nullopt;
            skipSpace();
            if (key != "words") {
                if (!skipValue()) return std::nullopt;
                continue;
            }
            if (sawWords) return std::nullopt; // given twice: the general reader decides
            sawWords = true;
            copy();
            rest_ += "[]";
            if (!words()) return std::nullopt;
            copied_ = at_;
        } while (fill() && take(','));
        if (!take('}')) return std::nullopt;
        while (true) {
            skipSpace();
            if (at_ != end_) return std::nullopt;
            if (window_.ended()) break;
            if (!fill()) return std::nullopt;
        }
        copy();
        if (!sawWords || failed_) return std::nullopt;
        return std::move(rest_);
    }

private:
    // Keeps the top-level bytes read since the last copy in the rest.
    void copy() {
        rest_.append(copied_, size_t(at_ - copied_));
        copied_ = at_;
    }
    // Moves the window on so that a word or key of up to its lookahead lies
    // ahead; the top-level bytes read so far are copied first.
    bool fill(size_t count = Window::lookahead) {
        if (size_t(end_ - at_) >= count || window_.ended()) return true;
        const bool copying = copied_ != nullptr;
        if (copying) copy();
        window_.at = at_;
        failed_ = failed_ || !window_.fill(count);
        at_ = window_.at;
        end_ = window_.end;
        if (copying) copied_ = at_;
        return !failed_;
    }

    void skipSpace() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }
    bool take(char c) {
        skipSpace();
        if (at_ < end_ && *at_ == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool literal(std::string_view word) {
        if (size_t(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    // A value outside the words, only stepped over: the general parser reads
    // (and checks) the rest of the document. Strings are followed exactly so
    // that brackets inside them don't count.
    bool skipValue() {
        int depth = 0;
        bool inString = false;
        while (true) {
            if (at_ == end_) {
                if (!fill(1) || at_ == end_) return false;
            }
            const char c = *at_;
            if (inString) {
                if (c == '\\') {
                    ++at_;
                    if (!fill(1) || at_ == end_) return false;
                } else if (c == '"') {
                    inString = false;
                }
            } else if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0) return true;
                --depth;
            } else if (c == ',' && depth == 0) {
                return true;
            }
            ++at_;
        }
    }

    bool words() {
        if (!take('[')) return false;
        copied_ = nullptr; // the words are not part of the rest
        // A word takes some 150 bytes as the coder writes it: room for a
        // whole file's worth (memory not written to costs nothing).
        sink_.reserve(size_ / 64);
        if (take(']')) return true;
        Transcript::Word word;
        do {
            if (!fill() || !this->word(word)) return false;
            sink_.add(std::move(word));
            word = {};
        } while (take(','));
        return take(']');
    }

    bool word(Transcript::Word& word) {
        if (!take('{')) return false;
        unsigned seen = 0;
        std::string key;
        do {
            skipSpace();
            if (!string(key) || !take(':')) return false;
            const auto field = fieldNamed(key);
            if (!field || (seen & unsigned(*field))) return false;
            seen |= unsigned(*field);
            skipSpace();
            switch (*field) {
            case Field::text:
                if (!string(word.text)) return false;
                break;
            case Field::start:
                if (!number(word.start)) return false;
                break;
            case Field::end:
                if (!number(word.end)) return false;
                break;
            case Field::speaker:
                if (!literal("null")) {
                    std::string speaker;
                    if (!string(speaker)) return false;
                    word.speaker = std::move(speaker);
                }
                break;
            case Field::confidence:
                if (!literal("null")) {
                    double confidence = 0;
                    if (!number(confidence)) return false;
                    word.confidence = confidence;
                }
                break;
            case Field::filler:
                if (literal("true")) word.filler = true;
                else if (literal("false")) word.filler = false;
                else if (!literal("null")) return false;
                break;
            }
        } while (take(','));
        return take('}') && (seen & required) == required;
    }

    static std::optional<Field> fieldNamed(std::string_view key) {
        static constexpr std::pair<std::string_view, Field> fields[] = {
            {"text", Field::text},       {"start", Field::start},           {"end", Field::end},
            {"speaker", Field::speaker}, {"confidence", Field::confidence}, {"filler", Field::filler}};
        for (const auto& [name, field] : fields)
            if (key == name) return field;
        return std::nullopt;
    }

    // A JSON string with the simple escapes; \u escapes, control characters
    // and ill-formed UTF-8 are turned down.
    bool string(std::string& out) {
        if (at_ == end_ || *at_ != '"') return false;
        ++at_;
        out.clear();
        while (true) {
            const char* run = at_;
            while (at_ < end_ && static_cast<unsigned char>(*at_) >= 0x20 && *at_ != '"' && *at_ != '\\' &&
                   static_cast<unsigned char>(*at_) < 0x80)
                ++at_;
            out.append(run, size_t(at_ - run));
            if (at_ == end_) return false;
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++at_ == end_) return false;
                switch (*at_) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                default: return false;
                }
                ++at_;
                continue;
            }
            // One character of well-formed UTF-8 (RFC 3629, as the general
            // parser checks it); a sequence cut short by the window is turned down.
            int32_t length = 0;
            UChar32 character = 0;
            U8_NEXT(reinterpret_cast<const uint8_t*>(at_), length, int32_t(std::min<ptrdiff_t>(end_ - at_, 4)),
                    character);
            if (character < 0) return false;
            out.append(at_, size_t(length));
            at_ += length;
        }
    }

    // A JSON number as the general parser gives it to a double: a whole number
    // through a 64-bit integer when it fits (so "-0" is 0), anything else
    // rounded to the nearest double. Out-of-range values are turned down.
    bool number(double& value) {
        const char* p = at_;
        const bool negative = p < end_ && *p == '-';
        if (negative) ++p;
        if (p == end_ || !isDigit(*p)) return false;
        if (*p == '0') ++p;
        else
            while (p < end_ && isDigit(*p)) ++p;
        bool whole = true;
        if (p < end_ && *p == '.') {
            whole = false;
            if (++p == end_ || !isDigit(*p)) return false;
            while (p < end_ && isDigit(*p)) ++p;
        }
        if (p < end_ && (*p == 'e' || *p == 'E')) {
            whole = false;
            ++p;
            if (p < end_ && (*p == '+' || *p == '-')) ++p;
            if (p == end_ || !isDigit(*p)) return false;
            while (p < end_ && isDigit(*p)) ++p;
        }
        if (whole) {
            if (negative) {
                int64_t integer = 0;
                if (const auto r = std::from_chars(at_, p, integer); r.ec == std::errc() && r.ptr == p) {
                    value = double(integer);
                    at_ = p;
                    return true;
                }
            } else {
                uint64_t integer = 0;
                if (const auto r = std::from_chars(at_, p, integer); r.ec == std::errc() && r.ptr == p) {
                    value = double(integer);
                    at_ = p;
                    return true;
                }
            }
        }
        double number = 0;
        const auto r = std::from_chars(at_, p, number);
        if (r.ec != std::errc() || r.ptr != p || !std::isfinite(number)) return false;
        value = number;
        at_ = p;
        return true;
    }

    Window& window_;
    const char* at_;
    const char* end_;
    const char* copied_; // the first top-level byte not yet in the rest; none within the words
    size_t size_;
    bool failed_ = false;
    Transcript::WordSink& sink_;
    std::string rest_{};
};

} // namespace

std::optional<std::string> scan(std::string_view document, Transcript::WordSink& sink) {
    Window window(document);
    return Scanner(window, document.size(), sink).document();
}

std::optional<std::string> scan(int fd, Transcript::WordSink& sink) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    Window window(fd);
    return Scanner(window, size_t(status.st_size), sink).document();
}

} // namespace vantrel::TranscriptWordScan
