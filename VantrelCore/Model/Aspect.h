/*
 * Declares the four output aspects, the texts they are coded as in JSON, and the pixel size each
 * renders at.
 */
#pragma once
// The output shape of a clip, stored as "9:16", "1:1", "4:5" or "16:9".

#include "Model/JsonCoding.h"

namespace vantrel {

enum class Aspect { vertical, square, portrait, landscape };

template <>
struct EnumText<Aspect> {
    static constexpr std::string_view typeName = "Aspect";
    // Each aspect is paired with the text stored in the file, listed in the enum's order.
    static constexpr std::pair<Aspect, std::string_view> cases[] = {{Aspect::vertical, "9:16"},
                                                                    {Aspect::square, "1:1"},
                                                                    {Aspect::portrait, "4:5"},
                                                                    {Aspect::landscape, "16:9"}};
};

// A size in pixels; both members are zero by default and compared member by member.
struct RenderSize {
    int width = 0;
    int height = 0;
    bool operator==(const RenderSize&) const = default;
};

// 1080 × 1920, 1080 × 1080, 1080 × 1350, 1920 × 1080.
RenderSize renderSize(Aspect aspect);
// Render width ÷ render height.
double ratio(Aspect aspect);

} // namespace vantrel
