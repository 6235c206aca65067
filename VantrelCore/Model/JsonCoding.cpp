/*
 * Holds the untemplated parts of the JSON coding: key case conversion, the date text form, path
 * spelling, member lookup and failures for readers, object slots for writers, and whole-document
 * parsing and file reading. Readers and writers keep only a JsonPathLink chain to their parents,
 * and the path text is spelled out from that chain only when fail() throws. Parsing turns
 * nlohmann's parse errors into a corrupted DocumentError at "$".
 */
#include "Model/JsonCoding.h"
#include "Model/VantrelJSON.h"

#include "Support/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>

namespace fs = std::filesystem;

namespace vantrel {

namespace {
// ASCII tests, independent of the locale; other bytes, including those of UTF-8 sequences, pass
// lower() and upper() unchanged.
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return isUpper(c) ? char(c - 'A' + 'a') : c; }
char upper(char c) { return isLower(c) ? char(c - 'a' + 'A') : c; }

// The key of a path element: declared names in snake case, raw keys unchanged.
void appendKey(std::string& out, std::string_view key, bool raw) {
    // Raw keys come from maps and rawField and are kept; declared names are spelled as they are
    // written on disk.
    out += '.';
    if (raw)
        out += key;
    else
        out += VantrelJSON::snakeCaseKey(key);
}
void appendIndex(std::string& out, size_t index) {
    out += '[';
    out += std::to_string(index);
    out += ']';
}
} // namespace

// ---- key names and dates ----

std::string VantrelJSON::snakeCaseKey(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 4);
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // An underscore goes before a capital that follows a lowercase letter or digit, or that
        // ends a run of capitals before a lowercase letter: "clipOrder" gives "clip_order",
        // "URLPath" gives "url_path", "track2Id" gives "track2_id".
        if (i > 0 && isUpper(c)) {
            const char before = name[i - 1];
            const bool afterLowerOrDigit = isLower(before) || isDigit(before);
            const bool endsUpperRun = isUpper(before) && i + 1 < name.size() && isLower(name[i + 1]);
            if (afterLowerOrDigit || endsUpperRun) out += '_';
        }
        out += lower(c);
    }
    return out;
}

std::string VantrelJSON::camelCaseKey(std::string_view key) {
    // Leading and trailing underscores are kept, and a key that is all underscores or has none
    // inside is returned unchanged.
    const size_t first = key.find_first_not_of('_');
    if (first == std::string_view::npos) return std::string(key);
    const size_t last = key.find_last_not_of('_');
    const std::string_view core = key.substr(first, last - first + 1);
    if (core.find('_') == std::string_view::npos) return std::string(key);
    std::string out(key.substr(0, first));
    bool firstWord = true;
    size_t start = 0;
    // Splitting on each inner underscore, the first word is lowercased and later ones capitalised:
    // "_URL_path_" gives "_urlPath_", and "a__b" gives "aB" because the empty word adds nothing.
    // The loop ends once start passes the end after the last word.
    while (start <= core.size()) {
        size_t end = core.find('_', start);
        if (end == std::string_view::npos) end = core.size();
        const std::string_view word = core.substr(start, end - start);
        for (size_t i = 0; i < word.size(); ++i)
            out += (!firstWord && i == 0) ? upper(word[i]) : lower(word[i]);
        firstWord = false;
        start = end + 1;
    }
    out += key.substr(last + 1);
    return out;
}

std::string VantrelJSON::formatDate(Date date) {
    using namespace std::chrono;
    // floor rather than a cast, so times before the epoch still round down to the whole second and
    // day.
    const auto seconds = floor<std::chrono::seconds>(date);
    const auto day = floor<days>(seconds);
    const year_month_day ymd{day};
    const hh_mm_ss time{seconds - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), int(time.hours().count()), int(time.minutes().count()),
                  int(time.seconds().count()));
    return text;
}

