/*
 * Runs TranscriptionPipeline end to end on fixture videos, with fake recogniser and diarizer
 * engines supplied through its makeTranscriber and makeDiarizer factories. A run decodes the
 * audio, keeps a 16 kHz WAV copy in the cache folder, and runs recognition with diarization
 * alongside it when diarization is on. It then builds the transcript and reports progress in named
 * phases. The tests pin the phase order and shares, what happens when an engine fails or a stop
 * arrives, the messages for bad sources and unsupported languages, and that the engines hear
 * exactly the decoded samples.
 */
#include "FakeEngines.h"
#include "Media/AudioExtractor.h"
#include "Media/MediaError.h"
#include "Media/VantrelError.h"
#include "Transcription/TranscriptionPipeline.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace vantrel;
namespace fs = std::filesystem;

namespace {

// One progress call. The phase is copied out of the string_view because the view need not outlive
// the call.
struct Report {
    double fraction;
    std::string phase;
};

// Collects the reports of a run, from any thread.
struct Recorder {
    std::mutex mutex;
    std::vector<Report> reports;
    // The lambda captures this, so the Recorder must outlive the run. The lock lets reports arrive
    // from several threads at once.
    PhaseProgress callback() {
        return [this](double f, std::string_view phase) {
            std::lock_guard lock(mutex);
            reports.push_back({f, std::string(phase)});
        };
    }
};

// Each factory holds its own copy of the configured fake, so every call builds a fresh engine from
// it. diarizersMade, when given, counts how many diarizers were built.
TranscriptionPipeline pipelineWith(const test::FakeTranscriber& asr, const test::FakeDiarizer& diarizer,
                                   bool diarize = true, int* diarizersMade = nullptr) {
    TranscriptionPipeline pipeline(TranscriptionPipeline::Engine::automatic, icu::Locale("en", "US"), 2, diarize);
    pipeline.makeTranscriber = [asr] { return std::make_unique<test::FakeTranscriber>(asr); };
    pipeline.makeDiarizer = [diarizer, diarizersMade] {
        if (diarizersMade) ++*diarizersMade;
        return std::make_unique<test::FakeDiarizer>(diarizer);
    };
    return pipeline;
}

} // namespace

TEST(TranscriptionPipeline, ReportsPhasesInOrderWithinTheirShares) {
    test::FakeTranscriber asr;
    asr.words = {{"the", 0.5, 0.6, 0.9}, {"best", 0.85, 1.2, 0.8}};
    test::FakeDiarizer diarizer;
    diarizer.turns = {{"x", 0.4, 1.3}};
    test::TemporaryFolder cache;
    Recorder recorder;
    const Transcript t = pipelineWith(asr, diarizer).run(test::media("speech.mp4"), cache.path(), recorder.callback());

    const auto& r = recorder.reports;
    ASSERT_GE(r.size(), 4u);
    EXPECT_EQ(r.front().fraction, 0.0);
    EXPECT_EQ(r.front().phase, "Reading audio");
    std::size_t i = 0;
    // Reading reports must stay at or below 0.1, and transcribing reports must lie between 0.1 and
    // 0.98.
    for (; i < r.size() && r[i].phase == "Reading audio"; ++i) EXPECT_LE(r[i].fraction, 0.1);
    double top = 0;
    for (; i < r.size() && r[i].phase == "Transcribing"; ++i) {
        EXPECT_GE(r[i].fraction, 0.1);
        EXPECT_LE(r[i].fraction, 0.98);
        top = std::max(top, r[i].fraction);
    }
    EXPECT_NEAR(top, 0.98, 1e-12);  // both engines finished: 0.1 + 0.6 + 0.28
    // Exactly two reports may follow the transcribing phase: labelling at 0.98 and the finish at
    // 1.0.
    ASSERT_EQ(i + 2, r.size()) << "unexpected phase " << r[i].phase;
    EXPECT_EQ(r[i].phase, "Labelling speakers");
    EXPECT_EQ(r[i].fraction, 0.98);
    EXPECT_EQ(r[i + 1].phase, "Transcribed");
    EXPECT_EQ(r[i + 1].fraction, 1.0);

    // The result: the engine's name, the locale's tag, the probed length, one speaker,
    // audio silences and loudness; the WAV copy stays in the cache folder.
    EXPECT_EQ(t.engine, "fake-asr");
    EXPECT_EQ(t.language, "en-US");
    EXPECT_GT(t.duration, 8.0);
    ASSERT_EQ(t.speakers.size(), 1u);
    ASSERT_EQ(t.words.size(), 2u);
    EXPECT_EQ(t.words[0].speaker, "S1");
    EXPECT_FALSE(t.silences.empty());
    ASSERT_TRUE(t.loudness);
    ASSERT_TRUE(fs::is_regular_file(cache / "audio-16k.wav"));
    // A 44-byte header followed by 2 bytes per sample. For example, 320044 bytes give 160000
    // samples, which is 10 s at 16 kHz.
    const auto samples = (fs::file_size(cache / "audio-16k.wav") - 44) / 2;
    EXPECT_GT(samples, 16000u * 8u);
    EXPECT_EQ(t.loudness->db.size(), samples / 160);  // one level per 10 ms of the audio
}

