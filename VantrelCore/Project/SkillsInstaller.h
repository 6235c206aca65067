#pragma once
// Lays out, inside an episode folder, what the agent tool needs: one folder per
// skill, the clip-plan schema, AGENTS.md, CLAUDE.md, the links that show the
// skills to the tool and the tool's permission settings.

#include "Project/ProjectFolder.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::SkillsInstaller {

// The skills, in the order every install walks them.
inline constexpr std::array<std::string_view, 5> names{"clip-finder", "clip-editor", "caption-styler", "writer",
                                                       "posting-planner"};

// The core module's "Skills" resource folder, when the bundle has one.
std::optional<std::filesystem::path> resourceFolder();

// The exact bytes of .claude/settings.json.
const std::string& settingsText();

// Installs or refreshes the workspace. Returns false when nothing needed doing:
// .skills/VERSION already holds `version` (and `force` is false) and the
// permission file, CLAUDE.md and the skill links are as installed. When only
// those differ they alone are restored. Throws VantrelError missingFile
// ("Skills is missing.") without touching the folder when the resources lack
// the skills, and the file system's error for any other failure.
bool install(const ProjectFolder& folder, const std::string& version, bool force);

namespace detail {
// The same with the skills resource folder given (tests use their own).
bool install(const ProjectFolder& folder, const std::string& version, bool force,
             const std::optional<std::filesystem::path>& skills);
} // namespace detail

} // namespace vantrel::SkillsInstaller
