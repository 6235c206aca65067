#pragma once
// Sound kept on disk as floats while it is worked on, exactly as decoded: an
// unnamed temporary file in a folder (gone as soon as it is closed, however
// the program ends), appended to while the source is read and then read from
// any thread.

#include "Transcription/SampleSource.h"

#include <filesystem>
#include <vector>

namespace vantrel {

class SampleFile final : public SampleSource {
public:
    // Throws std::runtime_error when no file can be made in `folder`.
    explicit SampleFile(const std::filesystem::path& folder);
    ~SampleFile() override;
    SampleFile(const SampleFile&) = delete;
    SampleFile& operator=(const SampleFile&) = delete;

    // Appends are gathered in memory and written a block at a time; only
    // what has been written (all of it after `finish`) can be read.
    void append(std::span<const float> samples);
    void finish();

    std::size_t size() const override { return written_; }
    using SampleSource::read;
    void read(std::size_t first, std::span<float> out) const override;

private:
    void writeBlock();

    std::filesystem::path folder_;
    int fd_ = -1;
    std::size_t written_ = 0;
    std::vector<float> block_;
};

} // namespace vantrel
