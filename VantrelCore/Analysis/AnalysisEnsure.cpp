// Keeping an episode's analysis.json up to date for a wanted span.

#include "Analysis/AnalysisPipeline.h"

#include "Media/MediaError.h"
#include "Media/MediaProbe.h"
#include "Model/DocumentError.h"
#include "Model/Transcript.h"
#include "Model/VantrelJSON.h"
#include "Project/FileLock.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"

#include <algorithm>
#include <stdexcept>

namespace vantrel {

namespace {

constexpr double spanPadding = 0.5;

struct SourceFacts {
    std::filesystem::path file;
    double duration = 0;
};

// The source named by project.json, confined to the episode folder.
SourceFacts readSource(const ProjectFolder& folder) {
    const ProjectInfo info = folder.loadInfo();
    return {folder.sourceFile(info), info.source.duration};
}

// Persons whose prints were made another way would never be recognised again:
// their faces in new spans would go unnamed.
bool printsComparable(const VisualAnalysis& analysis, const FaceAnalyzer& analyzer) {
    for (const Person& person : analysis.persons)
        for (const Bytes& bytes : person.prints)
            if (auto print = FaceAnalyzer::unarchive(bytes); print && !analyzer.makesPrintsLike(*print))
                return false;
    return true;
}

// A document that decodes, has the current version and prints of our kind, or none.
std::optional<VisualAnalysis> readUsable(const std::filesystem::path& file, const FaceAnalyzer& analyzer) {
    try {
        VisualAnalysis analysis = VantrelJSON::read<VisualAnalysis>(file);
        if (analysis.version == VisualAnalysis::currentVersion && printsComparable(analysis, analyzer))
            return analysis;
    } catch (const std::exception&) {
        // Missing, unreadable or undecodable: made anew by the persons pass.
    }
    return std::nullopt;
}

std::optional<AnalysisPipeline::SpeakerTimeline> readSpeakers(const ProjectFolder& folder) {
    try {
        auto transcript = std::make_shared<Transcript>(VantrelJSON::read<Transcript>(folder.transcriptFile()));
        AnalysisPipeline::SpeakerTimeline timeline;
        for (const Transcript::Speaker& s : transcript->speakers)
            timeline.speakers.push_back(s.id);
        timeline.speakerAt = [transcript](double t) { return transcript->speaker(t); };
        return timeline;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

VisualAnalysis AnalysisPipeline::ensure(const std::filesystem::path& folderPath, const TimeSpan& span,
                                        const PhaseProgress& progress, std::stop_token stop) const {
    const ProjectFolder folder(folderPath);
    const SourceFacts source = readSource(folder);
    const std::filesystem::path file = folder.analysisFile();
    const auto report = [&](double fraction, const std::string& phase) {
        if (progress)
            progress(fraction, phase);
    };

    const TimeSpan padded{std::max(span.start - spanPadding, 0.0), std::min(span.end + spanPadding, source.duration)};
    std::optional<VisualAnalysis> document = readUsable(file, *analyzer);
    if (!document && holdsEveryWindow(padded, MediaProbe::probe(source.file).duration)) {
        // The whole source, or nearly: both passes from one reading of it.
        WholeResult whole = analyseWhole(
            source.file, padded, readSpeakers(folder),
            [&](double f) { report(f, f < 0.5 ? "Finding who is on camera" : "Tracking faces"); }, stop);
        if (stop.stop_requested())
            throw OperationCancelled();
        VisualAnalysis merged = FileLock::with(file, [&] {
            // Persons another run wrote meanwhile stand; our faces are named after them.
            VisualAnalysis current = readUsable(file, *analyzer).value_or(whole.episode);
            if (current.persons != whole.episode.persons)
                labelPersons(whole.span, current.persons);
            current.merge(padded, whole.span.samples, whole.span.content);
            VantrelJSON::write(current, file);
            return current;
        });
        report(1.0, "Analysed");
        return merged;
    }
    if (!document) {
        const auto speakers = readSpeakers(folder);
        VisualAnalysis made = analyseEpisode(
            source.file, speakers, [&](double f) { report(f * 0.5, "Finding who is on camera"); }, stop);
        // Written under the lock too: another run may have written its persons
        // (and merged samples labelled with them) meanwhile; then theirs stand.
        document = FileLock::with(file, [&] {
            if (auto existing = readUsable(file, *analyzer))
                return *existing;
            VantrelJSON::write(made, file);
            return made;
        });
    }

    if (document->covers(span)) {
        report(1.0, "Analysed");
        return *document;
    }

    SpanResult result = analyseSpan(
        source.file, padded, document->persons, [&](double f) { report(0.5 + f * 0.5, "Tracking faces"); }, stop);
    if (stop.stop_requested())
        throw OperationCancelled();

    VisualAnalysis merged = FileLock::with(file, [&] {
        VisualAnalysis current = readUsable(file, *analyzer).value_or(*document);
        current.merge(padded, result.samples, result.content);
        VantrelJSON::write(current, file);
        return current;
    });
    report(1.0, "Analysed");
    return merged;
}

} // namespace vantrel
