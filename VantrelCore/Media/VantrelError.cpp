/*
 * Builds each VantrelError's user-facing sentence once, at construction, from its kind, a file and
 * a payload text. The named constructors decide which of file or payload each kind carries.
 */
#include "Media/VantrelError.h"

#include <utility>

namespace vantrel {

namespace {

// Kinds about a file show only its name, not its path. readerFailed and writerFailed put a prefix
// before the payload, and unsupported shows the payload unchanged. The return after the switch
// covers a value outside the listed kinds.
std::string describe(VantrelError::Kind kind, const std::filesystem::path& file, const std::string& payload) {
    switch (kind) {
    case VantrelError::Kind::noVideoTrack: return file.filename().string() + " has no video track.";
    case VantrelError::Kind::noAudioTrack: return file.filename().string() + " has no audio track.";
    case VantrelError::Kind::readerFailed: return "Couldn't read the video: " + payload;
    case VantrelError::Kind::writerFailed: return "Couldn't write the clip: " + payload;
    case VantrelError::Kind::unsupported: return payload;
    case VantrelError::Kind::missingFile: return file.filename().string() + " is missing.";
    case VantrelError::Kind::cancelled: return "Cancelled.";
    }
    return payload;
}

} // namespace

VantrelError::VantrelError(Kind kind, std::filesystem::path file, std::string payload)
    : kind_(kind), file_(std::move(file)), payload_(std::move(payload)),
      description_(describe(kind_, file_, payload_)) {}

// The file kinds leave the payload empty, and readerFailed, writerFailed and unsupported leave the
// file empty.
VantrelError VantrelError::noVideoTrack(const std::filesystem::path& file) { return {Kind::noVideoTrack, file, {}}; }
VantrelError VantrelError::noAudioTrack(const std::filesystem::path& file) { return {Kind::noAudioTrack, file, {}}; }
VantrelError VantrelError::readerFailed(std::string what) { return {Kind::readerFailed, {}, std::move(what)}; }
VantrelError VantrelError::writerFailed(std::string what) { return {Kind::writerFailed, {}, std::move(what)}; }
VantrelError VantrelError::unsupported(std::string sentence) { return {Kind::unsupported, {}, std::move(sentence)}; }
VantrelError VantrelError::missingFile(const std::filesystem::path& file) { return {Kind::missingFile, file, {}}; }
VantrelError VantrelError::cancelled() { return {Kind::cancelled, {}, {}}; }

} // namespace vantrel
