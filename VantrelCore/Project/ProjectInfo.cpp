/*
 * Reads and writes project.json's record through the shared JSON writer and reader, looks up a
 * step's recorded state by the step's text, and makes new project ids. Decoding builds the struct
 * from a brace list by position, so that list must follow the field order declared in the header.
 * Only show, episodeNumber and clipOrder may be absent from the file.
 */
#include "Project/ProjectInfo.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace vantrel {

std::optional<StepState> ProjectInfo::state(Step step) const {
    // Steps are keyed by the step's enumText, so a key that no Step names is never matched here
    // but stays in the map.
    const auto found = steps.find(std::string(enumText(step)));
    if (found == steps.end()) return std::nullopt;
    return found->second;
}

void ProjectInfo::encode(JsonWriter& out) const {
    out.field("version", version);
    out.field("id", id);
    out.field("title", title);
    out.field("show", show);
    out.field("episodeNumber", episodeNumber);
    out.field("createdAt", createdAt);
    out.field("updatedAt", updatedAt);
    out.field("source", source);
    out.field("agent", agent);
    out.field("plan", plan);
    out.field("steps", steps);
    out.field("clipOrder", clipOrder);
}

ProjectInfo ProjectInfo::decode(const JsonReader& in) {
    return {in.field<int>("version"),
            in.field<std::string>("id"),
            in.field<std::string>("title"),
            in.optionalField<std::string>("show"),
            in.optionalField<int>("episodeNumber"),
            in.field<Date>("createdAt"),
            in.field<Date>("updatedAt"),
            in.field<SourceInfo>("source"),
            in.field<std::string>("agent"),
            in.field<PlanRequest>("plan"),
            in.field<std::map<std::string, StepState>>("steps"),
            in.optionalField<std::vector<std::string>>("clipOrder")};
}

std::string newProjectID() {
    // The kernel's generator: every program that reads project.json links this
    // file, and a crypto library would cost each of them its start-up time.
    std::array<unsigned char, 16> bytes{};
    ssize_t got = -1;
    do
        got = getrandom(bytes.data(), bytes.size(), 0);
    while (got < 0 && errno == EINTR);
    // A short read throws instead of leaving zeroed bytes in the id.
    if (got != ssize_t(bytes.size())) throw std::runtime_error("Couldn't make a random id.");
    // Sets the top four bits of byte 6 to 0100 and the top two bits of byte 8 to 10; for example,
    // 0xFF becomes 0x4F and 0xBF.
    bytes[6] = (bytes[6] & 0x0F) | 0x40; // version 4
    bytes[8] = (bytes[8] & 0x3F) | 0x80; // RFC 4122 variant
    // 32 hex digits and four hyphens make 36 characters, and the 37th holds the terminating null.
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

} // namespace vantrel
