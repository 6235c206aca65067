// Word times of real speech against the times it was made with: speech.mp4
// holds words spoken one by one with fixed pauses, and speech-words.tsv says
// where each word starts and ends. The whole way from the video to the saved
// transcript.json runs with the real recogniser, so a shift anywhere on it
// (reading the sound, the recogniser's frames, pulling edges onto speech,
// building or saving the transcript) moves the saved words off their marks.
#include "Model/Transcript.h"
#include "MediaEpisode.h"
#include "Transcription/TranscriptionPipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace vantrel;
namespace fs = std::filesystem;

namespace {

struct SpokenWord {
    std::string text;
    double start = 0;
    double end = 0;
};

std::vector<SpokenWord> spokenWords() {
    std::ifstream in(test::media("speech-words.tsv"));
    std::vector<SpokenWord> words;
    SpokenWord word;
    while (in >> word.text >> word.start >> word.end) words.push_back(word);
    return words;
}

// Each spoken word paired with the heard word of the same text nearest to it
// in time; none when no heard word of that text lies within half a second.
struct Pair {
    SpokenWord spoken;
    std::optional<Transcript::Word> heard;
};
std::vector<Pair> pairUp(const std::vector<SpokenWord>& spoken, const std::vector<Transcript::Word>& heard) {
    std::vector<Pair> pairs;
    for (const SpokenWord& word : spoken) {
        Pair pair{word, std::nullopt};
        for (const Transcript::Word& candidate : heard) {
            if (candidate.text != word.text || std::abs(candidate.start - word.start) > 0.5) continue;
            if (!pair.heard || std::abs(candidate.start - word.start) < std::abs(pair.heard->start - word.start))
                pair.heard = candidate;
        }
        pairs.push_back(pair);
    }
    return pairs;
}

} // namespace

TEST(WordTiming, SavedWordsOfRealSpeechLieWithinATenthOfASecondOfWhereTheyWereSpoken) {
    const std::vector<SpokenWord> spoken = spokenWords();
    ASSERT_EQ(spoken.size(), 11u);

    test::TemporaryFolder root;
    const ProjectFolder project = test::mediaEpisode(root.path(), "speech.mp4");

    const TranscriptionPipeline pipeline(TranscriptionPipeline::Engine::automatic, icu::Locale("en", "US"), 1, false);
    pipeline.run(project, {});
    const std::optional<Transcript> saved = project.loadTranscript();
    ASSERT_TRUE(saved);

    int heard = 0;
    double shift = 0;
    for (const Pair& pair : pairUp(spoken, saved->words)) {
        if (!pair.heard) continue;
        ++heard;
        shift += pair.heard->start - pair.spoken.start;
        EXPECT_NEAR(pair.heard->start, pair.spoken.start, 0.1) << "start of \"" << pair.spoken.text << "\"";
        EXPECT_NEAR(pair.heard->end, pair.spoken.end, 0.1) << "end of \"" << pair.spoken.text << "\"";
    }
    // Most words are heard; a word heard nowhere near its place doesn't pair
    // and so counts against this too.
    EXPECT_GE(heard, 7) << "of " << spoken.size() << " spoken words";
    // And the words are not all off to one side, even by less than a tenth.
    if (heard > 0) {
        EXPECT_LT(std::abs(shift / heard), 0.05) << "mean shift " << shift / heard << " s";
    }
}
