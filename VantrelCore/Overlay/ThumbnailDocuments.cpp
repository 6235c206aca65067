/*
 * Reads and writes the two thumbnail documents as JSON. Each encode writes its struct's members
 * under fixed keys, and the matching decode reads the same keys back into the struct in member
 * order.
 */
#include "Overlay/ThumbnailDocuments.h"

namespace vantrel {

void ThumbnailCandidate::encode(JsonWriter& out) const {
    out.field("time", time);
    out.field("score", score);
    out.field("face", face);
    out.field("file", file);
}

ThumbnailCandidate ThumbnailCandidate::decode(const JsonReader& in) {
    // face is read with optionalField to match its optional member; every other key is read with
    // field.
    return {in.field<double>("time"), in.field<double>("score"), in.optionalField<NormRect>("face"),
            in.field<std::string>("file")};
}

void ThumbnailSpec::encode(JsonWriter& out) const {
    out.field("time", time);
    out.field("title", title);
    // The on-disk key "template" differs from the member name templateKind.
    out.field("template", templateKind);
    out.field("aspect", aspect);
    out.field("highlight", highlight);
}

ThumbnailSpec ThumbnailSpec::decode(const JsonReader& in) {
    return {in.field<double>("time"), in.field<std::string>("title"), in.field<ThumbnailTemplate>("template"),
            in.field<Aspect>("aspect"), in.field<std::vector<std::string>>("highlight")};
}

} // namespace vantrel
