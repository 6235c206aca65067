// Reading the stock-video service's search answer: which rendition a video
// is downloaded in, which videos are left out, and which answers are errors.
#include "BRoll/StockVideo.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using BRollLibrary::StockError;
using BRollLibrary::StockVideo;

// Width and height are written only when given, so a rendition can lack one or both sizes. The
// type defaults to `video/mp4`.
Json rendition(const char* link, std::optional<int> width, std::optional<int> height,
               const char* type = "video/mp4") {
    Json file{{"link", link}, {"file_type", type}};
    if (width) file["width"] = *width;
    if (height) file["height"] = *height;
    return file;
}

// A complete, valid search entry with id 42 and a 12-second duration. The tests change single
// fields of it.
Json video(Json files) {
    return Json{{"id", 42},
                {"image", "https://images.example/42.jpg"},
                {"url", "https://www.example/video/42"},
                {"duration", 12},
                {"user", {{"name", "Ana"}}},
                {"video_files", std::move(files)}};
}

// The cases pin the size rule: 1920×1080 and 1080×1920 are within the bounds, while 3840×2160,
// 2160×3840 and 4096×2160 are not. When nothing fits, the first mp4 is taken even if it is too
// large.
TEST(StockVideo, TakesTheTallestRenditionWithinTheBoundsElseTheFirstMp4) {
    const struct {
        const char* what;
        Json files;
        const char* chosen; // "" when the video is left out
    } cases[] = {
        {"landscape sizes",
         Json::array({rendition("https://v/360", 640, 360), rendition("https://v/1080", 1920, 1080),
                      rendition("https://v/720", 1280, 720)}),
         "https://v/1080"},
        {"upright sizes",
         Json::array({rendition("https://v/4k", 2160, 3840), rendition("https://v/1920", 1080, 1920)}),
         "https://v/1920"},
        {"only too large", Json::array({rendition("https://v/uhd", 3840, 2160)}), "https://v/uhd"},
        {"first too large ones, none within",
         Json::array({rendition("https://v/a", 4096, 2160), rendition("https://v/b", 3840, 2160)}), "https://v/a"},
        {"equal heights: the earlier", Json::array({rendition("https://v/x", 1280, 720), rendition("https://v/y", 960, 720)}),
         "https://v/x"},
        {"missing sizes pass and count as height 0",
         Json::array({rendition("https://v/bare", std::nullopt, std::nullopt), rendition("https://v/small", 320, 180)}),
         "https://v/small"},
        {"other types are no renditions",
         Json::array({rendition("https://v/webm", 1280, 720, "video/webm"), rendition("https://v/mp4", 640, 360)}),
         "https://v/mp4"},
        {"no mp4 at all", Json::array({rendition("https://v/webm", 1280, 720, "video/webm")}), ""},
        {"no usable link", Json::array({Json{{"file_type", "video/mp4"}, {"height", 720}}}), ""},
        {"an element that isn't an object", Json::array({rendition("https://v/a", 640, 360), 7}), ""},
    };
    for (const auto& c : cases) {
        const auto record = StockVideo::fromJson(video(c.files));
        // An empty `chosen` is compared with an empty `QString`, so it stands for "`fromJson`
        // returned nothing".
        EXPECT_EQ(record ? record->file.toString() : QString(), QString::fromUtf8(c.chosen)) << c.what;
    }
}

TEST(StockVideo, RequiredValuesLeaveTheVideoOutAndOptionalOnesHaveDefaults) {
    const Json good = video(Json::array({rendition("https://v/720", 1280, 720)}));
    const auto record = StockVideo::fromJson(good);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->id, 42);
    EXPECT_EQ(record->duration, 12);
    EXPECT_EQ(record->author, "Ana");
    EXPECT_EQ(record->thumbnail, QUrl("https://images.example/42.jpg"));
    EXPECT_EQ(record->page, QUrl("https://www.example/video/42"));
    // `fileName()` builds `pexels-<id>.mp4`, the same name the download test expects on disk.
    EXPECT_EQ(record->fileName(), "pexels-42.mp4");

    // Each required key must be present and of the right kind. Replacing its value with an object
    // counts as missing.
    for (const char* required : {"id", "image", "url", "video_files"}) {
        Json missing = good;
        missing.erase(required);
        EXPECT_FALSE(StockVideo::fromJson(missing)) << required;
        Json wrongKind = good;
        wrongKind[required] = Json::object();
        EXPECT_FALSE(StockVideo::fromJson(wrongKind)) << required;
    }
    Json fractionalId = good;
    // The id must be a whole number. A fractional 4.5 is not rounded; the video is rejected.
    fractionalId["id"] = 4.5;
    EXPECT_FALSE(StockVideo::fromJson(fractionalId));

    // Without `user` the author falls back to "Pexels", and without `duration` the duration is 0.
    // A `user.name` that is not a string also falls back.
    Json bare = good;
    bare.erase("user");
    bare.erase("duration");
    ASSERT_TRUE(StockVideo::fromJson(bare));
    EXPECT_EQ(StockVideo::fromJson(bare)->author, "Pexels");
    EXPECT_EQ(StockVideo::fromJson(bare)->duration, 0);
    bare["user"] = {{"name", 5}};
    EXPECT_EQ(StockVideo::fromJson(bare)->author, "Pexels");
}

// In the list, an object entry that cannot be read is skipped and the good entries keep their
// order. Entries that are not objects, as in `[1,2]`, make the whole answer an error.
TEST(StockVideo, AnswersBecomeVideosOrTheErrorsTheUserReads) {
    const std::string list =
        Json{{"videos", Json::array({video(Json::array({rendition("https://v/1", 640, 360)})),
                                     Json{{"id", 7}}, // unreadable: left out
                                     video(Json::array({rendition("https://v/2", 640, 360)}))})}}
            .dump();
    const auto videos = BRollLibrary::readSearchAnswer(200, QByteArray::fromStdString(list));
    ASSERT_EQ(videos.size(), 2u);
    EXPECT_EQ(videos[0].file, QUrl("https://v/1"));
    EXPECT_EQ(videos[1].file, QUrl("https://v/2"));
    EXPECT_TRUE(BRollLibrary::readSearchAnswer(200, R"({"videos":[]})").empty());

    const QString rejected =
        "Pexels rejected the key. Copy it again from https://www.pexels.com/api/ and paste it in Settings.";
    const struct {
        int status;
        const char* body;
        QString description;
    } failures[] = {
        {401, "{}", rejected},
        {403, "not json either", rejected},
        {429, R"({"videos":[]})", "The search didn't work: HTTP 429"},
        {500, "", "The search didn't work: HTTP 500"},
        {200, "[]", "The search didn't work: HTTP 200"},
        {200, R"({"page":1})", "The search didn't work: HTTP 200"},
        {200, R"({"videos":[1,2]})", "The search didn't work: HTTP 200"},
    };
    for (const auto& f : failures) {
        try {
            BRollLibrary::readSearchAnswer(f.status, f.body);
            ADD_FAILURE() << f.status << " " << f.body << " gave videos";
        } catch (const StockError& error) {
            EXPECT_EQ(error.description(), f.description) << f.status << " " << f.body;
        }
    }
    // A 200 answer that is not JSON at all raises the parser's exception instead of a
    // `StockError`.
    EXPECT_THROW(BRollLibrary::readSearchAnswer(200, "<html>busy</html>"), Json::parse_error);
    EXPECT_EQ(StockError(StockError::Kind::noKey).description(),
              "Add your Pexels API key in Settings to search stock footage.");
}

} // namespace
} // namespace vantrel
