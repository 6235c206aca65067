/*
 * Tests VantrelJSON with two small types, Item and Doc, each with an encode that writes named
 * fields to a JsonWriter and a static decode that reads them back from a JsonReader. Through these
 * types the tests cover key case conversion, whole-second UTC dates, enums named through EnumText,
 * optionals, defaults, maps, error kinds and paths, and whole-file writes and reads. Shade's text
 * forms come from the EnumText specialization and are used for both writing and reading.
 */
#include "Model/VantrelJSON.h"
#include "Support/FileBuffer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace fs = std::filesystem;
using namespace vantrel;
using namespace std::chrono;

namespace {
enum class Shade { light, darkBlue };
} // namespace

// typeName and the cases table also feed the error text for unknown values, which lists the known
// cases in table order.
template <>
struct vantrel::EnumText<Shade> {
    static constexpr std::string_view typeName = "Shade";
    static constexpr std::pair<Shade, std::string_view> cases[] = {{Shade::light, "light"},
                                                                   {Shade::darkBlue, "dark_blue"}};
};

namespace {
// name and size are required and weight is optional. decode builds the Item in the order its
// fields are declared.
struct Item {
    std::string name;
    int size = 0;
    std::optional<double> weight;
    bool operator==(const Item&) const = default;

    void encode(JsonWriter& out) const {
        out.field("name", name);
        out.field("size", size);
        out.field("weight", weight);
    }
    static Item decode(const JsonReader& in) {
        return {in.field<std::string>("name"), in.field<int>("size"), in.optionalField<double>("weight")};
    }
};

// version and items are required. A missing clipOrder, shade or steps falls back to the given
// default, and a missing createdAt is absent. The braced list in decode follows the order of the
// fields, so the two must change together.
struct Doc {
    int version = 1;
    std::vector<Item> items;
    std::vector<std::string> clipOrder;
    std::optional<Date> createdAt;
    Shade shade = Shade::light;
    std::map<std::string, int> steps;
    bool operator==(const Doc&) const = default;

    void encode(JsonWriter& out) const {
        out.field("version", version);
        out.field("items", items);
        out.field("clipOrder", clipOrder);
        out.field("createdAt", createdAt);
        out.field("shade", shade);
        out.field("steps", steps);
    }
    static Doc decode(const JsonReader& in) {
        return {in.field<int>("version"),         in.field<std::vector<Item>>("items"),
                in.field<std::vector<std::string>>("clipOrder", {}), in.optionalField<Date>("createdAt"),
                in.field<Shade>("shade", Shade::light), in.field<std::map<std::string, int>>("steps", {})};
    }
};

// Builds a UTC time from calendar fields: midnight of the day from sys_days, plus the hours,
// minutes and seconds.
Date at(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}
} // namespace

// snakeCaseKey starts a new word at each uppercase letter and lowercases, treating a run of
// capitals as one word, so "myURLString" becomes "my_url_string". Leading and trailing underscores
// are kept.
TEST(VantrelJSON, ConvertsKeyNamesBothWays) {
    struct Case {
        const char* name;
        const char* key;
    } toSnake[] = {{"episodeNumber", "episode_number"}, {"clipOrder", "clip_order"}, {"hasAudio", "has_audio"},
                   {"version", "version"},              {"myURLString", "my_url_string"}, {"URL", "url"},
                   {"x2Y", "x2_y"},                     {"_private", "_private"},       {"trailing_", "trailing_"}};
    for (const auto& c : toSnake) EXPECT_EQ(VantrelJSON::snakeCaseKey(c.name), c.key) << c.name;

    struct Back {
        const char* key;
        const char* name;
    } toCamel[] = {{"episode_number", "episodeNumber"}, {"episodeNumber", "episodeNumber"},
                   {"clip_order", "clipOrder"},         {"CLIP_ORDER", "clipOrder"},
                   {"_hook_score_", "_hookScore_"},     {"version", "version"},
                   {"__", "__"},                        {"a__b", "aB"}};
    // camelCaseKey lowercases an all-caps key first and collapses a doubled underscore, so "a__b"
    // becomes "aB". A key already in camel case is left unchanged.
    for (const auto& c : toCamel) EXPECT_EQ(VantrelJSON::camelCaseKey(c.key), c.name) << c.key;
}

