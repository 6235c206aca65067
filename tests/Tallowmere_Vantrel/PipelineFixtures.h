#pragma once
// Helpers for the episode pipeline's tests: scenarios for the stand-in engine,
// a transcript with timed words, and waiting for the event loop.

#include "EpisodeFixtures.h"
#include "Model/Transcript.h"
#include "Model/VantrelJSON.h"

#include <QTest>

#include <filesystem>
#include <functional>
#include <string>

namespace vantrel::test {

// What the stand-in engine does for one command in this folder (a bash script
// body; "$2" is the folder, "$4" the clip of a render).
inline void writeScenario(const std::filesystem::path& folder, const std::string& command, const std::string& body) {
    writeFile(folder / (".engine-" + command + ".sh"), body);
}

// Runs the event loop until the condition holds (false after ten seconds).
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// Words "w0", "w1", ... each 0.4 s long with 0.1 s gaps, said by two speakers in turn.
inline Transcript timedTranscript(int wordCount, const std::vector<std::string>& speakerNames = {"Ana", "Ben"}) {
    Transcript transcript;
    transcript.language = "en-US";
    transcript.engine = "test";
    for (std::size_t i = 0; i < speakerNames.size(); ++i)
        transcript.speakers.push_back({"S" + std::to_string(i + 1), speakerNames[i], 10});
    for (int i = 0; i < wordCount; ++i) {
        Transcript::Word word;
        word.text = "w" + std::to_string(i);
        word.start = i * 0.5;
        word.end = i * 0.5 + 0.4;
        if (!speakerNames.empty()) word.speaker = "S" + std::to_string(1 + (i / 10) % speakerNames.size());
        transcript.words.push_back(word);
    }
    transcript.duration = wordCount * 0.5;
    return transcript;
}

} // namespace vantrel::test
