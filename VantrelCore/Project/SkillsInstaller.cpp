#include "Project/SkillsInstaller.h"

#include "Media/VantrelError.h"
#include "Support/AtomicFile.h"
#include "VantrelCore.h"

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace vantrel::SkillsInstaller {

namespace {

const char* const claudeText = "@AGENTS.md\n";

std::optional<std::string> readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

std::string readRequired(const fs::path& path) {
    auto text = readWhole(path);
    if (!text) throw fs::filesystem_error("Couldn't read", path, std::make_error_code(std::errc::io_error));
    return *text;
}

// The settings serialiser's form: two-space indent, " : " after keys, every
// "/" escaped as "\/", no line break at the end.
std::string settingsList(const char* key, std::initializer_list<const char*> rules, bool last) {
    std::string out = std::string("    \"") + key + "\" : [\n";
    std::size_t index = 0;
    for (const char* rule : rules) {
        std::string escaped;
        for (const char* c = rule; *c; ++c) {
            if (*c == '/') escaped += '\\';
            escaped += *c;
        }
        out += "      \"" + escaped + "\"" + (++index < rules.size() ? ",\n" : "\n");
    }
    out += last ? "    ]\n" : "    ],\n";
    return out;
}

std::string makeSettingsText() {
    // Reads are scoped to the episode folder, and the agent may not edit its own
    // instructions, permissions or run records, so it cannot widen its rights.
    return "{\n  \"permissions\" : {\n" +
           settingsList("allow", {"Bash(vantrel:*)", "Read(./**)", "Edit", "Write", "Glob", "Grep"}, false) +
           settingsList("deny",
                        {"WebFetch", "WebSearch", "Read(./source.*)", "Edit(./source.*)", "Edit(./schedule.json)",
                         "Edit(./project.json)", "Edit(./renders/**)", "Edit(./.claude/**)", "Edit(./.skills/**)",
                         "Edit(./AGENTS.md)", "Edit(./CLAUDE.md)", "Edit(./.agent/**)"},
                        true) +
           "  }\n}";
}

fs::path linkTarget(std::string_view name) { return fs::path("../../.skills") / std::string(name); }

bool isRealDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
}

// Removes whatever is at `path` without following a symbolic link: a link or a
// file goes by itself; only a real folder is removed with its contents.
void removeEntry(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (ec || status.type() == fs::file_type::not_found) return;
    if (status.type() == fs::file_type::directory)
        fs::remove_all(path, ec);
    else
        fs::remove(path, ec);
}

// Makes `path` a real folder; a link or file in its place is removed first,
// so nothing below is ever written through a link out of the episode.
void makeRealDirectory(const fs::path& path) {
    if (isRealDirectory(path)) return;
    removeEntry(path);
    fs::create_directories(path);
}

bool linksIntact(const fs::path& root) {
    const fs::path links = root / ".claude" / "skills";
    if (!isRealDirectory(root / ".claude") || !isRealDirectory(links)) return false;
    for (const auto name : names) {
        std::error_code ec;
        const fs::path entry = links / std::string(name);
        if (!fs::is_symlink(fs::symlink_status(entry, ec)) || fs::read_symlink(entry, ec) != linkTarget(name) || ec)
            return false;
    }
    return true;
}

bool agentFilesIntact(const fs::path& root) {
    return readWhole(root / "CLAUDE.md") == std::optional<std::string>(claudeText) &&
           readWhole(root / ".claude" / "settings.json") == std::optional<std::string>(settingsText()) &&
           linksIntact(root);
}

// CLAUDE.md, the skill links and the permission file: what the agent tool
// obeys, so it is put back whenever it differs from what we install.
void writeAgentFiles(const fs::path& root) {
    writeFileAtomically(root / "CLAUDE.md", claudeText);
    const fs::path links = root / ".claude" / "skills";
    makeRealDirectory(root / ".claude");
    makeRealDirectory(links);
    for (const auto name : names) {
        const fs::path entry = links / std::string(name);
        removeEntry(entry);
        fs::create_symlink(linkTarget(name), entry);
    }
    writeFileAtomically(root / ".claude" / "settings.json", settingsText());
}

} // namespace

std::optional<fs::path> resourceFolder() { return VantrelCore::resource("Skills"); }

const std::string& settingsText() {
    static const std::string text = makeSettingsText();
    return text;
}

bool install(const ProjectFolder& folder, const std::string& version, bool force) {
    return detail::install(folder, version, force, resourceFolder());
}

namespace detail {

bool install(const ProjectFolder& folder, const std::string& version, bool force,
             const std::optional<fs::path>& skills) {
    const fs::path root = folder.url();
    const fs::path skillsDir = folder.skillsDir();
    const fs::path versionFile = skillsDir / "VERSION";

    if (!force && readWhole(versionFile) == std::optional<std::string>(version)) {
        if (agentFilesIntact(root)) return false;
        writeAgentFiles(root);
        return true;
    }

    if (!skills) throw VantrelError::missingFile("Skills");

    removeEntry(skillsDir);
    fs::create_directories(skillsDir);
    for (const auto name : names)
        fs::copy(*skills / std::string(name), skillsDir / std::string(name), fs::copy_options::recursive);
    const fs::path schema = *skills / "clips.schema.json";
    if (ProjectFolder::exists(schema)) fs::copy_file(schema, skillsDir / "clips.schema.json");

    writeFileAtomically(root / "AGENTS.md", readRequired(*skills / "AGENTS.md"));
    writeAgentFiles(root);
    writeFileAtomically(versionFile, version);
    return true;
}

} // namespace detail
} // namespace vantrel::SkillsInstaller
