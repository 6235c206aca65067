#pragma once
// The core's error for media work. Its message is the sentence the user sees,
// so the texts here are shown as they stand.

#include <exception>
#include <filesystem>
#include <string>

namespace vantrel {

class VantrelError : public std::exception {
public:
    enum class Kind { noVideoTrack, noAudioTrack, readerFailed, writerFailed, unsupported, missingFile, cancelled };

    static VantrelError noVideoTrack(const std::filesystem::path& file);
    static VantrelError noAudioTrack(const std::filesystem::path& file);
    static VantrelError readerFailed(std::string what);
    static VantrelError writerFailed(std::string what);
    static VantrelError unsupported(std::string sentence);
    static VantrelError missingFile(const std::filesystem::path& file);
    static VantrelError cancelled();

    Kind kind() const { return kind_; }
    // The file for the cases that name one (empty otherwise).
    const std::filesystem::path& file() const { return file_; }
    // What failed, or the sentence of `unsupported` (empty for the file cases).
    const std::string& payload() const { return payload_; }

    const std::string& errorDescription() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const VantrelError& other) const {
        return kind_ == other.kind_ && file_ == other.file_ && payload_ == other.payload_;
    }

private:
    VantrelError(Kind kind, std::filesystem::path file, std::string payload);

    Kind kind_;
    std::filesystem::path file_;
    std::string payload_;
    std::string description_;
};

} // namespace vantrel
