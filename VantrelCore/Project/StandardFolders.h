#pragma once
// Where Vantrel keeps things on a Linux desktop, following the XDG rules.

#include <filesystem>

namespace vantrel::StandardFolders {

// The user's home folder: $HOME, else the password database's entry.
std::filesystem::path home();

// The default folder of all episodes: the XDG videos folder (XDG_VIDEOS_DIR
// in user-dirs.dirs, else ~/Videos) followed by "Vantrel".
std::filesystem::path defaultEpisodesRoot();

// The application-support folder: the XDG data folder ($XDG_DATA_HOME, else
// ~/.local/share) followed by "Vantrel"; created when missing.
std::filesystem::path applicationSupport();

} // namespace vantrel::StandardFolders
