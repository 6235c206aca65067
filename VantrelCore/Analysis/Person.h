#pragma once
// One person seen in the video, with the stored prints that recognise them.

#include "Analysis/BytesCoding.h"
#include "Model/JsonCoding.h"
#include "Model/NormRect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

struct Person {
    std::string id;            // "P1", "P2", … most seen first
    double screenTime = 0;     // share of the persons pass's expected samples
    NormRect typicalBox;
    std::vector<Bytes> prints; // archived feature prints
    bool isStatic = false;

    bool operator==(const Person&) const = default;

    void encode(JsonWriter& out) const;
    static Person decode(const JsonReader& in);
};

} // namespace vantrel
