/*
 * Transcribes English sound on the device with pocketsphinx. The sound is cut into speech chunks,
 * and a pool of threads (the calling thread among them) takes chunk indices from a shared atomic
 * counter; each thread loads its own decoder. Each chunk is read as floats, turned into 16-bit
 * samples and decoded as a stream of its own, and its real words become tokens with times in the
 * whole sound and posterior confidences. Results are kept per chunk index, so joining them in
 * index order does not depend on which thread decoded which chunk. The first exception of any
 * thread is rethrown once all have joined.
 */
#include "Transcription/PocketSphinxTranscriber.h"

#include "Media/MediaError.h"
#include "Media/VantrelError.h"
#include "Support/UsableCores.h"
#include "Transcription/SpeechActivity.h"
#include "Transcription/SpeechChunks.h"
#include "Transcription/TokenWords.h"

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vantrel {

namespace {

constexpr int sampleRate = 16000;
constexpr double frameSeconds = 0.01;  // the decoder's frame rate is 100 per second
// Loading a decoder costs about as much as decoding two seconds of speech, so
// a worker is only worth starting for a good stretch of audio.
constexpr double secondsPerWorker = 10;

// Deleters that let unique_ptr release the configuration and the decoder through the library's own
// free calls.
struct ConfigFree {
    void operator()(cmd_ln_t* config) const { cmd_ln_free_r(config); }
};
struct DecoderFree {
    void operator()(ps_decoder_t* decoder) const { ps_free(decoder); }
};
using ConfigHandle = std::unique_ptr<cmd_ln_t, ConfigFree>;
using DecoderHandle = std::unique_ptr<ps_decoder_t, DecoderFree>;

// One decoder with its configuration; the decoder keeps its own reference to it.
struct Decoder {
    // Declared before `decoder`: members are destroyed in reverse order, so the decoder is freed
    // first and its configuration after it.
    ConfigHandle config;
    DecoderHandle decoder;
};

Decoder loadDecoder(const std::filesystem::path& modelFolder) {
    // The library logs to standard error, which carries the engine's protocol.
    static std::once_flag quiet;
    // Every worker calls loadDecoder, often at the same moment; call_once makes exactly one of
    // them switch logging off while the others wait for it.
    std::call_once(quiet, [] { err_set_logfp(nullptr); });

    const std::string hmm = (modelFolder / "en-us").string();
    const std::string lm = (modelFolder / "en-us.lm.bin").string();
    const std::string dict = (modelFolder / "cmudict-en-us.dict").string();
    // All three paths are checked before anything is loaded, so a missing model gives a message
    // naming the missing file.
    for (const auto& path : {hmm, lm, dict})
        if (!std::filesystem::exists(path))
            throw std::runtime_error("The speech model is missing: " + path + " doesn't exist.");

    Decoder result;
    // The arguments are name/value pairs ended by nullptr; the sample rate has to match the 16 kHz
    // that decodeChunk converts each chunk at.
    result.config.reset(cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(), "-dict",
                                    dict.c_str(), "-samprate", "16000", nullptr));
    if (!result.config) throw std::runtime_error("Couldn't configure the speech recogniser.");
    result.decoder.reset(ps_init(result.config.get()));
    // If this throws, `result.config` is still released by its handle.
    if (!result.decoder) throw std::runtime_error("Couldn't load the speech model in " + modelFolder.string() + ".");
    return result;
}

// Fillers and sentence marks of the dictionary are not words: "<s>", "<sil>", "[NOISE]".
bool isWord(const char* text) { return text && text[0] != '\0' && text[0] != '<' && text[0] != '['; }

// "read(2)" is the second pronunciation of "read".
std::string withoutVariant(std::string text) {
    // Only a trailing "(...)" that has text before it is cut: "read(2)" becomes "read", while
    // "(2)" is kept whole because its "(" is at position 0.
    if (!text.empty() && text.back() == ')') {
        const auto open = text.rfind('(');
        if (open != std::string::npos && open > 0) text.erase(open);
    }
    return text;
}

std::vector<TokenTiming> decodeChunk(ps_decoder_t* decoder, const SampleSource& samples, const TimeSpan& chunk) {
    // Chunk times in seconds become sample indices, rounded and clamped to [0, size], and `last`
    // is never below `first`, so a reversed chunk or one past the end reads nothing. For example,
    // 1.234 s to 2.5 s becomes samples 19744 to 40000.
    const auto first = std::size_t(std::clamp(std::llround(chunk.start * sampleRate), 0LL, (long long)samples.size()));
    const auto last = std::size_t(std::clamp(std::llround(chunk.end * sampleRate), (long long)first,
                                             (long long)samples.size()));
    const std::vector<float> stretch = samples.read(first, last - first);
    // Samples are clamped to [-1, 1] and then scaled, so 0.5 becomes 16384 and 1.5 becomes 32767.
    std::vector<int16> pcm(stretch.size());
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16(std::lrint(std::clamp(stretch[i], -1.0f, 1.0f) * 32767.0f));

    // Each stretch starts a stream of its own: the noise level the front end
    // learnt from the stretches this decoder heard before would otherwise shift
    // what it hears here, and which decoder takes which stretch varies.
    if (ps_start_stream(decoder) < 0 || ps_start_utt(decoder) < 0)
        throw std::runtime_error("The speech recogniser couldn't start.");
    // The whole chunk goes in one call with search on and full_utt set, so it is decoded as a
    // single utterance.
    if (ps_process_raw(decoder, pcm.data(), pcm.size(), FALSE, TRUE) < 0 || ps_end_utt(decoder) < 0)
        throw std::runtime_error("The speech recogniser failed.");

    // The chunk's start in seconds, added to frame times so that tokens are timed from the start
    // of the whole sound.
    const double offset = double(first) / sampleRate;
    logmath_t* logmath = ps_get_logmath(decoder);
    std::vector<TokenTiming> tokens;
    for (ps_seg_t* seg = ps_seg_iter(decoder); seg; seg = ps_seg_next(seg)) {
        const char* word = ps_seg_word(seg);
        if (!isWord(word)) continue;
        int startFrame = 0, endFrame = 0;
        ps_seg_frames(seg, &startFrame, &endFrame);
        int32 acoustic = 0, language = 0, backoff = 0;
        // ps_seg_prob gives a log posterior in the decoder's logmath base; logmath_exp makes it
        // linear, and it is then clamped to [0, 1].
        const double posterior = logmath_exp(logmath, ps_seg_prob(seg, &acoustic, &language, &backoff));
        // The end frame is inclusive, hence endFrame + 1: frames 12 to 30 of a chunk starting at 5
        // s give 5.12 s to 5.31 s.
        tokens.push_back(TokenTiming{"\xE2\x96\x81" + withoutVariant(word), offset + startFrame * frameSeconds,
                                     offset + (endFrame + 1) * frameSeconds,
                                     float(std::clamp(posterior, 0.0, 1.0))});
    }
    return tokens;
}

// The memory the system can give without swapping (MemAvailable); 0 when unknown.
std::uint64_t availableMemory() {
    // Lines read like "MemAvailable: 123456 kB": the key is read, then the number, and the rest of
    // the line is skipped. If the file can't be opened, the loop never runs and 0 is returned.
    std::ifstream meminfo("/proc/meminfo");
    for (std::string key; meminfo >> key;) {
        std::uint64_t kilobytes = 0;
        meminfo >> kilobytes;
        if (key == "MemAvailable:") return kilobytes * 1024;
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

} // namespace

std::size_t PocketSphinxTranscriber::decoderCount(std::size_t cores, std::size_t chunks, double speechSeconds,
                                                  std::uint64_t availableBytes) {
    // Example: 8 cores, 20 chunks and 35 s of speech give min(8, 20, ceil(3.5) = 4) = 4; with 1
    // GiB available, 512 MiB / 160 MiB = 3 decoders fit, so 3.
    if (chunks == 0) return 0;
    // Negative speech counts as none; a worthwhile count of 0 is then raised to 1 below.
    const auto worthwhile = std::size_t(std::ceil(std::max(speechSeconds, 0.0) / secondsPerWorker));
    std::size_t count = std::min({std::max<std::size_t>(cores, 1), chunks, std::max<std::size_t>(worthwhile, 1)});
    // Half the free memory: the diarizer and other programs need the rest.
    if (availableBytes > 0) count = std::min(count, std::max<std::size_t>(availableBytes / 2 / bytesPerDecoder, 1));
    return count;
}

// `workers` 0 is kept as it is; transcribe replaces it with the number of usable cores.
PocketSphinxTranscriber::PocketSphinxTranscriber(std::filesystem::path modelFolder, unsigned workers)
    : modelFolder_(std::move(modelFolder)), workers_(workers) {}

std::filesystem::path PocketSphinxTranscriber::defaultModelFolder() { return VANTREL_POCKETSPHINX_MODELDIR "/en-us"; }

bool PocketSphinxTranscriber::supports(const icu::Locale& locale) {
    // Only the language subtag is compared, so en_US and en_GB are both accepted.
    return std::strcmp(locale.getLanguage(), "en") == 0;
}

void PocketSphinxTranscriber::requireLocale(const icu::Locale& locale) const {
    if (!supports(locale))
        throw VantrelError::unsupported(std::string("On-device transcription doesn't support ") + locale.getName() +
                                        ".");
}

std::vector<RawWord> PocketSphinxTranscriber::transcribe(const std::filesystem::path&, const SampleSource& samples,
                                                         const icu::Locale& locale, const FractionProgress& progress,
                                                         std::stop_token stop) {
    // The locale is checked before any audio is analysed, so an unsupported language fails at
    // once.
    requireLocale(locale);

    const double duration = double(samples.size()) / sampleRate;
    const SpeechActivity activity(samples, sampleRate);
    const std::vector<TimeSpan> chunks = speechChunks(activity, duration);

    // Seconds of speech over all chunks: the denominator of progress and the input to the worker
    // count.
    double total = 0;
    for (const TimeSpan& chunk : chunks) total += chunk.end - chunk.start;

    // One slot per chunk, so each worker writes only the slots it was handed and needs no lock for
    // them.
    std::vector<std::vector<TokenTiming>> results(chunks.size());
    std::atomic<std::size_t> next{0};
    std::mutex progressMutex;
    double done = 0;
    std::exception_ptr failure;
    std::atomic<bool> failed{false};

    // Each call loads a decoder of its own, because a decoder serves one thread only. next++ hands
    // out each index exactly once, and the loop ends when indices run out or another worker has
    // failed. A cancellation is thrown inside the try, so it is recorded like any other failure.
    auto work = [&] {
        try {
            Decoder decoder = loadDecoder(modelFolder_);
            for (std::size_t k = next++; k < chunks.size() && !failed; k = next++) {
                if (stop.stop_requested()) throw OperationCancelled();
                results[k] = decodeChunk(decoder.decoder.get(), samples, chunks[k]);
                double fraction;
                {
                    std::lock_guard lock(progressMutex);
                    done += chunks[k].end - chunks[k].start;
                    // Capped at 0.99 so that 1.0 is reported only after the words are built; if
                    // the chunks hold no time at all, 0.99 is reported directly.
                    fraction = total > 0 ? std::min(done / total, 0.99) : 0.99;
                }
                // The callback runs outside the lock, so a slow callback doesn't hold up the other
                // workers.
                if (progress) progress(fraction);
            }
        } catch (...) {
            std::lock_guard lock(progressMutex);
            // Only the first exception is kept; later ones, often caused by the same problem, are
            // dropped.
            if (!failure) failure = std::current_exception();
            failed = true;
        }
    };

    const unsigned cores = usableCores();
    // A nonzero `workers_` replaces the core count; the limits on chunks, speech and memory still
    // apply.
    const std::size_t workers = decoderCount(workers_ ? workers_ : cores, chunks.size(), total, availableMemory());
    {
        std::vector<std::jthread> threads;
        // The calling thread acts as the last worker. The jthreads join at the end of this block,
        // before `failure` is looked at. With no chunks, nothing runs and `results` stays empty.
        for (std::size_t w = 1; w < workers; ++w) threads.emplace_back(work);
        if (workers > 0) work();
    }
    if (failure) std::rethrow_exception(failure);
    // This also catches a stop that arrived after the last chunk was taken, when no worker threw.
    if (stop.stop_requested()) throw OperationCancelled();

    std::vector<TokenTiming> tokens;
    // Tokens are joined in chunk order, which is time order, whichever worker decoded each chunk.
    for (auto& chunkTokens : results) tokens.insert(tokens.end(), chunkTokens.begin(), chunkTokens.end());
    std::vector<RawWord> words = wordsFromTokens(tokens);
    // stable_sort keeps words with equal starts in their token order.
    std::stable_sort(words.begin(), words.end(), [](const RawWord& a, const RawWord& b) { return a.start < b.start; });
    if (progress) progress(1.0);
    return words;
}

} // namespace vantrel
