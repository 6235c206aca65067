#pragma once
// A named, complete style a new episode can start from; bold, clean and
// minimal are built in.

#include "Model/JsonCoding.h"
#include "Model/Style.h"

#include <string>
#include <vector>

namespace vantrel {

struct Preset {
    std::string id;
    std::string name;
    std::string summary;
    bool builtIn = false;
    Style style;
    int episodesStarted = 0;

    bool operator==(const Preset&) const = default;

    static const Preset& bold();
    static const Preset& clean();
    static const Preset& minimal();
    // bold, clean, minimal
    static const std::vector<Preset>& starters();

    void encode(JsonWriter& out) const;
    static Preset decode(const JsonReader& in);
};

} // namespace vantrel
