#pragma once
// The media side of link import: reading the downloader's JSON answer for one
// link into a video with the sizes this application can download and play,
// and joining the downloaded picture and sound into one movie file.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vantrel {

// One offered size: a video stream plus, when it has no sound of its own, the
// best separate sound stream.
struct LinkChoice {
    std::string label;     // "4K" or "<tier>p"
    int tier = 0;
    std::string video;     // format id of the picture stream
    std::optional<std::string> audio;
    std::optional<int64_t> videoBytes;
    std::optional<int64_t> audioBytes;
    std::string codec;     // "H.264", "HEVC", "AV1" or ""

    std::vector<std::string> formatIDs() const;
    std::string id() const; // formatIDs joined with ","
    std::optional<int64_t> bytes() const;
    bool operator==(const LinkChoice&) const = default;
};

struct LinkVideo {
    std::string title;
    std::optional<double> duration;
    std::string site;
    std::optional<std::string> channel;
    std::optional<std::string> thumbnail; // only an http(s) address with a host
    std::vector<LinkChoice> choices;
    bool operator==(const LinkVideo&) const = default;
};

class LinkMediaError : public std::exception {
public:
    enum class Kind { unreadable, playlist, live, noPlayableFormat, noSound };
    explicit LinkMediaError(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    const char* what() const noexcept override;
    bool operator==(const LinkMediaError& other) const { return kind_ == other.kind_; }

private:
    Kind kind_;
};

namespace LinkMedia {

// One entry of the answer's "formats" array, with the fields the choices use.
struct Format {
    std::string id;
    std::string ext;
    std::optional<std::string> vcodec;
    std::optional<std::string> acodec;
    std::optional<int64_t> width;
    std::optional<int64_t> height;
    std::optional<double> tbr;
    std::optional<double> abr;
    std::optional<int64_t> bytes;
    std::string proto = "https";
    bool drm = false;
    bool hdr = false;
    std::optional<int64_t> channels;
    int64_t languagePreference = -1;
    std::optional<double> duration;

    Format() = default;
    Format(const nlohmann::json& object, std::optional<double> duration);
};

// A JSON number (integer or real) as a double; anything else is absent.
std::optional<double> number(const nlohmann::json& value);
std::string siteName(const nlohmann::json& document);

// Throws LinkMediaError.
LinkVideo parse(std::string_view bytes, bool av1);
std::vector<LinkChoice> choices(const std::vector<Format>& formats, bool av1);

std::optional<std::string> videoCodec(const Format& format, bool av1);
bool isUsableAudio(const Format& format);
int protocolRank(const Format& format);
int tier(std::optional<int64_t> width, std::optional<int64_t> height);
// Whether a format id may enter a format selector as it stands.
bool isSafeFormatID(std::string_view id);

// Copies the first picture track of `video` and the first sound track of
// `audio` (or of `video` when there is none) into one file without
// re-encoding, cut to a common length. Writes `to` with the extension "mp4",
// or "mov" when only that container takes the streams; returns the file
// written. Throws VantrelError.
std::filesystem::path merge(const std::filesystem::path& video, const std::optional<std::filesystem::path>& audio,
                            std::optional<double> expected, const std::filesystem::path& to);

} // namespace LinkMedia
} // namespace vantrel
