/*
 * Turns the downloader's JSON answer for one link into a LinkVideo. parse throws LinkMediaError
 * for text that isn't a JSON object, for playlists, for live or upcoming streams and when no
 * format entries can be read. Otherwise it builds one Format per entry of the "formats" array and
 * hands them to choices to pick the offered sizes. The small readers (member, text, numberAt,
 * whole) treat a missing key and a value of the wrong JSON type alike as absent, so each field
 * ends up optional or defaulted instead of failing. siteName and webAddress fill in the display
 * name and the thumbnail.
 */
#include "LinkMedia/LinkMedia.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace vantrel {

using nlohmann::json;

// Each kind maps to a sentence meant for the user; the empty string after the switch is reached
// only by a value outside the enum.
const char* LinkMediaError::what() const noexcept {
    switch (kind_) {
    case Kind::unreadable:
        return "The site's answer couldn't be read. Try again, or download the video there and drop the file here.";
    case Kind::playlist: return "That's a link to a playlist. Paste the link to one video.";
    case Kind::live: return "That's a live stream. Import it once the stream has ended.";
    case Kind::noPlayableFormat:
        return "This video only comes in formats this computer can't open. Download it from the site, then drop the file "
               "here.";
    case Kind::noSound: return "This video has no sound to transcribe.";
    }
    return "";
}

// The picture id always comes first, the same order id() joins them in.
std::vector<std::string> LinkChoice::formatIDs() const {
    std::vector<std::string> ids{video};
    if (audio) ids.push_back(*audio);
    return ids;
}

// A picture "v" with sound "a" gives "v,a"; with no separate sound it is "v" alone.
std::string LinkChoice::id() const { return audio ? video + "," + *audio : video; }

std::optional<int64_t> LinkChoice::bytes() const {
    // The total is known only when the picture's size is: without videoBytes it is absent even if
    // audioBytes is set, while a missing sound size counts as 0.
    if (!videoBytes) return std::nullopt;
    const int64_t extra = audioBytes.value_or(0);
    // Saturates instead of overflowing: INT64_MAX - 5 bytes of picture plus 10 bytes of sound
    // gives INT64_MAX.
    if (extra > 0 && *videoBytes > INT64_MAX - extra) return INT64_MAX;
    return *videoBytes + extra;
}