// Only the exact form with seconds and a Z is accepted. 2025-02-29 fails because 2025 is not a
// leap year, and hour 24, month 13, fractions, offsets and a space separator fail as well.
TEST(VantrelJSON, WritesOnlyWholeSecondUtcDatesAndReadsOnlyThatForm) {
    EXPECT_EQ(VantrelJSON::formatDate(at(2025, 3, 4, 5, 6, 7)), "2025-03-04T05:06:07Z");
    EXPECT_EQ(VantrelJSON::formatDate(at(2025, 3, 4, 12, 0, 0) + milliseconds(750)), "2025-03-04T12:00:00Z");
    EXPECT_EQ(VantrelJSON::parseDate("2024-02-29T23:59:59Z"), at(2024, 2, 29, 23, 59, 59));
    for (const char* bad : {"2025-03-04T05:06:07.500Z", "2025-03-04T05:06:07", "2025-03-04T05:06:07+00:00",
                            "2025-02-29T00:00:00Z", "2025-03-04T24:00:00Z", "2025-13-01T00:00:00Z", "2025-03-04",
                            "2025-03-04 05:06:07Z", ""})
        EXPECT_FALSE(VantrelJSON::parseDate(bad)) << bad;

    Doc doc;
    doc.createdAt = at(2025, 3, 4, 12, 0, 0) + milliseconds(750);
    // The 750 ms are dropped when writing, so reading back gives the whole second.
    EXPECT_EQ(VantrelJSON::decode<Doc>(VantrelJSON::encode(doc)).createdAt, at(2025, 3, 4, 12, 0, 0));
}

// Keys are written sorted by their snake_case form. Slashes are not escaped, absent optionals are
// left out rather than written as null, and map keys are written as given.
TEST(VantrelJSON, WritesSortedSnakeCaseKeysPlainSlashesAndNoAbsentOptionals) {
    Doc doc;
    doc.items = {{"renders/c01.mp4", 3, std::nullopt}};
    doc.clipOrder = {"c02"};
    doc.shade = Shade::darkBlue;
    doc.steps = {{"zebra", 1}, {"Alpha_Beta", 2}};
    const std::string text = VantrelJSON::encode(doc);
    EXPECT_NE(text.find("\"renders/c01.mp4\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\\/"), std::string::npos);
    EXPECT_EQ(text.find("weight"), std::string::npos);
    EXPECT_EQ(text.find("null"), std::string::npos);
    EXPECT_NE(text.find("\"Alpha_Beta\""), std::string::npos) << "map keys are not converted";
    EXPECT_NE(text.find('\n'), std::string::npos) << "pretty-printed";
    // Keys in ascending order, whatever the order of declaration.
    const size_t clipOrder = text.find("\"clip_order\""), items = text.find("\"items\""),
                 shade = text.find("\"shade\""), steps = text.find("\"steps\""), version = text.find("\"version\"");
    EXPECT_LT(clipOrder, items);
    EXPECT_LT(items, shade);
    EXPECT_LT(shade, steps);
    EXPECT_LT(steps, version);
    EXPECT_EQ(VantrelJSON::decode<Doc>(text), doc);
}

// Both key forms are read, and an unknown key is ignored and not written back.
TEST(VantrelJSON, ReadsEitherKeyFormAndIgnoresUnknownKeys) {
    for (const char* text : {R"({"version": 1, "items": [], "clip_order": ["c01"], "extra": {"a": 1}})",
                             R"({"version": 1, "items": [], "clipOrder": ["c01"]})"}) {
        const Doc doc = VantrelJSON::decode<Doc>(text);
        EXPECT_EQ(doc.clipOrder, std::vector<std::string>{"c01"}) << text;
        EXPECT_EQ(VantrelJSON::encode(doc).find("extra"), std::string::npos);
    }
    // Null optionals read as absent; integral floats are integers.
    const Doc doc = VantrelJSON::decode<Doc>(
        R"({"version": 2.0, "items": [{"name": "a", "size": 1e2, "weight": null}], "created_at": null})");
    EXPECT_EQ(doc.version, 2);
    EXPECT_EQ(doc.items[0].size, 100);
    EXPECT_FALSE(doc.items[0].weight);
    EXPECT_FALSE(doc.createdAt);
}

