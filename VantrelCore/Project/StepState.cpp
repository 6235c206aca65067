/*
 * Reads and writes one step's recorded state as JSON, where only the message may be missing.
 */
#include "Project/StepState.h"

namespace vantrel {

void StepState::encode(JsonWriter& out) const {
    out.field("phase", phase);
    out.field("progress", progress);
    out.field("message", message);
    out.field("updatedAt", updatedAt);
}

StepState StepState::decode(const JsonReader& in) {
    return {in.field<Phase>("phase"), in.field<double>("progress"), in.optionalField<std::string>("message"),
            in.field<Date>("updatedAt")};
}

} // namespace vantrel
