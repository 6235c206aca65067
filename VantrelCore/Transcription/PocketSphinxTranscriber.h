#pragma once
// The on-device recogniser: pocketsphinx with the US English model installed
// beside it. The audio is cut at silences and the pieces are decoded by
// several decoders at once (a decoder serves one thread only).

#include "Transcription/Transcriber.h"

#include <cstdint>
#include <filesystem>

namespace vantrel {

class PocketSphinxTranscriber : public Transcriber {
public:
    // `modelFolder` holds en-us/ (acoustic model), en-us.lm.bin and
    // cmudict-en-us.dict; `workers` 0 means one per processor core.
    explicit PocketSphinxTranscriber(std::filesystem::path modelFolder = defaultModelFolder(), unsigned workers = 0);

    static std::filesystem::path defaultModelFolder();
    // Only English is recognised; any other language is refused up front.
    static bool supports(const icu::Locale& locale);

    // What one decoder with the US English model holds in memory.
    static constexpr std::uint64_t bytesPerDecoder = 160ull << 20;
    // Decoders to run: no more than `cores`, than chunks, than one per 10 s of
    // speech, and than fit in half of `availableBytes` (0: unknown, no limit);
    // always at least one when there is a chunk.
    static std::size_t decoderCount(std::size_t cores, std::size_t chunks, double speechSeconds,
                                    std::uint64_t availableBytes);

    std::string engineName() const override { return "pocketsphinx"; }
    void requireLocale(const icu::Locale& locale) const override;

    std::vector<RawWord> transcribe(const std::filesystem::path& wav, const SampleSource& samples,
                                    const icu::Locale& locale, const FractionProgress& progress,
                                    std::stop_token stop) override;

private:
    std::filesystem::path modelFolder_;
    unsigned workers_;
};

} // namespace vantrel
