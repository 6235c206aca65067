/*
 * Provides the in-process harness and a hand-written episode folder for the engine tests.
 * runEngine calls engine::run with string streams and returns the exit code with both outputs, and
 * lines and isOneErrorLine inspect that output. EpisodeFixture's constructor copies the 3 s test
 * video into a temporary folder and saves the project info, transcript and style there. Tests then
 * add a clip plan with writeClips, often cleanPlan or an edited copy.
 */
#pragma once
// A small episode folder written by hand for the agent's commands: the 3 s
// test video as its source, a two-speaker transcript, a style and a clip plan.

#include "Engine.h"
#include "Model/ClipPlan.h"
#include "Model/Style.h"
#include "Model/Transcript.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "TestSupport.h"

#include <sstream>

namespace vantrel::testing {

struct Outcome {
    int code = -1;
    std::string out, err;
};

inline Outcome runEngine(std::vector<std::string> arguments) {
    std::ostringstream out, err;
    // engine::run is called directly, so no child process starts and its output lands in the
    // string streams.
    const int code = engine::run(arguments, out, err);
    return {code, out.str(), err.str()};
}

// The text's lines, without their line ends.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    // getline drops each '\n', and a trailing newline adds no empty last line.
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// "Error: ..." and nothing else on standard error, nothing on standard output.
inline bool isOneErrorLine(const Outcome& outcome) {
    // An empty error fails starts_with before the newline check runs. "exactly one newline, at the
    // end" is what makes it a single line.
    return outcome.code != 0 && outcome.out.empty() && outcome.err.starts_with("Error: ") &&
           outcome.err.find('\n') == outcome.err.size() - 1;
}

inline Transcript::Word word(std::string text, double start, double end, const char* speaker, bool filler = false) {
    // The fifth field is fixed at 0.9 for every word built here.
    return {std::move(text), start, end, std::string(speaker), 0.9, filler};
}

class EpisodeFixture {
public:
    // The info matches the copied file: 3 s, 640x360, 30 fps. The plan lengths run from 1 to 3 s.
    EpisodeFixture() {
        std::filesystem::copy_file(test::media("video-30.mp4"), folder.url() / "source.mp4");
        ProjectInfo info;
        info.id = "TEST";
        info.title = "Test";
        info.source.file = "source.mp4";
        info.source.duration = 3;
        info.source.width = 640;
        info.source.height = 360;
        info.source.fps = 30;
        info.plan.minLength = 1;
        info.plan.maxLength = 3;
        folder.save(info);

        Transcript transcript;
        transcript.duration = 3;
        // S1 speaks from 0.1 to 1.3 s, S2 from 1.6 to 2.4 s, and S1 again from 2.6 to 2.9 s. "um"
        // is flagged as a filler.
        transcript.words = {
            word("So,", 0.1, 0.3, "S1"),      word("um", 0.3, 0.45, "S1", true), word("it", 0.5, 0.6, "S1"),
            word("never", 0.6, 0.8, "S1"),    word("works,", 0.8, 1.0, "S1"),    word("twice.", 1.0, 1.3, "S1"),
            word("Yeah", 1.6, 1.8, "S2"),     word("it", 1.8, 1.9, "S2"),        word("never", 1.9, 2.1, "S2"),
            word("works.", 2.1, 2.4, "S2"),   word("Right", 2.6, 2.9, "S1"),
        };
        folder.save(transcript);

        Style style;
        style.captions.font = "Inter Bold";
        style.captions.textColor = "#FFFFFF";
        folder.save(style);
    }

    void writeClips(const ClipPlan& plan) const { VantrelJSON::write(plan, folder.clipsFile()); }

    static ClipPlan cleanPlan() {
        // c01 runs from 0.1 to 2.4 s, from S1's first word to the end of S2's "works.".
        Clip clip{"c01", 0.1, 2.4};
        clip.hook = "It never works";
        clip.hookScore = 80;
        return ClipPlan{1, "bold", {clip}};
    }

    // Members are initialised in declaration order, so temporary exists before folder and path
    // read its path.
    test::TemporaryFolder temporary;
    ProjectFolder folder{temporary.path()};
    std::string path = temporary.path().string();
};

} // namespace vantrel::testing
