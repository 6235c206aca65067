// Which of the answer's formats can be offered, paired and ranked into sizes.
#include "LinkMedia/LinkMedia.h"

#include <algorithm>
#include <array>
#include <map>

namespace vantrel::LinkMedia {

namespace {

// Every '+'-separated piece of a format's protocol must be one of these.
constexpr std::array acceptedProtocols{"https", "http", "m3u8", "m3u8_native", "http_dash_segments"};
constexpr std::array neverVideo{"mhtml", "m4a", "mp3", "opus", "ogg", "wav"};
// When the video codec is unknown, these containers are taken as video with an unnamed codec.
constexpr std::array codeclessVideo{"mp4", "m4v", "mov"};
// When the audio codec is unknown, these containers are taken as usable sound, except over m3u8.
constexpr std::array codeclessSound{"m4a", "mp4", "m4v", "mov"};

template <std::size_t N>
bool among(const std::array<const char*, N>& list, std::string_view value) {
    return std::any_of(list.begin(), list.end(), [&](const char* item) { return value == item; });
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// For example, "m3u8_native+https" passes. Empty pieces are skipped, so an empty protocol passes
// too.
bool protocolPasses(std::string_view proto) {
    std::size_t start = 0;
    while (start <= proto.size()) {
        const std::size_t end = std::min(proto.find('+', start), proto.size());
        const std::string_view piece = proto.substr(start, end - start);
        if (!piece.empty() && !among(acceptedProtocols, piece)) return false;
        start = end + 1;
    }
    return true;
}

// Lower ranks are preferred. The empty codec name of a codecless container ranks 3.
int codecRank(std::string_view codec) {
    if (codec == "H.264") return 0;
    if (codec == "HEVC") return 1;
    if (codec == "AV1") return 2;
    return 3;
}

struct Candidate {
    const Format* format;
    std::string codec;
    // When set, the format has no sound and must be paired with bestSound.
    bool separate;
    int tier;
};

// Ranks sound-only formats by higher language preference first, then plainer protocol, then a
// named codec, then at most 2 channels (or unknown), then higher bitrate, with abr tried before
// tbr.
std::optional<Format> bestSound(const std::vector<Format>& formats) {
    std::vector<const Format*> sounds;
    for (const Format& f : formats)
        if (f.vcodec == "none" && isUsableAudio(f) && isSafeFormatID(f.id)) sounds.push_back(&f);
    const auto rate = [](const Format* f) { return f->abr ? *f->abr : f->tbr.value_or(0); };
    const auto fewChannels = [](const Format* f) { return !f->channels || *f->channels <= 2; };
    std::stable_sort(sounds.begin(), sounds.end(), [&](const Format* a, const Format* b) {
        if (a->languagePreference != b->languagePreference) return a->languagePreference > b->languagePreference;
        if (protocolRank(*a) != protocolRank(*b)) return protocolRank(*a) < protocolRank(*b);
        if (a->acodec.has_value() != b->acodec.has_value()) return a->acodec.has_value();
        if (fewChannels(a) != fewChannels(b)) return fewChannels(a);
        return rate(a) > rate(b);
    });
    if (sounds.empty()) return std::nullopt;
    return *sounds.front();
}

} // namespace

bool isSafeFormatID(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '-';
    });
}

// Plain http(s) ranks 0 and DASH ranks 1. "http_dash_segments" starts with "http" but contains
// "dash", so it ranks 1. Anything else, such as m3u8, ranks 2.
int protocolRank(const Format& format) {
    if (startsWith(format.proto, "http") && !contains(format.proto, "dash")) return 0;
    if (contains(format.proto, "dash")) return 1;
    return 2;
}

// Returns a normalised codec name, or an empty string for a codecless container. AV1 is accepted
// only when av1 is set.
std::optional<std::string> videoCodec(const Format& format, bool av1) {
    if (format.vcodec == "none" || among(neverVideo, format.ext) || format.drm || format.hdr ||
        !protocolPasses(format.proto))
        return std::nullopt;
    if (!format.vcodec) {
        if (among(codeclessVideo, format.ext)) return std::string();
        return std::nullopt;
    }
    const std::string_view codec = *format.vcodec;
    if (startsWith(codec, "avc1") || startsWith(codec, "avc3") || codec == "h264") return "H.264";
    if (startsWith(codec, "hvc1") || startsWith(codec, "hev1") || codec == "h265" || codec == "hevc") return "HEVC";
    if (av1 && (startsWith(codec, "av01") || codec == "av1")) return "AV1";
    return std::nullopt;
}

