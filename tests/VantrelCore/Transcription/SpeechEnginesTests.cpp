// The real recogniser and diarizer on a few seconds of generated speech.
#include "Media/AudioExtractor.h"
#include "Media/MediaError.h"
#include "Media/VantrelError.h"
#include "Transcription/PocketSphinxTranscriber.h"
#include "Transcription/VoiceDiarizer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

using namespace vantrel;

namespace {

// One row of a fixture's table: a word or a speaker, and its times.
struct Timed {
    std::string label;
    double start = 0;
    double end = 0;
};

// Reads whitespace-separated label, start and end triples from a media fixture until a read fails,
// so a missing or malformed file gives fewer rows or none, which the callers' size assertions then
// catch.
std::vector<Timed> readTable(const std::string& name) {
    std::ifstream in(test::media(name));
    std::vector<Timed> rows;
    Timed row;
    while (in >> row.label >> row.start >> row.end) rows.push_back(row);
    return rows;
}

// Each fixture is decoded once and kept in a static map keyed by name. An empty vector marks an
// entry as not loaded yet, so a decode that returns nothing is tried again on the next call. The
// returned reference stays valid because std::map nodes never move.
const std::vector<float>& samplesOf(const std::string& name) {
    static std::map<std::string, std::vector<float>> cache;
    auto& samples = cache[name];
    if (samples.empty()) samples = AudioExtractor::samples(test::media(name));
    return samples;
}

// What the three flite lines of two-voices.wav say.
const std::vector<std::string> twoVoicesText = {
    "thanks", "for", "having", "me", "on", "the", "show", "today", "it", "is", "great", "to", "have",
    "you", "here", "with", "us", "short", "clips", "are", "the", "best", "way", "to", "reach", "people"};

} // namespace

// Requires words with sorted starts, lying inside the audio, with confidences in 0 to 1, no
// sentence or noise marks, and enough script words. Progress must end at exactly 1.0.
TEST(PocketSphinxTranscriber, FindsTheSpokenWordsInTimeOrderInsideTheAudio) {
    const auto& samples = samplesOf("two-voices.wav");
    std::mutex mutex;
    std::vector<double> reports;
    PocketSphinxTranscriber transcriber;
    // The reports are guarded by a mutex so the callback can be called from more than one thread.
    const auto words = transcriber.transcribe(test::media("two-voices.wav"), SampleSpan(samples), icu::Locale("en", "GB"),
                                              [&](double f) {
                                                  std::lock_guard lock(mutex);
                                                  reports.push_back(f);
                                              },
                                              {});
    // The length of the audio in seconds, from the sample count and the extractor's fixed rate.
    const double duration = double(samples.size()) / AudioExtractor::sampleRate;
    std::multiset<std::string> heard;
    for (std::size_t i = 0; i < words.size(); ++i) {
        heard.insert(words[i].text);
        EXPECT_GE(words[i].start, 0);
        EXPECT_LE(words[i].end, duration);
        EXPECT_LT(words[i].start, words[i].end);
        ASSERT_TRUE(words[i].confidence);
        EXPECT_GE(*words[i].confidence, 0);
        EXPECT_LE(*words[i].confidence, 1);
        if (i > 0) {
            EXPECT_LE(words[i - 1].start, words[i].start);
        }
    }
    // Sentence marks, silences and noises are not words.
    EXPECT_FALSE(heard.count("<sil>") || heard.count("<s>") || heard.count("</s>") || heard.count("[NOISE]"));
    // The set keeps the script's 24 distinct words, so repeated words such as "the" and "to" count
    // once each toward the 12 needed.
    int known = 0;
    for (const auto& w : std::set<std::string>(twoVoicesText.begin(), twoVoicesText.end()))
        known += heard.count(w) ? 1 : 0;
    EXPECT_GE(known, 12) << "recognised too few of the spoken words";

    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 1.0);
    // Only the last report may exceed 0.99, so reaching 1.0 means the work is done and no earlier
    // report claims it.
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) EXPECT_LE(reports[i], 0.99);
}

TEST(PocketSphinxTranscriber, RefusesWhatItCannotServe) {
    // The French locale must be rejected with the unsupported kind and the exact message, even
    // though the input here is only 16000 silent samples.
    const std::vector<float> samples(16000, 0.0f);
    PocketSphinxTranscriber transcriber;
    try {
        transcriber.transcribe({}, SampleSpan(samples), icu::Locale("fr", "FR"), {}, {});
        FAIL() << "French was accepted";
    } catch (const VantrelError& e) {
        EXPECT_EQ(e.kind(), VantrelError::Kind::unsupported);
        EXPECT_STREQ(e.what(), "On-device transcription doesn't support fr_FR.");
    }
    // A missing model is a clear error, not a crash inside the library.
    std::vector<float> tone(32000);
    // A sine at 0.1 rad per sample and amplitude 0.3, gated on for the first 4000 of every 8000
    // samples, so the 32000 samples hold four bursts separated by silence rather than being all
    // zeros.
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * float(std::sin(double(i) * 0.1)) * float(i % 8000 < 4000);
    // Building the transcriber with a folder that does not exist does not throw; the failure shows
    // up only at transcribe, as a std::runtime_error.
    PocketSphinxTranscriber missing("/nonexistent/model");
    EXPECT_THROW(missing.transcribe({}, SampleSpan(tone), icu::Locale("en"), {}, {}), std::runtime_error);
}

