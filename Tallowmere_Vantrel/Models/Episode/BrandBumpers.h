#pragma once
// Which intro and outro files the editor plays. style.json is written by the
// agent too, so only files inside the episode folder or the Brand folder
// count, as for the render, and only when they are there. Files the user
// picks are copied into the Brand folder, so theirs always count; a path put
// there otherwise is said to be passed over where the intro and outro show.

#include <QString>

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::BrandBumpers {

// The file behind a style's intro or outro path, or none.
std::optional<std::filesystem::path> playable(const std::optional<std::string>& path,
                                              const std::filesystem::path& episodeFolder,
                                              const std::filesystem::path& brandFolder);

// Why the intro (`kind` "intro") or outro set at `path` is passed over;
// empty when it plays or none is set.
QString passedOver(const QString& kind, const std::optional<std::string>& path,
                   const std::filesystem::path& episodeFolder, const std::filesystem::path& brandFolder);

} // namespace vantrel::BrandBumpers
