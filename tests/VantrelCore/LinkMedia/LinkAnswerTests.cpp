// Reading the downloader's answer: refusals, fields and the site name.
#include "LinkMedia/LinkMedia.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace vantrel;
using nlohmann::json;
using Kind = LinkMediaError::Kind;

namespace {
const json h264 = {{"format_id", "18"}, {"ext", "mp4"}, {"vcodec", "avc1.42001E"}, {"acodec", "mp4a.40.2"},
                   {"width", 640},      {"height", 360}, {"filesize", 1000}};

// Gives the refusal kind parse throws, or nullopt when the text is accepted.
std::optional<Kind> answerRefusal(const std::string& text) {
    try {
        LinkMedia::parse(text, false);
        return std::nullopt;
    } catch (const LinkMediaError& error) {
        return error.kind();
    }
}

LinkVideo parsed(json document) {
    // Documents without formats get the one h264 format, so field tests do not trip the
    // noPlayableFormat refusal.
    if (!document.contains("formats")) document["formats"] = json::array({h264});
    return LinkMedia::parse(document.dump(), false);
}
} // namespace

TEST(LinkAnswer, RefusalsComeInOrderBeforeAnyField) {
    struct Case {
        const char* label;
        std::string text;
        std::optional<Kind> expected;
    };
    const json formats = json::array({h264});
    // Playlist wins over live even when is_live is set. Only a boolean true is_live or an upcoming
    // live_status refuses as live. A format list holding any non-object refuses even beside a good
    // format.
    const std::vector<Case> cases{
        {"not JSON", "{nope", Kind::unreadable},
        {"top level array", "[1,2]", Kind::unreadable},
        {"playlist with formats", json{{"_type", "playlist"}, {"formats", formats}}.dump(), Kind::playlist},
        {"playlist before live", json{{"_type", "playlist"}, {"is_live", true}}.dump(), Kind::playlist},
        {"other _type", json{{"_type", "video"}, {"formats", formats}}.dump(), std::nullopt},
        {"is_live true", json{{"is_live", true}, {"formats", formats}}.dump(), Kind::live},
        {"upcoming", json{{"is_live", false}, {"live_status", "is_upcoming"}, {"formats", formats}}.dump(), Kind::live},
        {"was live", json{{"live_status", "was_live"}, {"formats", formats}}.dump(), std::nullopt},
        {"is_live as text", json{{"is_live", "true"}, {"formats", formats}}.dump(), std::nullopt},
        {"no formats", json{{"title", "x"}}.dump(), Kind::noPlayableFormat},
        {"empty formats", json{{"formats", json::array()}}.dump(), Kind::noPlayableFormat},
        {"a format not an object", json{{"formats", json::array({h264, 3})}}.dump(), Kind::noPlayableFormat},
    };
    for (const Case& c : cases) EXPECT_EQ(answerRefusal(c.text), c.expected) << c.label;
    EXPECT_STREQ(LinkMediaError(Kind::playlist).what(), "That's a link to a playlist. Paste the link to one video.");
}

TEST(LinkAnswer, FieldsAndTheirDefaults) {
    const LinkVideo full = parsed({{"title", "Talk"},
                                   {"duration", 754.4},
                                   {"extractor_key", "YouTube"},
                                   {"channel", "Chan"},
                                   {"uploader", "Up"},
                                   {"thumbnail", "https://i.example.com/t.jpg"}});
    EXPECT_EQ(full.title, "Talk");
    EXPECT_EQ(full.duration, 754.4);
    EXPECT_EQ(full.site, "YouTube");
    EXPECT_EQ(full.channel, "Chan");
    EXPECT_EQ(full.thumbnail, "https://i.example.com/t.jpg");
    ASSERT_EQ(full.choices.size(), 1u);
    // The choice label comes from the format's height of 360.
    EXPECT_EQ(full.choices[0].label, "360p");

    // An empty title, a non-numeric duration and a missing extractor_key fall back to defaults. A
    // null channel falls back to the uploader.
    const LinkVideo bare = parsed({{"title", ""}, {"duration", "long"}, {"channel", nullptr}, {"uploader", "Up"}});
    EXPECT_EQ(bare.title, "New episode");
    EXPECT_EQ(bare.duration, std::nullopt);
    EXPECT_EQ(bare.site, "the site");
    EXPECT_EQ(bare.channel, "Up");
    // An empty channel string is kept rather than replaced by the uploader. With neither field the
    // channel is absent.
    EXPECT_EQ(parsed({{"channel", ""}, {"uploader", "Up"}}).channel, "");
    EXPECT_EQ(parsed(json::object()).channel, std::nullopt);
}