// A decoder goes on from stretch to stretch: what it heard before must not
// change what it hears next, or the same recording gives other words and
// times with the number of decoders and the order they took the stretches in.
TEST(PocketSphinxTranscriber, EachStretchIsHeardAsIfTheDecoderWereNew) {
    // Padded to whole tenths of a second, so every copy lies alike on the
    // decoder's frames and the speech finder's hops.
    std::vector<float> line = samplesOf("two-voices.wav");
    // Rounds the length up to a multiple of 1600 samples: 50001 samples become (50001 + 1599) /
    // 1600 = 32 blocks, or 51200 samples.
    line.resize((line.size() + 1599) / 1600 * 1600, 0.0f);
    constexpr int copies = 3;
    const std::size_t silence = 2 * AudioExtractor::sampleRate; // long enough to end a stretch
    // The layout is silence, then a copy followed by silence, repeated: copies + 1 gaps in all,
    // with a gap at each end.
    std::vector<float> samples(silence, 0.0f);
    for (int k = 0; k < copies; ++k) {
        samples.insert(samples.end(), line.begin(), line.end());
        samples.insert(samples.end(), silence, 0.0f);
    }
    // With a single decoder every stretch passes through the same decoder in turn, so any state it
    // carried over would show up as a difference between copies.
    PocketSphinxTranscriber oneDecoder(PocketSphinxTranscriber::defaultModelFolder(), 1);
    const auto words = oneDecoder.transcribe({}, SampleSpan(samples), icu::Locale("en"), {}, {});

    // One period is a copy plus the silence after it. A word in copy k starts between k·period +
    // silence and (k+1)·period, so the floor of start / period gives k. The clamp puts words from
    // the trailing silence into the last copy.
    const double period = double(line.size() + silence) / AudioExtractor::sampleRate;
    std::vector<std::vector<Timed>> heard(copies);
    for (const RawWord& w : words) {
        const int k = std::clamp(int(std::floor(w.start / period)), 0, copies - 1);
        heard[k].push_back({w.text, w.start - k * period, w.end - k * period});
    }
    // The first copy must hold at least 12 words so that matching lists cannot pass just by being
    // empty.
    ASSERT_GE(heard[0].size(), 12u);
    for (int k = 1; k < copies; ++k) {
        ASSERT_EQ(heard[k].size(), heard[0].size()) << "copy " << k;
        for (std::size_t i = 0; i < heard[0].size(); ++i) {
            EXPECT_EQ(heard[k][i].label, heard[0][i].label) << "copy " << k << ", word " << i;
            // After the shift by k·period the times should match apart from floating-point
            // rounding in the subtraction.
            EXPECT_NEAR(heard[k][i].start, heard[0][i].start, 1e-6) << "copy " << k << ", " << heard[0][i].label;
            EXPECT_NEAR(heard[k][i].end, heard[0][i].end, 1e-6) << "copy " << k << ", " << heard[0][i].label;
        }
    }
}

