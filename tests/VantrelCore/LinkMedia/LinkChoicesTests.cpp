// Which sizes an answer offers and why an answer is refused.
#include "LinkMedia/LinkMedia.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace vantrel;
using nlohmann::json;
using LinkMedia::Format;

namespace {
// Builds a picture-only format entry with acodec "none"; update merges the extra keys over these
// defaults, so a case can add protocol, tbr or filesize, or even give it its own sound (as in the
// vp9-with-opus refusal).
json video(const std::string& id, int w, int h, const std::string& codec, json extra = json::object()) {
    json f{{"format_id", id}, {"ext", "mp4"}, {"vcodec", codec}, {"acodec", "none"}, {"width", w}, {"height", h}};
    f.update(extra);
    return f;
}
// Builds a sound-only entry with no width or height; the extension follows the codec, "webm" for
// "opus" and "m4a" for anything else.
json sound(const std::string& id, const std::string& codec, json extra = json::object()) {
    json f{{"format_id", id}, {"ext", codec == "opus" ? "webm" : "m4a"}, {"vcodec", "none"}, {"acodec", codec}};
    f.update(extra);
    return f;
}
// Wraps every JSON entry as a Format, passing the same second argument 100.0 to each.
std::vector<Format> formats(const json& list) {
    std::vector<Format> result;
    for (const json& f : list) result.emplace_back(f, 100.0);
    return result;
}
// Reduces a choice to what the cases compare; the defaulted == compares both fields, and PrintTo
// makes gtest show a mismatch as "label=id".
struct Offer {
    std::string label;
    std::string id;
    bool operator==(const Offer&) const = default;
    friend void PrintTo(const Offer& o, std::ostream* os) { *os << o.label << "=" << o.id; }
};
// The cases show id() as "picture,sound" for a pair or a lone id for a format that carries both,
// such as "18"; av1 stays off unless a case turns it on.
std::vector<Offer> offers(const json& list, bool av1 = false) {
    std::vector<Offer> result;
    for (const LinkChoice& c : LinkMedia::choices(formats(list), av1)) result.push_back({c.label, c.id()});
    return result;
}
// Returns nullopt when choices succeeds and the refusal kind when it throws LinkMediaError; any
// other exception escapes and fails the test.
std::optional<LinkMediaError::Kind> choicesRefusal(const json& list) {
    try {
        LinkMedia::choices(formats(list), false);
        return std::nullopt;
    } catch (const LinkMediaError& e) {
        return e.kind();
    }
}
} // namespace



// Each case is a format list and the exact offers expected, in order from the largest tier down.
TEST(LinkChoices, Offers) {
    struct Case {
        const char* label;
        json list;
        std::vector<Offer> expected;
        // Only the hevc-versus-av1 case sets this; av1 pictures are dropped otherwise.
        bool av1 = false;
    };
    // In the typical page, vp9 pictures and opus sound are never offered, so 1080p pairs 137 with
    // m4a sound 140 while the muxed 360p stays "18"; ties go to https over m3u8, then higher tbr,
    // then answer order, so "c" beats the equal-rate "d"; a separate picture beats a muxed one
    // even of a lower codec rank; a bare entry without sizes gets tier 0 and the label "0p".
    const std::vector<Case> cases{
        {"typical page",
         {video("137", 1920, 1080, "avc1.640028"), video("248", 1920, 1080, "vp9"),
          video("136", 1280, 720, "avc1.4d401f"), video("247", 1280, 720, "vp09.00"),
          {{"format_id", "18"}, {"ext", "mp4"}, {"vcodec", "avc1.42001E"}, {"acodec", "mp4a.40.2"}, {"width", 640},
           {"height", 360}},
          sound("140", "mp4a.40.2"), sound("251", "opus")},
         {{"1080p", "137,140"}, {"720p", "136,140"}, {"360p", "18"}}},
        {"https beats m3u8, then higher tbr, then answer order",
         {video("a", 1280, 720, "avc1", {{"protocol", "m3u8_native"}, {"tbr", 9000}}),
          video("b", 1280, 720, "avc1", {{"tbr", 100}}), video("c", 1280, 720, "avc1", {{"tbr", 200}}),
          video("d", 1280, 720, "avc1", {{"tbr", 200}}), sound("140", "mp4a")},
         {{"720p", "c,140"}}},
        {"separate wins over codec rank",
         {{{"format_id", "muxed"}, {"ext", "mp4"}, {"vcodec", "avc1"}, {"acodec", "mp4a"}, {"width", 1280},
           {"height", 720}},
          video("hevc", 1280, 720, "hvc1"), sound("140", "mp4a")},
         {{"720p", "hevc,140"}}},
        {"av1 refused without the flag",
         {video("av", 1920, 1080, "av01.0.08M.08"), video("h", 1280, 720, "avc1"), sound("140", "mp4a")},
         {{"720p", "h,140"}}},
        {"av1 ranks after hevc with the flag",
         {video("av", 1920, 1080, "av01"), video("hv", 1920, 1080, "hev1"), sound("140", "mp4a")},
         {{"1080p", "hv,140"}},
         true},
        {"preferred language wins over rate",
         {video("v", 1280, 720, "avc1"), sound("hi", "mp4a", {{"abr", 256}}),
          sound("lang", "mp4a", {{"abr", 48}, {"language_preference", 10}})},
         {{"720p", "v,lang"}}},
        {"stereo beats surround of higher rate",
         {video("v", 1280, 720, "avc1"), sound("six", "mp4a", {{"abr", 384}, {"audio_channels", 6}}),
          sound("two", "mp4a", {{"abr", 128}, {"audio_channels", 2}})},
         {{"720p", "v,two"}}},
        {"drc never used", {video("v", 1280, 720, "avc1"), sound("140-drc", "mp4a", {{"abr", 999}}), sound("140", "mp4a")},
         {{"720p", "v,140"}}},
        {"five tiers keep four",
         {video("a", 3840, 2160, "avc1"), video("b", 2560, 1440, "avc1"), video("c", 1920, 1080, "avc1"),
          video("d", 1280, 720, "avc1"), video("e", 854, 480, "avc1"), sound("s", "mp4a")},
         {{"4K", "a,s"}, {"1440p", "b,s"}, {"1080p", "c,s"}, {"720p", "d,s"}}},
        {"small tiers dropped beside 360 or more",
         {video("a", 1280, 720, "avc1"), video("b", 426, 240, "avc1"), video("c", 256, 144, "avc1"), sound("s", "mp4a")},
         {{"720p", "a,s"}}},
        {"only small tiers", {video("b", 426, 240, "avc1"), video("c", 256, 144, "avc1"), sound("s", "mp4a")},
         {{"240p", "b,s"}, {"144p", "c,s"}}},
        {"bare mp4", json::array({{{"format_id", "0"}, {"ext", "mp4"}, {"protocol", "https"}}}), {{"0p", "0"}}},
        {"hdr, drm and odd protocols refused",
         {video("hdr", 1920, 1080, "avc1", {{"dynamic_range", "HDR10"}}),
          video("drm", 1920, 1080, "avc1", {{"has_drm", true}}),
          video("rtmp", 1920, 1080, "avc1", {{"protocol", "rtmp"}}),
          video("mixed", 1280, 720, "avc1", {{"protocol", "m3u8_native+https"}}), sound("s", "mp4a")},
         {{"720p", "mixed,s"}}},
        {"ids that would change the selector are dropped",
         {video("1/2", 1920, 1080, "avc1"), video("a+b", 1920, 1080, "avc1"), video("ok", 1280, 720, "avc1"),
          sound("s,t", "mp4a", {{"abr", 500}}), sound("s", "mp4a")},
         {{"720p", "ok,s"}}},
    };
    // Streaming the label names the failing case, since all cases share one assertion.
    for (const Case& c : cases) EXPECT_EQ(offers(c.list, c.av1), c.expected) << c.label;
}