namespace LinkMedia {

namespace {

std::string lowered(std::string text) {
    // Each char goes through unsigned char first, because std::tolower on a negative char value is
    // undefined.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

const json* member(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// A key holding a number, null or anything else but a string reads as absent, not as an error.
std::optional<std::string> text(const json& object, const char* key) {
    const json* value = member(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<double> numberAt(const json& object, const char* key) {
    const json* value = member(object, key);
    return value ? number(*value) : std::nullopt;
}

// Truncated toward zero; a value that is not finite or outside int64 is absent.
std::optional<int64_t> whole(std::optional<double> value) {
    // 3.9 gives 3 and -3.9 gives -3. The 9.2e18 bound lies just inside int64's range, so the cast
    // below can't overflow, and 1e19 reads as absent.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    const double truncated = std::trunc(*value);
    if (truncated < -9.2e18 || truncated > 9.2e18) return std::nullopt;
    return int64_t(truncated);
}

// Only an http(s) address with a host is kept: anything else could make the
// image view read a local file or call into the application.
std::optional<std::string> webAddress(const std::string& address) {
    const std::string low = lowered(address.substr(0, 8));
    std::size_t start = 0;
    if (low.rfind("https://", 0) == 0)
        start = 8;
    else if (low.rfind("http://", 0) == 0)
        start = 7;
    else
        return std::nullopt;
    // Whitespace or a control character anywhere in the address rejects it as a whole.
    for (const char c : address)
        if (std::isspace(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    const std::size_t end = address.find_first_of("/?#", start);
    const std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An address carrying user info before an '@' is refused outright.
    if (authority.find('@') != std::string::npos) return std::nullopt;
    const std::string host = authority.substr(0, authority.rfind(':') == std::string::npos ? authority.size()
                                                                                           : authority.rfind(':'));
    if (host.empty()) return std::nullopt;
    return address;
}

} // namespace

std::optional<double> number(const json& value) {
    if (!value.is_number()) return std::nullopt;
    return value.get<double>();
}

Format::Format(const json& object, std::optional<double> videoDuration) : duration(videoDuration) {
    id = text(object, "format_id").value_or("");
    ext = lowered(text(object, "ext").value_or(""));
    if (auto value = text(object, "vcodec")) vcodec = lowered(*value);
    if (auto value = text(object, "acodec")) acodec = lowered(*value);
    width = whole(numberAt(object, "width"));
    height = whole(numberAt(object, "height"));
    tbr = numberAt(object, "tbr");
    abr = numberAt(object, "abr");
    // The size comes from filesize, else filesize_approx, else an estimate from tbr taken as
    // kilobits per second: 800 over 60 s gives 800 * 1000 * 0.125 * 60 = 6,000,000 bytes. A
    // filesize key whose number whole() rejects leaves bytes absent without consulting the other
    // two.
    if (auto size = numberAt(object, "filesize"))
        bytes = whole(size);
    else if (auto approx = numberAt(object, "filesize_approx"))
        bytes = whole(approx);
    else if (tbr && duration)
        bytes = whole(*tbr * 1000 * 0.125 * *duration);
    if (auto value = text(object, "protocol")) proto = lowered(*value);
    const json* drmValue = member(object, "has_drm");
    // Only a JSON true marks DRM; a missing key, a string or a number leave it false.
    drm = drmValue && drmValue->is_boolean() && drmValue->get<bool>();
    // Any dynamic range other than "SDR", in any letter case, counts as HDR; with no key hdr stays
    // false.
    if (auto range = text(object, "dynamic_range")) {
        std::string upper = *range;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        hdr = upper != "SDR";
    }
    channels = whole(numberAt(object, "audio_channels"));
    // Missing or out-of-range preferences become -1, the same as the field's default.
    languagePreference = whole(numberAt(object, "language_preference")).value_or(-1);
}

std::string siteName(const json& document) {
    static const std::map<std::string, std::string> names{
        {"youtube", "YouTube"},     {"youtubetab", "YouTube"},   {"vimeo", "Vimeo"},     {"twitter", "X"},
        {"instagram", "Instagram"}, {"tiktok", "TikTok"},        {"twitch", "Twitch"},   {"twitchvod", "Twitch"},
        {"facebook", "Facebook"},   {"linkedin", "LinkedIn"},    {"loom", "Loom"},       {"dropbox", "Dropbox"},
        {"googledrive", "Google Drive"}, {"rumble", "Rumble"}, {"kick", "Kick"}};
    // The lowered extractor key is looked up first, then the page's domain, then the raw key as
    // given, and last the fixed words "the site".
    const auto key = text(document, "extractor_key");
    if (key) {
        const auto found = names.find(lowered(*key));
        if (found != names.end()) return found->second;
    }
    if (auto domain = text(document, "webpage_url_domain"); domain && !domain->empty())
        return domain->rfind("www.", 0) == 0 ? domain->substr(4) : *domain;
    if (key) return *key;
    return "the site";
}

LinkVideo parse(std::string_view bytes, bool av1) {
    // Parsed with exceptions turned off, so malformed text yields a discarded value here instead
    // of throwing a JSON error.
    const json document = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) throw LinkMediaError(LinkMediaError::Kind::unreadable);
    // Comparing the optional with a string is false when "_type" is absent, so such answers go on.
    if (text(document, "_type") == "playlist") throw LinkMediaError(LinkMediaError::Kind::playlist);
    if (const json* live = member(document, "is_live"); live && live->is_boolean() && live->get<bool>())
        throw LinkMediaError(LinkMediaError::Kind::live);
    if (const auto status = text(document, "live_status"); status == "is_live" || status == "is_upcoming")
        throw LinkMediaError(LinkMediaError::Kind::live);
    const std::optional<double> duration = numberAt(document, "duration");
    std::vector<Format> formats;
    if (const json* list = member(document, "formats"); list && list->is_array()) {
        // A single entry that isn't an object drops the whole list, which then ends in
        // noPlayableFormat below.
        const bool allObjects = std::all_of(list->begin(), list->end(), [](const json& e) { return e.is_object(); });
        if (allObjects)
            for (const json& entry : *list) formats.emplace_back(entry, duration);
    }
    if (formats.empty()) throw LinkMediaError(LinkMediaError::Kind::noPlayableFormat);

    LinkVideo video;
    video.choices = choices(formats, av1);
    const auto title = text(document, "title");
    video.title = title && !title->empty() ? *title : "New episode";
    video.duration = duration;
    video.site = siteName(document);
    // The uploader is used only when "channel" is missing or not a string; an empty channel string
    // is kept.
    if (auto channel = text(document, "channel"))
        video.channel = channel;
    else
        video.channel = text(document, "uploader");
    // A thumbnail that webAddress refuses leaves the field empty rather than failing the parse.
    if (auto thumbnail = text(document, "thumbnail")) video.thumbnail = webAddress(*thumbnail);
    return video;
}

} // namespace LinkMedia
} // namespace vantrel
