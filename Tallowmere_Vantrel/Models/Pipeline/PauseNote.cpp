/*
 * Turns a pause note into JSON text for the plan step's message and back again. Either way, a
 * coding error comes back as none rather than as an exception. resumeWait turns a reset time into
 * a delay, which is never below one minute.
 */
#include "Pipeline/PauseNote.h"

#include "Model/VantrelJSON.h"

#include <algorithm>

namespace vantrel {

void PauseNote::encode(JsonWriter& out) const {
    out.field("resetAt", resetAt);
    out.field("session", session);
    out.field("skill", skill);
    out.field("planBefore", planBefore);
    out.field("agent", agent);
}

PauseNote PauseNote::decode(const JsonReader& in) {
    in.expectObject();
    // Only skill is read as a required field; the other four are read as optional.
    return {in.optionalField<Date>("resetAt"), in.optionalField<std::string>("session"), in.field<std::string>("skill"),
            in.optionalField<StepState>("planBefore"), in.optionalField<std::string>("agent")};
}

// Exceptions from encoding stay here, so callers see only a missing message.
std::optional<std::string> PauseNote::message() const {
    try {
        return VantrelJSON::encode(*this);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<PauseNote> PauseNote::fromMessage(const std::optional<std::string>& message) {
    if (!message) return std::nullopt;
    try {
        return VantrelJSON::decode<PauseNote>(*message);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::chrono::milliseconds resumeWait(Date now, Date resetAt) {
    using namespace std::chrono;
    // A reset 30 s ahead gives 30000 + 60000 = 90000 ms. A reset five minutes past is clamped to 0
    // and gives 60000 ms.
    const auto untilReset = std::max(duration_cast<milliseconds>(resetAt - now), milliseconds(0));
    return untilReset + minutes(1);
}

} // namespace vantrel