bool isUsableAudio(const Format& format) {
    if (format.acodec == "none" || format.drm || !protocolPasses(format.proto) || contains(format.id, "drc"))
        return false;
    if (format.acodec) return startsWith(*format.acodec, "mp4a") || *format.acodec == "aac";
    return among(codeclessSound, format.ext) && !contains(format.proto, "m3u8");
}

// Maps a size to a height class by its 16:9-equivalent short side. For example, 1920×800 gives
// max(800, 1920 × 9 ÷ 16 = 1080) = 1080, so it is 1080. Portrait 1080×1920 gives 1080 as well. A
// missing side falls back to the long side. Sizes under 330 return s itself, which is 0 when both
// sides are unknown.
int tier(std::optional<int64_t> width, std::optional<int64_t> height) {
    // Clamped so that long × 9 cannot overflow.
    const auto side = [](std::optional<int64_t> v) { return std::clamp<int64_t>(v.value_or(0), INT32_MIN, INT32_MAX); };
    const int64_t w = side(width), h = side(height);
    const int64_t longSide = std::max(w, h);
    int64_t shortSide = std::min(w, h);
    if (shortSide < 1) shortSide = longSide;
    const int64_t s = std::max(shortSide, longSide * 9 / 16);
    if (s >= 2000) return 2160;
    if (s >= 1400) return 1440;
    if (s >= 1000) return 1080;
    if (s >= 700) return 720;
    if (s >= 460) return 480;
    if (s >= 330) return 360;
    return int(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

std::vector<LinkChoice> choices(const std::vector<Format>& formats, bool av1) {
    const std::optional<Format> sound = bestSound(formats);
    std::vector<Candidate> candidates;
    for (const Format& f : formats) {
        // An id with "," "/" "+" or "[" would change the meaning of the selector.
        if (!isSafeFormatID(f.id)) continue;
        const auto codec = videoCodec(f, av1);
        if (!codec) continue;
        bool separate = false;
        // An unknown audio codec is taken as sound carried in the video itself, so no pairing is
        // needed.
        if (!f.acodec)
            separate = false;
        else if (*f.acodec == "none") {
            if (!sound) continue;
            separate = true;
        } else if (!isUsableAudio(f))
            continue;
        candidates.push_back({&f, *codec, separate, tier(f.width, f.height)});
    }

    if (candidates.empty()) {
        const bool nothingVisual = std::all_of(formats.begin(), formats.end(), [](const Format& f) {
            return f.vcodec == "none" || among(neverVideo, f.ext);
        });
        const bool anySound = std::any_of(formats.begin(), formats.end(),
                                          [](const Format& f) { return f.acodec && *f.acodec != "none"; });
        // noSound is thrown only when there was video but no format anywhere carried sound.
        if (nothingVisual || sound || anySound) throw LinkMediaError(LinkMediaError::Kind::noPlayableFormat);
        throw LinkMediaError(LinkMediaError::Kind::noSound);
    }

    // Orders candidates by larger tier first, then formats needing a separate sound, then
    // preferred codec, then plainer protocol, then higher bitrate.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.tier != b.tier) return a.tier > b.tier;
        if (a.separate != b.separate) return a.separate;
        if (codecRank(a.codec) != codecRank(b.codec)) return codecRank(a.codec) < codecRank(b.codec);
        if (protocolRank(*a.format) != protocolRank(*b.format)) return protocolRank(*a.format) < protocolRank(*b.format);
        return a.format->tbr.value_or(0) > b.format->tbr.value_or(0);
    });
    std::vector<const Candidate*> best; // one per tier, largest first
    // After the sort, the first candidate of each tier is that tier's best.
    for (const Candidate& c : candidates)
        if (best.empty() || best.back()->tier != c.tier) best.push_back(&c);
    // Sizes below 360 are dropped, but only when something at 360 or above exists.
    if (best.front()->tier >= 360)
        best.erase(std::remove_if(best.begin(), best.end(), [](const Candidate* c) { return c->tier < 360; }), best.end());
    if (best.size() > 4) best.resize(4);

    std::vector<LinkChoice> result;
    for (const Candidate* c : best) {
        LinkChoice choice;
        // For example, tier 2160 is labelled "4K" and tier 1080 is labelled "1080p".
        choice.label = c->tier >= 2160 ? "4K" : std::to_string(c->tier) + "p";
        choice.tier = c->tier;
        choice.video = c->format->id;
        choice.videoBytes = c->format->bytes;
        choice.codec = c->codec;
        if (c->separate) {
            choice.audio = sound->id;
            choice.audioBytes = sound->bytes;
        }
        result.push_back(std::move(choice));
    }
    return result;
}

} // namespace vantrel::LinkMedia
