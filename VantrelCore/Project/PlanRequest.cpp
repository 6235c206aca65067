#include "Project/PlanRequest.h"

namespace vantrel {

const std::array<PlanRequest::LengthRange, 8> PlanRequest::lengthRanges{{
    {"Auto (under 90 s)", 15, 90},
    {"Under 30 s", 10, 30},
    {"30 to 60 s", 30, 60},
    {"60 to 90 s", 60, 90},
    {"90 s to 3 min", 90, 180},
    {"3 to 5 min", 180, 300},
    {"5 to 10 min", 300, 600},
    {"10 to 15 min", 600, 900},
}};

void PlanRequest::encode(JsonWriter& out) const {
    out.field("minLength", minLength);
    out.field("maxLength", maxLength);
    out.field("timeframe", timeframe);
    out.field("prompt", prompt);
    out.field("targetCount", targetCount);
    out.field("aspect", aspect);
    out.field("layout", layout);
}

PlanRequest PlanRequest::decode(const JsonReader& in) {
    return {in.field<double>("minLength"),   in.field<double>("maxLength"),
            in.optionalField<TimeSpan>("timeframe"), in.field<std::string>("prompt"),
            in.field<int>("targetCount"),    in.field<Aspect>("aspect"),
            in.optionalField<LayoutMode>("layout")};
}

} // namespace vantrel