std::optional<Date> VantrelJSON::parseDate(std::string_view text) {
    using namespace std::chrono;
    // Exactly YYYY-MM-DDTHH:MM:SSZ.
    static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:ddZ";
    // Length and shape are checked first, so the digit parsing below never reads past the text or
    // a non-digit.
    if (text.size() != shape.size()) return std::nullopt;
    for (size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == 'd' ? !isDigit(text[i]) : text[i] != shape[i]) return std::nullopt;
    }
    auto number = [&](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const year_month_day ymd{year{number(0, 4)}, month{unsigned(number(5, 2))}, day{unsigned(number(8, 2))}};
    const int h = number(11, 2), m = number(14, 2), s = number(17, 2);
    // Impossible values are rejected rather than rolled over: 2025-02-30 or a second of 60 give
    // none.
    if (!ymd.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
    return Date(sys_days{ymd} + hours{h} + minutes{m} + std::chrono::seconds{s});
}

// ---- path ----

void JsonPathLink::appendTo(std::string& out) const {
    // The root link has no parent and spells "$"; the recursion prints from the root down, and an
    // index of the size_t maximum marks a key element.
    if (!parent) {
        out += '$';
        return;
    }
    parent->appendTo(out);
    if (index != std::numeric_limits<size_t>::max())
        appendIndex(out, index);
    else
        appendKey(out, key, rawKey);
}

std::string JsonPathLink::text() const {
    std::string out;
    appendTo(out);
    return out;
}

// ---- reader ----

std::string JsonReader::path() const { return link_.text(); }

const Json* JsonReader::member(std::string_view name) const {
    if (!value_->is_object()) return nullptr;
    const auto& object = value_->get_ref<const Json::object_t&>();
    // The usual spellings first: the snake-case key, then the declared name itself.
    const std::string snake = VantrelJSON::snakeCaseKey(name);
    // The snake key is accepted only when it converts back to the name: for "URLPath" the key
    // "url_path" reads back as "urlPath", so it is skipped here.
    if (auto it = object.find(snake); it != object.end() && VantrelJSON::camelCaseKey(snake) == name)
        return &it->second;
    // Names without an underscore are also tried exactly as declared, which finds camel-case keys
    // such as "clipOrder".
    if (name.find('_') == std::string_view::npos) {
        if (auto it = object.find(std::string(name)); it != object.end()) return &it->second;
    }
    // Last, every key is converted and compared, so a key such as "Clip_Order" still reads as
    // clipOrder; keys are visited in the object's sorted order and the first match wins.
    for (const auto& [key, item] : object)
        if (VantrelJSON::camelCaseKey(key) == name) return &item;
    return nullptr;
}

bool JsonReader::has(std::string_view name) const {
    const Json* found = member(name);
    return found && !found->is_null();
}

void JsonReader::expectObject() const {
    if (!value_->is_object()) failWrongType("Dictionary");
}

void JsonReader::fail(DocumentError::Kind kind, std::string detail) const {
    throw DocumentError(kind, path(), std::move(detail));
}

void JsonReader::failWrongType(std::string_view expected) const {
    fail(DocumentError::Kind::wrongType, std::string(expected));
}

void JsonReader::failCorrupted(std::string description) const {
    fail(DocumentError::Kind::corrupted, std::move(description));
}

// ---- writer ----

std::string JsonWriter::path() const { return link_.text(); }

Json& JsonWriter::objectSlot(std::string key) {
    // A target that isn't an object yet, such as the null a fresh slot holds, becomes an empty
    // object, and any other value there is replaced.
    if (!target_->is_object()) *target_ = Json::object();
    return (*target_)[std::move(key)];
}

void JsonWriter::fail(const std::string& reason) const { throw EncodingError(path(), reason); }

// ---- whole documents ----

std::string VantrelJSON::dump(const Json& value) {
    // std::map keeps keys sorted; nlohmann never escapes "/".
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

Json VantrelJSON::parse(std::string_view bytes) {
    try {
        return Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& error) {
        std::string text = error.what();
        // Drop nlohmann's "[json.exception.parse_error.101] " prefix.
        if (auto close = text.find("] "); text.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            text.erase(0, close + 2);
        throw DocumentError(DocumentError::Kind::corrupted, "$", "the file is not valid JSON: " + text);
    }
}

std::string VantrelJSON::readBytes(const fs::path& file) {
    auto failure = [&](int error) {
        return fs::filesystem_error("Couldn't read the file", file, std::error_code(error, std::generic_category()));
    };
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw failure(errno);
    // Read straight into a buffer of the file's size: growing it step by step
    // copied a long transcript several times over in every engine command.
    struct stat status {};
    // Only regular files give a size hint; pipes and other files start from a one-byte buffer and
    // grow by doubling.
    const size_t expected = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? size_t(status.st_size) : 0;
    std::string content(expected + 1, '\0'); // one more byte sees the end without another call
    size_t length = 0;
    for (;;) {
        // For a regular file whose size doesn't change, the buffer never grows: a 1000-byte file
        // gets 1001 bytes, the first read returns 1000 and the second returns 0.
        if (length == content.size()) content.resize(content.size() * 2);
        const ssize_t got = ::read(fd, content.data() + length, content.size() - length);
        if (got < 0) {
            if (errno == EINTR) continue;
            // errno is saved before close(), which may overwrite it.
            const int error = errno;
            ::close(fd);
            throw failure(error);
        }
        if (got == 0) break;
        length += size_t(got);
    }
    ::close(fd);
    // Trims the spare byte and any doubled space down to what was read.
    content.resize(length);
    return content;
}

void VantrelJSON::writeBytes(const fs::path& file, std::string_view bytes) { writeFileAtomically(file, bytes); }

} // namespace vantrel