TEST(TranscriptionPipeline, WithoutDiarizationNoDiarizerAndAtMostSeventyPercent) {
    test::FakeTranscriber asr;
    asr.words = {{"the", 0.5, 0.6}};
    int diarizersMade = 0;
    test::TemporaryFolder cache;
    Recorder recorder;
    // With diarize set to false, the diarizer factory must never be called.
    const Transcript t = pipelineWith(asr, test::FakeDiarizer{}, false, &diarizersMade)
                             .run(test::media("speech.mp4"), cache.path(), recorder.callback());
    EXPECT_EQ(diarizersMade, 0);
    EXPECT_TRUE(t.speakers.empty());
    EXPECT_EQ(t.words.at(0).speaker, std::nullopt);
    for (const auto& report : recorder.reports)
        if (report.phase == "Transcribing") {
            // Without a diarizer, transcribing tops out at 0.1 for reading plus 0.6 for
            // recognition. The tolerance absorbs rounding in the sum.
            EXPECT_LE(report.fraction, 0.7 + 1e-12);
        }
}

TEST(TranscriptionPipeline, EngineFailures) {
    test::TemporaryFolder cache;
    {
        // The recogniser fails while the diarizer runs: the diarizer is stopped and
        // awaited, and the recogniser's error reaches the caller.
        test::FakeTranscriber asr;
        asr.fail = true;
        test::FakeDiarizer diarizer;
        diarizer.waitForStop = true;
        std::atomic<bool> stopped{false};
        diarizer.stopped = &stopped;
        try {
            pipelineWith(asr, diarizer).run(test::media("speech.mp4"), cache.path(), {});
            FAIL() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "The recogniser broke.");
        }
        EXPECT_TRUE(stopped);
    }
    {
        test::FakeDiarizer diarizer;
        diarizer.fail = true;
        try {
            // A diarizer failure must reach the caller with its own message too.
            pipelineWith(test::FakeTranscriber{}, diarizer).run(test::media("speech.mp4"), cache.path(), {});
            FAIL() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "The diarizer broke.");
        }
    }
}

TEST(TranscriptionPipeline, BadSourcesFailWithTheirMessages) {
    test::TemporaryFolder cache;
    struct Case {
        const char* file;
        std::string messageStart;
    };
    // Only a prefix is checked for the two unreadable files, because the rest of their message
    // comes from the decoder.
    const Case cases[] = {
        {"no-audio.mp4", "no-audio.mp4 has no audio track."},
        {"truncated.mp4", "Couldn't read the video: "},
        {"not-media.mp4", "Couldn't read the video: "},
        {"audio-only.m4a", "audio-only.m4a has no video track."},
    };
    for (const Case& c : cases) {
        try {
            pipelineWith(test::FakeTranscriber{}, test::FakeDiarizer{}).run(test::media(c.file), cache.path(), {});
            // ADD_FAILURE rather than FAIL, so the loop still checks the remaining files.
            ADD_FAILURE() << c.file << " was read";
        } catch (const VantrelError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.messageStart)) << c.file << ": " << e.what();
        }
    }
}

