#pragma once
// analysis.json: who is seen in the source video, which of them is which
// speaker, which stretches were analysed and what every sampled frame showed.

#include "Analysis/ContentMap.h"
#include "Analysis/Person.h"
#include "Analysis/VisualSample.h"
#include "Model/TimeSpan.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct VisualAnalysis {
    static constexpr int currentVersion = 3;

    int version = currentVersion;
    int width = 0;
    int height = 0;
    std::vector<Person> persons;
    std::map<std::string, std::string> personToSpeaker;
    std::map<std::string, double> mappingConfidence;
    std::vector<TimeSpan> analysed;
    std::vector<VisualSample> samples;
    std::vector<ContentMap> contentMaps;

    bool operator==(const VisualAnalysis&) const = default;

    void encode(JsonWriter& out) const;
    static VisualAnalysis decode(const JsonReader& in);
    // The document's text as VantrelJSON writes it, made sample by sample.
    static std::string encodeDocument(const VisualAnalysis& analysis);

    // True when one analysed span holds the asked span, with 0.05 s of slack.
    bool covers(const TimeSpan& span) const;

    // Puts a newly analysed span in place of what the document held inside it.
    void merge(const TimeSpan& span, const std::vector<VisualSample>& newSamples,
               const std::optional<ContentMap>& content);

    const Person* person(const std::optional<std::string>& id) const;
    std::optional<std::string> speakerOfPerson(const std::optional<std::string>& personID) const;
    std::vector<std::string> personsOfSpeaker(const std::string& speakerID) const;
    std::vector<VisualSample> samplesIn(const TimeSpan& span) const;
    const ContentMap* contentMapAt(double t) const;
};

} // namespace vantrel
