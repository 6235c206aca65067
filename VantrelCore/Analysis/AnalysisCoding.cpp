// The JSON form of analysis.json and its parts.

#include "Analysis/VisualAnalysis.h"

namespace vantrel {

// Writes the face's fields under the same keys that decode reads back.
void FaceSample::encode(JsonWriter& out) const {
    out.field("box", box);
    out.field("mouth", mouth);
    out.field("track", track);
    out.field("person", person);
}

// The aggregate takes its fields in declaration order, so the reads follow that order; only
// "person" may be missing, for a face not tied to anyone.
FaceSample FaceSample::decode(const JsonReader& in) {
    return FaceSample{in.field<NormRect>("box"), in.field<double>("mouth"), in.field<int>("track"),
                      in.optionalField<std::string>("person")};
}

// Each sample's faces are written through FaceSample::encode, one object per face.
void VisualSample::encode(JsonWriter& out) const {
    out.field("t", t);
    out.field("faces", faces);
    out.field("cut", cut);
    out.field("screen", screen);
}

// All four keys must be present; a sample lacking any of them fails to decode.
VisualSample VisualSample::decode(const JsonReader& in) {
    return VisualSample{in.field<double>("t"), in.field<std::vector<FaceSample>>("faces"), in.field<bool>("cut"),
                        in.field<bool>("screen")};
}

void Person::encode(JsonWriter& out) const {
    out.field("id", id);
    out.field("screenTime", screenTime);
    out.field("typicalBox", typicalBox);
    out.field("prints", prints);
    out.field("isStatic", isStatic);
}

// The prints are raw byte blobs; readUsable compares them with the analyzer's own kind of print.
Person Person::decode(const JsonReader& in) {
    return Person{in.field<std::string>("id"), in.field<double>("screenTime"), in.field<NormRect>("typicalBox"),
                  in.field<std::vector<Bytes>>("prints"), in.field<bool>("isStatic")};
}

void ContentMap::encode(JsonWriter& out) const {
    out.field("span", span);
    out.field("cells", cells);
}

ContentMap ContentMap::decode(const JsonReader& in) {
    return ContentMap{in.field<TimeSpan>("span"), in.field<Bytes>("cells")};
}

// Writes every field, empty maps and lists included, so decode always finds each key.
void VisualAnalysis::encode(JsonWriter& out) const {
    out.field("version", version);
    out.field("width", width);
    out.field("height", height);
    out.field("persons", persons);
    out.field("personToSpeaker", personToSpeaker);
    out.field("mappingConfidence", mappingConfidence);
    out.field("analysed", analysed);
    out.field("samples", samples);
    out.field("contentMaps", contentMaps);
}

// The version is only read here; readUsable rejects any version that isn't
// VisualAnalysis::currentVersion.
VisualAnalysis VisualAnalysis::decode(const JsonReader& in) {
    VisualAnalysis a;
    a.version = in.field<int>("version");
    a.width = in.field<int>("width");
    a.height = in.field<int>("height");
    a.persons = in.field<std::vector<Person>>("persons");
    // These three keys fall back to empty containers when absent, while the others are required
    // and a missing one fails the decode.
    a.personToSpeaker = in.field("personToSpeaker", std::map<std::string, std::string>{});
    a.mappingConfidence = in.field("mappingConfidence", std::map<std::string, double>{});
    a.analysed = in.field<std::vector<TimeSpan>>("analysed");
    a.samples = in.field<std::vector<VisualSample>>("samples");
    a.contentMaps = in.field("contentMaps", std::vector<ContentMap>{});
    return a;
}

} // namespace vantrel
