#pragma once
// clips.json: the episode's clip plan.

#include "Model/Clip.h"
#include "Model/JsonCoding.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct ClipPlan {
    int version = 1;
    std::string preset{}; // id of the preset chosen at import, kept as written
    std::vector<Clip> clips{};
    std::vector<std::string> ideas{};

    bool operator==(const ClipPlan&) const = default;

    // "c" and the first free number, at least two digits, counting from the clip count + 1.
    std::string nextClipID() const;

    // The first clip with this id.
    std::optional<Clip> clip(const std::string& id) const;
    // Replaces the first clip with this id (whatever the new clip's own id),
    // appends when there is none; with none, removes the first such clip.
    void setClip(const std::string& id, std::optional<Clip> clip);

    void encode(JsonWriter& out) const;
    static ClipPlan decode(const JsonReader& in);
};

} // namespace vantrel
