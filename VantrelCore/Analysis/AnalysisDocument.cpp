// analysis.json's text, written sample by sample: the document as one tree
// took about four times its text, tens of megabytes for an hour of source,
// just as the analysis ended.

#include "Analysis/VisualAnalysis.h"

#include "Model/VantrelJSON.h"

namespace vantrel {

namespace {

// Where the samples go in the text of a document without them: a top-level
// key, two spaces in. No string holds it, as strings escape quotes and line breaks.
constexpr std::string_view emptySamples = "\n  \"samples\": []";
constexpr std::string_view elementIndent = "\n    ";

// A value's text as it would stand one level inside the top-level array.
void appendIndented(std::string& out, const std::string& text) {
    out += elementIndent;
    for (char c : text) {
        if (c == '\n')
            out += elementIndent;
        else
            out += c;
    }
}

} // namespace

std::string VisualAnalysis::encodeDocument(const VisualAnalysis& analysis) {
    const VisualAnalysis rest{analysis.version,         analysis.width,    analysis.height,
                              analysis.persons,         analysis.personToSpeaker,
                              analysis.mappingConfidence, analysis.analysed, {},
                              analysis.contentMaps};
    Json root;
    JsonWriter out(root);
    out.set(rest);
    const std::string head = VantrelJSON::dump(root);
    const std::size_t at = head.find(emptySamples);
    if (analysis.samples.empty() || at == std::string::npos)
        return analysis.samples.empty() ? head : VantrelJSON::dump(VantrelJSON::toJson(analysis));

    // Each sample through the one coder, at its place for errors' paths.
    Json unused;
    JsonWriter samplesWriter = out.memberWriter(unused, "samples");
    std::string text(head, 0, at + emptySamples.size() - 1);
    for (std::size_t i = 0; i < analysis.samples.size(); ++i) {
        Json sample;
        samplesWriter.elementWriter(sample, i).set(analysis.samples[i]);
        if (i > 0)
            text += ',';
        appendIndented(text, VantrelJSON::dump(sample));
    }
    text += "\n  ]";
    text.append(head, at + emptySamples.size());
    return text;
}

} // namespace vantrel
