#pragma once
// The thumbnail folder's two documents: candidates.json (the candidate frames)
// and thumbnail.json (what the final thumbnail shows).

#include "Model/Aspect.h"
#include "Model/JsonCoding.h"
#include "Model/NormRect.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct ThumbnailCandidate {
    double time = 0;   // source seconds of the frame actually decoded
    double score = 0;  // rounded to two decimals
    std::optional<NormRect> face{};
    std::string file;  // a bare file name inside the thumbnail folder

    bool operator==(const ThumbnailCandidate&) const = default;
    void encode(JsonWriter& out) const;
    static ThumbnailCandidate decode(const JsonReader& in);
};

enum class ThumbnailTemplate { panel, full };

template <>
struct EnumText<ThumbnailTemplate> {
    static constexpr std::string_view typeName = "ThumbnailTemplate";
    static constexpr std::pair<ThumbnailTemplate, std::string_view> cases[] = {{ThumbnailTemplate::panel, "panel"},
                                                                               {ThumbnailTemplate::full, "full"}};
};

struct ThumbnailSpec {
    double time = 0;
    std::string title;
    ThumbnailTemplate templateKind = ThumbnailTemplate::panel;  // "template" on disk
    Aspect aspect = Aspect::landscape;
    std::vector<std::string> highlight;

    bool operator==(const ThumbnailSpec&) const = default;
    void encode(JsonWriter& out) const;
    static ThumbnailSpec decode(const JsonReader& in);
};

} // namespace vantrel

template <>
struct std::hash<vantrel::ThumbnailCandidate> {
    size_t operator()(const vantrel::ThumbnailCandidate& c) const noexcept {
        size_t seed = 0;
        auto mix = [&](size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
        mix(std::hash<double>{}(c.time + 0.0));
        mix(std::hash<double>{}(c.score + 0.0));
        mix(c.face.has_value());
        if (c.face)
            for (double v : {c.face->x, c.face->y, c.face->w, c.face->h}) mix(std::hash<double>{}(v + 0.0));
        mix(std::hash<std::string>{}(c.file));
        return seed;
    }
};
