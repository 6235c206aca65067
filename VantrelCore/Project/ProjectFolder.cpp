#include "Project/ProjectFolder.h"

#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace vantrel {

namespace {
bool isIDCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
} // namespace

bool ProjectFolder::isSafeClipID(std::string_view clipID) {
    if (clipID.empty() || clipID.size() > 64) return false;
    if (clipID.front() == '-' || clipID.front() == '_') return false;
    for (char c : clipID)
        if (!isIDCharacter(c)) return false;
    return true;
}

fs::path ProjectFolder::renderSideFile(std::string_view clipID, std::string_view extension) const {
    if (!isSafeClipID(clipID))
        throw std::invalid_argument("\"" + std::string(clipID) + "\" isn't a valid clip id.");
    return rendersDir() / (std::string(clipID) + std::string(extension));
}

fs::path ProjectFolder::renderFile(std::string_view clipID) const { return renderSideFile(clipID, ".mp4"); }
fs::path ProjectFolder::srtFile(std::string_view clipID) const { return renderSideFile(clipID, ".srt"); }
fs::path ProjectFolder::thumbnailFile(std::string_view clipID) const { return renderSideFile(clipID, ".jpg"); }

bool ProjectFolder::exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

} // namespace vantrel
