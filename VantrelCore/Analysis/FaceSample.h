#pragma once
// One face found in one sampled frame.

#include "Model/JsonCoding.h"
#include "Model/NormRect.h"

#include <optional>
#include <string>

namespace vantrel {

struct FaceSample {
    NormRect box;
    double mouth = 0;          // inner-lip height over outer-lip width; 0 without landmarks
    int track = -1;            // face track within one analysis pass; -1 until linked
    std::optional<std::string> person;

    bool operator==(const FaceSample&) const = default;

    void encode(JsonWriter& out) const;
    static FaceSample decode(const JsonReader& in);
};

} // namespace vantrel