// Each row expects the smallest of the cores, the chunks, one decoder per started 10 s of speech,
// and half the available bytes over bytesPerDecoder, with 0 bytes meaning no memory limit. The
// count is at least one whenever there are chunks. For example, 25 s of speech gives 3, and six
// decoders' worth of memory gives 3.
TEST(PocketSphinxTranscriber, DecodersAreLimitedByCoresWorkAndMemory) {
    constexpr std::uint64_t decoder = PocketSphinxTranscriber::bytesPerDecoder;
    struct Case {
        std::size_t cores, chunks;
        double speech;
        std::uint64_t available;
        std::size_t expected;
    } cases[] = {
        {8, 400, 3 * 3600, 0, 8},                 // memory unknown: one per core
        {8, 400, 3 * 3600, 64 * decoder, 8},
        {8, 400, 3 * 3600, 6 * decoder, 3},       // half the free memory holds three
        {8, 400, 3 * 3600, decoder / 2, 1},       // always one
        {8, 2, 60, 0, 2},                         // one per chunk
        {8, 20, 25, 0, 3},                        // one per 10 s of speech
        {8, 3, 0.5, 0, 1},
        {0, 3, 60, 0, 1},
        {8, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PocketSphinxTranscriber::decoderCount(c.cores, c.chunks, c.speech, c.available), c.expected)
            << c.cores << " cores, " << c.chunks << " chunks, " << c.speech << " s, " << c.available << " bytes";
}

// Allows up to four speakers. It expects three turns in the pattern A B A, each edge within 0.5 s
// of the fixture table, and progress that never falls and ends at 1.0.
TEST(VoiceDiarizer, FindsTwoVoicesAndPutsTheirSwitchesWhereTheyAre) {
    const auto& samples = samplesOf("two-voices.wav");
    const auto truth = readTable("two-voices.tsv");
    ASSERT_EQ(truth.size(), 3u);
    std::vector<double> reports;
    const auto turns = VoiceDiarizer().diarize(SampleSpan(samples), 4, [&](double f) { reports.push_back(f); }, {});

    ASSERT_EQ(turns.size(), 3u);
    EXPECT_EQ(turns[0].speaker, turns[2].speaker);
    EXPECT_NE(turns[0].speaker, turns[1].speaker);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(turns[i].start, truth[i].start, 0.5) << "turn " << i;
        EXPECT_NEAR(turns[i].end, truth[i].end, 0.5) << "turn " << i;
    }
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
}

TEST(VoiceDiarizer, HonoursTheLargestNumberOfSpeakers) {
    const auto& samples = samplesOf("two-voices.wav");
    std::set<std::string> labels;
    // A limit of one speaker must give every turn the same label, and a limit of zero must give no
    // turns at all.
    for (const auto& turn : VoiceDiarizer().diarize(SampleSpan(samples), 1, {}, {})) labels.insert(turn.speaker);
    EXPECT_EQ(labels.size(), 1u);
    EXPECT_TRUE(VoiceDiarizer().diarize(SampleSpan(samples), 0, {}, {}).empty());
}

TEST(VoiceDiarizer, OneVoiceStaysOneSpeaker) {
    std::set<std::string> labels;
    // A single-voice fixture, with room for four speakers, must still come out as one label.
    for (const auto& turn : VoiceDiarizer().diarize(SampleSpan(samplesOf("speech.wav")), 4, {}, {})) labels.insert(turn.speaker);
    EXPECT_EQ(labels.size(), 1u);
}

TEST(VoiceDiarizer, SilenceHasNoTurnsAndAStopEndsTheWork) {
    const std::vector<float> silence(16000 * 3, 0.0f);
    bool reported = false;
    // Input that is all zeros must give no turns and must not call the progress callback even
    // once.
    EXPECT_TRUE(VoiceDiarizer().diarize(SampleSpan(silence), 2, [&](double) { reported = true; }, {}).empty());
    EXPECT_FALSE(reported);

    // The stop is requested before the call, so diarize has to throw OperationCancelled instead of
    // returning turns.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(VoiceDiarizer().diarize(SampleSpan(samplesOf("two-voices.wav")), 2, {}, stop.get_token()), OperationCancelled);
}

TEST(VoiceDiarizer, LongTalksStillFindTwoVoices) {
    // A minute of the same two voices taking turns: with this much speech the
    // criterion alone splits one voice by what it says.
    const auto& once = samplesOf("two-voices.wav");
    std::vector<float> talk;
    // Eight back-to-back copies of the fixture, giving the same two voices alternating.
    for (int i = 0; i < 8; ++i) talk.insert(talk.end(), once.begin(), once.end());
    const auto truth = readTable("two-voices.tsv");
    const double period = double(once.size()) / AudioExtractor::sampleRate;

    const auto turns = VoiceDiarizer().diarize(SampleSpan(talk), 4, {}, {});
    std::map<std::string, std::set<std::string>> labelsOfVoice;
    for (const auto& turn : turns) {
        // Maps each turn's midpoint into one copy with fmod by the copy length, then looks for the
        // table row that contains it. For example, with a 7 s copy, a turn centred at 23.5 s maps
        // to 2.5 s. Turns whose midpoint falls between rows count toward no voice.
        const double mid = std::fmod((turn.start + turn.end) / 2, period);
        for (const auto& row : truth)
            if (mid >= row.start && mid < row.end) labelsOfVoice[row.label].insert(turn.speaker);
    }
    // Each of the two voices must carry exactly one label and the labels must differ, so no voice
    // is split in two and the two voices are not merged.
    ASSERT_EQ(labelsOfVoice.size(), 2u);
    EXPECT_EQ(labelsOfVoice["rms"].size(), 1u);
    EXPECT_EQ(labelsOfVoice["slt"].size(), 1u);
    EXPECT_NE(*labelsOfVoice["rms"].begin(), *labelsOfVoice["slt"].begin());
}