// The path starts at $ and adds .key or [index]. It names a key in snake_case even when the text
// used camel case, as with created_at. Broken or empty text reports at $.
TEST(VantrelJSON, ReadingFailuresCarryKindAndPath) {
    using Kind = DocumentError::Kind;
    struct Case {
        const char* text;
        Kind kind;
        const char* path;
        const char* message;
    } cases[] = {
        {R"({"items": []})", Kind::missingKey, "$.version", "$.version: missing required field"},
        {R"({"version": null, "items": []})", Kind::null, "$.version", "$.version: expected Int, found null"},
        {R"({"version": "1", "items": []})", Kind::wrongType, "$.version", "$.version: expected Int"},
        {R"({"version": true, "items": []})", Kind::wrongType, "$.version", "$.version: expected Int"},
        {R"({"version": 85.5, "items": []})", Kind::corrupted, "$.version", nullptr},
        {R"({"version": 99999999999, "items": []})", Kind::corrupted, "$.version", nullptr},
        {R"({"version": 1, "items": [{"name": "a", "size": 1}, {"name": "b"}]})", Kind::missingKey,
         "$.items[1].size", nullptr},
        {R"({"version": 1, "items": [{"name": "a", "size": 1, "weight": "x"}]})", Kind::wrongType,
         "$.items[0].weight", "$.items[0].weight: expected Double"},
        {R"({"version": 1, "items": [null]})", Kind::null, "$.items[0]", nullptr},
        {R"({"version": 1, "items": {}})", Kind::wrongType, "$.items", "$.items: expected Array"},
        {R"({"version": 1, "items": ["a"]})", Kind::wrongType, "$.items[0]", "$.items[0]: expected Dictionary"},
        {R"({"version": 1, "items": [], "shade": "dark"})", Kind::corrupted, "$.shade", nullptr},
        {R"({"version": 1, "items": [], "createdAt": "2025-03-04T05:06:07.1Z"})", Kind::corrupted,
         "$.created_at", nullptr},
        {R"({"version": 1, "items": [], "steps": {"Render_Step": "x"}})", Kind::wrongType, "$.steps.Render_Step",
         nullptr},
        {R"({"version": 1, "items": [)", Kind::corrupted, "$", nullptr},
        {R"([1, 2])", Kind::wrongType, "$", "$: expected Dictionary"},
        {"", Kind::corrupted, "$", nullptr},
    };
    // Every case must throw, and the message is checked only when the case gives one.
    for (const auto& c : cases) {
        try {
            VantrelJSON::decode<Doc>(c.text);
            ADD_FAILURE() << "decoded: " << c.text;
        } catch (const DocumentError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.text;
            EXPECT_EQ(error.path(), c.path) << c.text;
            if (c.message) {
                EXPECT_STREQ(error.what(), c.message) << c.text;
            }
        }
    }
}

// The message names the type and lists every known case.
TEST(VantrelJSON, UnknownEnumerationTextNamesTheKnownCases) {
    try {
        VantrelJSON::decode<Doc>(R"({"version": 1, "items": [], "shade": "dark"})");
        FAIL();
    } catch (const DocumentError& error) {
        EXPECT_STREQ(error.what(), "$.shade: \"dark\" is not a Shade (one of light, dark_blue)");
    }
}

// The parent folders are created, and a second write that is shorter leaves nothing of the first
// behind.
TEST(VantrelJSON, WriteCreatesFoldersAndReplacesTheFileWhole) {
    test::TemporaryFolder root;
    const fs::path file = root / "a/b/c/doc.json";
    Doc doc;
    doc.items = {{"long name", 1, 0.5}, {"second", 2, std::nullopt}};
    VantrelJSON::write(doc, file);
    doc.items.resize(1);
    VantrelJSON::write(doc, file);
    EXPECT_EQ(VantrelJSON::read<Doc>(file), doc);
    EXPECT_EQ(test::readFile(file).find("second"), std::string::npos);
}

