/*
 * Resolves a style's intro or outro path only within the episode folder and the Brand folder.
 * playable returns the file when it resolves there and is a regular file. passedOver checks the
 * same two conditions in the same order and returns the matching reason. So passedOver is empty
 * exactly when playable returns a file or when no path is set.
 */
#include "Episode/BrandBumpers.h"

#include "Model/ClipRecords.h"

#include <system_error>

namespace vantrel::BrandBumpers {

namespace {

std::optional<std::filesystem::path> inside(const std::string& path, const std::filesystem::path& episodeFolder,
                                            const std::filesystem::path& brandFolder) {
    // Both public functions go through this one call, so they agree on what counts as inside.
    return resolveMediaPath(path, episodeFolder, {brandFolder});
}

bool isFile(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    return std::filesystem::is_regular_file(file, error);
}

} // namespace

std::optional<std::filesystem::path> playable(const std::optional<std::string>& path,
                                              const std::filesystem::path& episodeFolder,
                                              const std::filesystem::path& brandFolder) {
    // An unset path and an empty one both mean no intro or outro.
    if (!path || path->empty()) return std::nullopt;
    const auto file = inside(*path, episodeFolder, brandFolder);
    if (!file || !isFile(*file)) return std::nullopt;
    return file;
}

QString passedOver(const QString& kind, const std::optional<std::string>& path,
                   const std::filesystem::path& episodeFolder, const std::filesystem::path& brandFolder) {
    if (!path || path->empty()) return {};
    const auto file = inside(*path, episodeFolder, brandFolder);
    // Lying outside the two folders is checked before existence, so a missing file outside them
    // gets this message.
    if (!file)
        return QStringLiteral("The %1 lies outside this episode's folder and Vantrel's Brand folder, so clips play "
                              "and render without it. Remove it, then add it again to use a copy.")
            .arg(kind);
    if (!isFile(*file))
        return QStringLiteral("The %1's file is gone, so clips play and render without it. Remove it, then add an "
                              "%1 again.")
            .arg(kind);
    return {};
}

} // namespace vantrel::BrandBumpers
