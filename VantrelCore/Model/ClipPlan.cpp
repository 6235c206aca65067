/*
 * Looks up, replaces and numbers the clips of a plan by id. It also writes the plan as JSON,
 * leaving out an empty idea list, and reads a missing idea list back as empty.
 */
#include "Model/ClipPlan.h"

#include <cstdio>
#include <set>

namespace vantrel {

std::string ClipPlan::nextClipID() const {
    std::set<std::string> taken;
    for (const Clip& c : clips) taken.insert(c.id);
    // At most clips.size() ids are taken, so the loop ends. With c01 and c03 the count is 2, so
    // c03 is tried first, found taken, and c04 is returned. %02zu pads to two digits, giving c09
    // and then c10.
    for (size_t n = clips.size() + 1;; ++n) {
        char candidate[32];
        std::snprintf(candidate, sizeof candidate, "c%02zu", n);
        if (!taken.count(candidate)) return candidate;
    }
}

std::optional<Clip> ClipPlan::clip(const std::string& id) const {
    for (const Clip& c : clips)
        if (c.id == id) return c;
    return std::nullopt;
}

void ClipPlan::setClip(const std::string& id, std::optional<Clip> clip) {
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        if (it->id != id) continue;
        if (clip)
            *it = std::move(*clip);
        else
            clips.erase(it);
        // Returns at once because erase invalidates the iterator the loop would advance.
        return;
    }
    if (clip) clips.push_back(std::move(*clip));
}

void ClipPlan::encode(JsonWriter& out) const {
    out.field("version", version);
    out.field("preset", preset);
    out.field("clips", clips);
    if (!ideas.empty()) out.field("ideas", ideas);
}

ClipPlan ClipPlan::decode(const JsonReader& in) {
    return {in.field<int>("version"), in.field<std::string>("preset"), in.field<std::vector<Clip>>("clips"),
            in.field<std::vector<std::string>>("ideas", {})};
}

} // namespace vantrel