// These cases report noSound whenever no format carries sound, even when the picture codec would
// be refused too (vp9 alone); noPlayableFormat comes when sound exists but nothing usable pairs
// with it.
TEST(LinkChoices, RefusalSaysWhy) {
    using Kind = LinkMediaError::Kind;
    // Sound plus an mhtml entry with vcodec "none" leaves no picture at all.
    EXPECT_EQ(choicesRefusal({sound("140", "mp4a"), {{"format_id", "sb0"}, {"ext", "mhtml"}, {"vcodec", "none"}}}),
              Kind::noPlayableFormat);
    EXPECT_EQ(choicesRefusal({video("137", 1920, 1080, "avc1"), video("136", 1280, 720, "avc1")}), Kind::noSound);
    // Opus sound is present but is never paired, so the refusal is not noSound.
    EXPECT_EQ(choicesRefusal({video("137", 1920, 1080, "avc1"), sound("251", "opus")}), Kind::noPlayableFormat);
    EXPECT_EQ(choicesRefusal(json::array({video("vp", 1920, 1080, "vp9")})), Kind::noSound);
    EXPECT_EQ(choicesRefusal(json::array({video("vp", 1920, 1080, "vp9", {{"acodec", "opus"}})})), Kind::noPlayableFormat);
}

TEST(LinkChoices, ChoiceFieldsAndTiers) {
    // Picture size 5000 and sound size 70, so the pair's bytes should be their sum.
    const auto list = formats({video("v", 1920, 1080, "avc1", {{"filesize", 5000}}), sound("a", "mp4a", {{"filesize", 70}})});
    const LinkChoice choice = LinkMedia::choices(list, false).at(0);
    // The codec shown is a readable name for the avc1 picture.
    EXPECT_EQ(choice.codec, "H.264");
    EXPECT_EQ(choice.formatIDs(), (std::vector<std::string>{"v", "a"}));
    EXPECT_EQ(choice.bytes(), 5070);
    // With one part's size unknown the total is unknown too, even though the other part gives
    // 1000.
    EXPECT_EQ((LinkChoice{"x", 0, "v", "a", std::nullopt, 1000, ""}).bytes(), std::nullopt);

    // Either side may be missing; tier is the expected result for that pair.
    struct Size {
        std::optional<int64_t> w, h;
        int tier;
    };
    // Tier reads from the longer side: 1080x1920 and 1920x800 both give 1080, 2560 wide gives
    // 1440, and 3840 wide gives 2160. A lone width of 640 gives 480, a lone height of 400 gives
    // 360, and no sides give 0. INT64_MAX sides stop at 2160 instead of overflowing.
    const std::vector<Size> sizes{{1920, 1080, 1080}, {1080, 1920, 1080}, {1920, 800, 1080}, {2560, 1080, 1440},
                                  {3840, 1600, 2160}, {426, 240, 240},    {std::nullopt, std::nullopt, 0},
                                  {640, std::nullopt, 480}, {std::nullopt, 400, 360}, {INT64_MAX, INT64_MAX, 2160}};
    // value_or(-1) prints a missing side as -1 in the failure message.
    for (const Size& s : sizes)
        EXPECT_EQ(LinkMedia::tier(s.w, s.h), s.tier) << s.w.value_or(-1) << "x" << s.h.value_or(-1);
}
