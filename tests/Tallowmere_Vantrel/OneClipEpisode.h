#pragma once
// An episode folder over one of the generated index videos with one planned
// clip, c01 ("First clip"), and a transcript when given one. The editor's and
// the clip maker's fixtures are this folder over different sources, spans and
// steps.

#include "EpisodeFixtures.h"
#include "PipelineFixtures.h"

#include <map>
#include <optional>
#include <string>

namespace vantrel::test {

// A generated video and what the project record says of it.
struct IndexVideo {
    std::string media; // file name under the generated media
    int width = 0;
    int height = 0;
    int fps = 0;
    double duration = 0;
};

inline const IndexVideo frameIndexVideo{"frame-index.mp4", 320, 180, 30, 4.0};
inline const IndexVideo longIndexVideo{"long-index.mp4", 160, 128, 10, 30.0};

struct OneClipEpisode {
    IndexVideo source;
    std::map<std::string, std::string> steps{{"transcribe", "done"}};
    std::optional<Transcript> transcript; // none: no transcript.json
    double clipStart = 0;
    double clipEnd = 0;
    std::string hook;
    bool analysed = false; // an empty analysis.json, so opening starts no analysis
};

// `words` timed words spread evenly over `seconds`, each lasting 80 % of its share.
inline Transcript transcriptSpreadOver(int words, double seconds) {
    Transcript transcript = timedTranscript(words);
    const double step = seconds / std::max(words, 1);
    for (std::size_t i = 0; i < transcript.words.size(); ++i) {
        transcript.words[i].start = step * double(i);
        transcript.words[i].end = step * double(i) + step * 0.8;
    }
    transcript.duration = seconds;
    return transcript;
}

// Writes the episode into `path` (created) with the source copied in as source.mp4.
inline void writeOneClipEpisode(const std::filesystem::path& path, const OneClipEpisode& episode) {
    auto record = projectRecord("Talk", episode.steps);
    record["source"]["width"] = episode.source.width;
    record["source"]["height"] = episode.source.height;
    record["source"]["fps"] = episode.source.fps;
    record["source"]["duration"] = episode.source.duration;
    writeJson(path / "project.json", record);
    std::filesystem::copy_file(media(episode.source.media), path / "source.mp4");
    if (episode.transcript) VantrelJSON::write(*episode.transcript, path / "transcript.json");
    if (episode.analysed) writeFile(path / "analysis.json", "{}");
    Clip clip;
    clip.id = "c01";
    clip.start = episode.clipStart;
    clip.end = episode.clipEnd;
    clip.title = "First clip";
    clip.hook = episode.hook;
    ClipPlan plan;
    plan.preset = "bold";
    plan.clips = {clip};
    VantrelJSON::write(plan, path / "clips.json");
}

} // namespace vantrel::test