TEST(TranscriptionPipeline, ALanguageTheRecogniserCannotServeFailsBeforeReading) {
    test::TemporaryFolder cache;
    const TranscriptionPipeline french(TranscriptionPipeline::Engine::automatic, icu::Locale("fr", "FR"), 2, true);
    try {
        // no-audio.mp4 would fail while reading, so getting the language error proves the language
        // check comes first, and no WAV copy is made.
        french.run(test::media("no-audio.mp4"), cache.path(), {});
        FAIL() << "French was transcribed";
    } catch (const VantrelError& e) {
        EXPECT_EQ(e.kind(), VantrelError::Kind::unsupported);
        EXPECT_STREQ(e.what(), "On-device transcription doesn't support fr_FR.");
    }
    EXPECT_FALSE(fs::exists(cache / TranscriptionPipeline::wavName));
}

TEST(TranscriptionPipeline, EveryEngineChoiceReachesTheOnDeviceRecogniser) {
    // Each accepted name must turn into an engine and back into the same text, and must resolve to
    // pocketsphinx. Parsing is case-sensitive, and unknown names give nothing.
    for (const char* text : {"auto", "speechanalyzer", "parakeet"}) {
        const auto engine = TranscriptionPipeline::engineFromText(text);
        ASSERT_TRUE(engine) << text;
        EXPECT_EQ(TranscriptionPipeline::engineText(*engine), text);
        const TranscriptionPipeline pipeline(*engine, icu::Locale("en", "US"), 2, true);
        EXPECT_EQ(pipeline.resolveTranscriber()->engineName(), "pocketsphinx");
    }
    EXPECT_FALSE(TranscriptionPipeline::engineFromText("whisper"));
    EXPECT_FALSE(TranscriptionPipeline::engineFromText("Auto"));
}

TEST(TranscriptionPipeline, TheEnginesHearTheDecodedSoundAndTheWavCopyHoldsIt) {
    test::TemporaryFolder cache;
    std::vector<float> heard;
    test::FakeTranscriber asr;
    asr.heard = &heard;
    // The "new" subfolder does not exist yet, so the run has to create it.
    pipelineWith(asr, test::FakeDiarizer{}).run(test::media("speech.mp4"), cache / "new", {});
    const std::vector<float> decoded = AudioExtractor::samples(test::media("speech.mp4"));
    ASSERT_FALSE(decoded.empty());
    // The float vectors must be exactly equal, meaning nothing rescales or resamples the sound
    // between decoding and the engines.
    EXPECT_TRUE(heard == decoded);
    EXPECT_TRUE(test::readFile(cache / "new" / TranscriptionPipeline::wavName) ==
                AudioExtractor::wavBytes(decoded, TranscriptionPipeline::sampleRate));
    // The working copy has no name, so the WAV copy is all the run leaves.
    EXPECT_EQ(std::distance(fs::directory_iterator(cache / "new"), fs::directory_iterator()), 1);
}

TEST(TranscriptionPipeline, AStopWhileReadingKeepsTheOldWavCopy) {
    test::TemporaryFolder cache;
    // A 1600-sample WAV copy is written first so the test can tell whether the stopped run
    // replaced it.
    const std::vector<float> old(1600, 0.25f);
    AudioExtractor::writeWAV(old, TranscriptionPipeline::sampleRate, cache / TranscriptionPipeline::wavName);
    const std::string oldBytes = test::readFile(cache / TranscriptionPipeline::wavName);
    std::stop_source stop;
    const PhaseProgress stopWhileReading = [&](double fraction, std::string_view phase) {
        // The stop is requested on the first reading report above zero, so the cancellation lands
        // in the middle of decoding.
        if (phase == "Reading audio" && fraction > 0) stop.request_stop();
    };
    EXPECT_THROW(pipelineWith(test::FakeTranscriber{}, test::FakeDiarizer{})
                     .run(test::media("speech.mp4"), cache.path(), stopWhileReading, stop.get_token()),
                 OperationCancelled);
    // The old bytes are unchanged and the folder holds only that one file, so the cancelled decode
    // neither overwrote the copy nor left a working file behind.
    EXPECT_TRUE(test::readFile(cache / TranscriptionPipeline::wavName) == oldBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(cache.path()), fs::directory_iterator()), 1);
}
