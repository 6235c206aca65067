/*
 * Works out Vantrel's standard folders from the environment, the XDG user-dirs file and the
 * password database. Each lookup tries an absolute environment value first, then the configured or
 * conventional place under home(). home() itself ends at "/" when neither $HOME nor the password
 * entry gives a folder.
 */
#include "Project/StandardFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace vantrel::StandardFolders {

namespace {

// An environment variable that names an absolute path; relative values are
// ignored, as the XDG rules ask.
std::optional<fs::path> absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return std::nullopt;
    return fs::path(value);
}

// XDG_VIDEOS_DIR from user-dirs.dirs: a quoted value that is "$HOME/…" or absolute.
std::optional<fs::path> userVideosFolder() {
    const fs::path config = absoluteFromEnvironment("XDG_CONFIG_HOME").value_or(home() / ".config");
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_VIDEOS_DIR=";
    while (std::getline(in, line)) {
        // Only lines that begin with the key count, and the first such line decides even when its
        // value cannot be used.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
        value = value.substr(1, value.size() - 2);
        // For example, "$HOME/Films" becomes home()/Films, while a bare "$HOME" with no slash
        // matches neither rule and gives nothing.
        if (value.rfind("$HOME/", 0) == 0) return home() / value.substr(6);
        if (!value.empty() && value.front() == '/') return fs::path(value);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

fs::path home() {
    if (const auto fromEnvironment = absoluteFromEnvironment("HOME")) return *fromEnvironment;
    // A 16 KiB buffer holds the entry's strings; if the call fails or finds no entry, the root
    // folder is returned.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return fs::path(found->pw_dir);
    return fs::path("/");
}

fs::path defaultEpisodesRoot() { return userVideosFolder().value_or(home() / "Videos") / "Vantrel"; }

fs::path defaultBRollFolder() { return userVideosFolder().value_or(home() / "Videos") / "Vantrel B-roll"; }

fs::path brollFolder() { return absoluteFromEnvironment("VANTREL_BROLL_FOLDER").value_or(defaultBRollFolder()); }

fs::path applicationSupport() {
    const fs::path folder = absoluteFromEnvironment("XDG_DATA_HOME").value_or(home() / ".local" / "share") / "Vantrel";
    std::error_code ignored; // a folder that cannot be made shows up as the first write's error
    fs::create_directories(folder, ignored);
    return folder;
}

} // namespace vantrel::StandardFolders