TEST(LinkAnswer, ThumbnailOnlyFromAWebAddressWithAHost) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"https://i.example.com/a.jpg", true}, {"HTTP://i.example.com/a.jpg", true},
        {"file:///etc/passwd", false},         {"qrc:/images/x.png", false},
        {"image://provider/x", false},         {"https:///nohost", false},
        {"https://user:pw@host/x", false},     {"https://a b/x", false},
        {"not a url", false}};
    // Only http or https, in either case, with a host and without user info or spaces, is kept as
    // a thumbnail.
    for (const auto& [address, kept] : cases)
        EXPECT_EQ(parsed({{"thumbnail", address}}).thumbnail.has_value(), kept) << address;
}

TEST(LinkAnswer, SiteName) {
    struct Case {
        json document;
        std::string expected;
    };
    const std::vector<Case> cases{
        {{{"extractor_key", "yOuTuBeTaB"}}, "YouTube"},
        {{{"extractor_key", "TwitchVod"}, {"webpage_url_domain", "twitch.tv"}}, "Twitch"},
        {{{"extractor_key", "Odd"}, {"webpage_url_domain", "www.odd.example"}}, "odd.example"},
        {{{"extractor_key", "Odd"}, {"webpage_url_domain", ""}}, "Odd"},
        {{{"webpage_url_domain", "wwwx.example"}}, "wwwx.example"},
        {json::object(), "the site"},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkMedia::siteName(c.document), c.expected) << c.document.dump();
}

TEST(LinkAnswer, FormatFields) {
    struct Case {
        const char* label;
        json object;
        std::optional<double> duration;
        std::function<void(const LinkMedia::Format&)> check;
    };
    const std::vector<Case> cases{
        {"defaults", json::object(), std::nullopt,
         [](const LinkMedia::Format& f) {
             EXPECT_EQ(f.id, "");
             // An empty object yields an empty id, the https protocol, language preference −1 and
             // no codec, size, DRM or HDR.
             EXPECT_EQ(f.proto, "https");
             EXPECT_EQ(f.languagePreference, -1);
             EXPECT_FALSE(f.vcodec);
             EXPECT_FALSE(f.bytes);
             EXPECT_FALSE(f.drm);
             EXPECT_FALSE(f.hdr);
         }},
        {"lower-cased texts", {{"ext", "MP4"}, {"vcodec", "AVC1"}, {"acodec", "NONE"}, {"protocol", "M3U8"}},
         std::nullopt,
         [](const LinkMedia::Format& f) {
             EXPECT_EQ(f.ext, "mp4");
             EXPECT_EQ(f.vcodec, "avc1");
             EXPECT_EQ(f.acodec, "none");
             EXPECT_EQ(f.proto, "m3u8");
         }},
        {"codec not text is absent", {{"vcodec", 5}}, std::nullopt,
         [](const LinkMedia::Format& f) { EXPECT_FALSE(f.vcodec); }},
        {"approximate size truncated", {{"filesize", nullptr}, {"filesize_approx", 999.9}}, std::nullopt,
         [](const LinkMedia::Format& f) { EXPECT_EQ(f.bytes, 999); }},
        {"size from the bit rate", {{"tbr", 1000}}, 60.0,
         [](const LinkMedia::Format& f) { EXPECT_EQ(f.bytes, 7500000); }},
        {"no size without a duration", {{"tbr", 1000}}, std::nullopt,
         [](const LinkMedia::Format& f) { EXPECT_FALSE(f.bytes); }},
        {"zero size is known", {{"filesize", 0}}, std::nullopt,
         [](const LinkMedia::Format& f) { EXPECT_EQ(f.bytes, 0); }},
        {"width real with zero fraction", {{"width", 1920.0}, {"height", 1080.7}}, std::nullopt,
         [](const LinkMedia::Format& f) {
             // Real numbers are truncated toward zero, so 1080.7 becomes 1080.
             EXPECT_EQ(f.width, 1920);
             EXPECT_EQ(f.height, 1080);
         }},
        {"huge number is absent", {{"width", 1e300}}, std::nullopt,
         [](const LinkMedia::Format& f) { EXPECT_FALSE(f.width); }},
        {"drm only for true", {{"has_drm", "true"}}, std::nullopt,
         [](const LinkMedia::Format& f) { EXPECT_FALSE(f.drm); }},
        {"drm true", {{"has_drm", true}}, std::nullopt, [](const LinkMedia::Format& f) { EXPECT_TRUE(f.drm); }},
        {"sdr in lower case", {{"dynamic_range", "sdr"}}, std::nullopt,
         [](const LinkMedia::Format& f) { EXPECT_FALSE(f.hdr); }},
        {"hlg is hdr", {{"dynamic_range", "HLG"}}, std::nullopt,
         [](const LinkMedia::Format& f) { EXPECT_TRUE(f.hdr); }},
        {"null range", {{"dynamic_range", nullptr}}, std::nullopt,
         [](const LinkMedia::Format& f) { EXPECT_FALSE(f.hdr); }},
    };
    for (const Case& c : cases) {
        // The trace names the case in failures raised inside the check lambda.
        SCOPED_TRACE(c.label);
        c.check(LinkMedia::Format(c.object, c.duration));
    }
}
