#pragma once
// Where Vantrel keeps things on a Linux desktop, following the XDG rules.

#include <filesystem>

namespace vantrel::StandardFolders {

// The user's home folder: $HOME, else the password database's entry.
std::filesystem::path home();

// The default folder of all episodes: the XDG videos folder (XDG_VIDEOS_DIR
// in user-dirs.dirs, else ~/Videos) followed by "Vantrel".
std::filesystem::path defaultEpisodesRoot();

// The default B-roll folder of the user's own footage: the XDG videos folder
// followed by "Vantrel B-roll".
std::filesystem::path defaultBRollFolder();

// The user's B-roll folder as the engine sees it: VANTREL_BROLL_FOLDER (an
// absolute path; the application sets it from its setting when it starts the
// engine or the agent), else the default. Not created here.
std::filesystem::path brollFolder();

// The application-support folder: the XDG data folder ($XDG_DATA_HOME, else
// ~/.local/share) followed by "Vantrel"; created when missing.
std::filesystem::path applicationSupport();

} // namespace vantrel::StandardFolders