// NaN and both infinities can't be encoded. The EncodingError names the path of the bad value, and
// the file already on disk is left byte for byte as it was.
TEST(VantrelJSON, NonFiniteNumbersFailToEncodeAndLeaveTheFileAlone) {
    test::TemporaryFolder root;
    const fs::path file = root / "doc.json";
    Doc good;
    good.items = {{"a", 1, 2.5}};
    VantrelJSON::write(good, file);
    const std::string before = test::readFile(file);

    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        Doc doc = good;
        doc.items.push_back({"b", 2, bad});
        try {
            VantrelJSON::write(doc, file);
            ADD_FAILURE() << "wrote " << bad;
        } catch (const EncodingError& error) {
            EXPECT_EQ(error.path(), "$.items[1].weight");
        }
        EXPECT_EQ(test::readFile(file), before);
    }
    // The folders are made before encoding, as with any write.
    Doc doc = good;
    doc.items[0].weight = std::nan("");
    // Encoding fails before any file is created, so only the folder exists afterwards.
    EXPECT_THROW(VantrelJSON::write(doc, root / "new/doc.json"), EncodingError);
    EXPECT_TRUE(fs::is_directory(root / "new"));
    EXPECT_FALSE(fs::exists(root / "new/doc.json"));
}

// A missing file gives no_such_file_or_directory, and a folder given as the file also throws.
TEST(VantrelJSON, ReadingAMissingFileIsAFileSystemError) {
    test::TemporaryFolder root;
    try {
        VantrelJSON::read<Doc>(root / "none.json");
        FAIL();
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
    EXPECT_THROW(VantrelJSON::read<Doc>(root.path()), fs::filesystem_error);
}

TEST(VantrelJSON, ReadsWholeFilesWhateverTheirSize) {
    test::TemporaryFolder root;
    // The sizes sit on either side of 65536 and go past 1 MiB, filled with a repeating letter
    // pattern so that misplaced bytes would show.
    for (size_t size : {size_t(0), size_t(1), size_t(65535), size_t(65536), size_t(1 << 20) + 3}) {
        std::string bytes(size, 'x');
        for (size_t i = 0; i < size; ++i) bytes[i] = char('a' + i * 7 % 26);
        VantrelJSON::writeBytes(root / "file", bytes);
        EXPECT_EQ(VantrelJSON::readBytes(root / "file"), bytes) << size;
        EXPECT_EQ(FileBuffer(root / "file").bytes(), bytes) << size;
    }
    // Files that report no size up front are read to their end as well.
    for (const std::string& status :
         {VantrelJSON::readBytes("/proc/self/status"), std::string(FileBuffer("/proc/self/status").bytes())}) {
        // VmRSS and a final newline show that the file was read to its end.
        EXPECT_NE(status.find("VmRSS"), std::string::npos);
        EXPECT_EQ(status.back(), '\n');
    }
    EXPECT_THROW(FileBuffer(root / "none"), fs::filesystem_error);
    EXPECT_THROW(FileBuffer(root.path()), fs::filesystem_error);
}

// The German locale uses a comma as its decimal separator, yet encoding and decoding under it must
// still use a point.
TEST(VantrelJSON, NumbersIgnoreTheProcessLocale) {
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    ASSERT_NE(german, nullptr) << "the de_DE.UTF-8 locale is installed by setup";
    Doc doc;
    doc.items = {{"a", 1, 1.5}};
    const std::string text = VantrelJSON::encode(doc);
    const Doc back = VantrelJSON::decode<Doc>(R"({"version": 1, "items": [{"name": "a", "size": 1, "weight": 0.25}]})");
    // The locale is set back to "C" so that later tests in the same process run unaffected.
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(text.find("1.5"), std::string::npos) << text;
    EXPECT_EQ(text.find("1,5"), std::string::npos) << text;
    EXPECT_EQ(back.items[0].weight, 0.25);
}
