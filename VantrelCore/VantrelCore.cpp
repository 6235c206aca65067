/*
 * Finds a resource bundle folder for the running program and answers paths inside its Resources
 * folder. runningProgram reads the kernel's /proc/self/exe, findResourceBundle canonicalises that
 * path and tries the candidate folders in order, and resourceBundle caches the answer once per
 * process, so a bundle that appears later is not seen.
 */
#include "VantrelCore.h"

#include <mutex>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace vantrel::VantrelCore {

namespace {
constexpr const char* bundleName = "Vantrel_VantrelCore.bundle";

bool isBundle(const fs::path& candidate) {
    std::error_code ec;
    return fs::is_directory(candidate, ec);
}

// The running program as the kernel knows it: absolute, links resolved.
fs::path runningProgram() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // On failure the empty path makes findResourceBundle return none.
    return ec ? fs::path{} : self;
}
} // namespace

std::string version() { return VANTREL_CORE_VERSION; }

namespace detail {
std::optional<fs::path> findResourceBundle(const fs::path& programPath) {
    std::error_code ec;
    fs::path program = programPath.empty() ? fs::path{} : fs::absolute(programPath, ec);
    if (!program.empty()) {
        // If canonical fails, the absolute path is kept.
        fs::path resolved = fs::canonical(program, ec);
        if (!ec) program = resolved;
    }
    const fs::path folder = program.parent_path();
    if (folder.empty()) return std::nullopt;

    // For /opt/app/bin/tool, /opt/app/bin/<bundle> is tried before /opt/app/Resources/<bundle>.
    std::vector<fs::path> candidates{
        folder / bundleName,
        folder.parent_path() / "Resources" / bundleName,
    };
    for (const auto& candidate : candidates)
        if (isBundle(candidate)) return candidate;
    return std::nullopt;
}
} // namespace detail

std::optional<fs::path> resourceBundle() {
    static std::once_flag once;
    static std::optional<fs::path> bundle;
    std::call_once(once, [] { bundle = detail::findResourceBundle(runningProgram()); });
    return bundle;
}

std::optional<fs::path> resource(std::string_view name) {
    const auto bundle = resourceBundle();
    if (!bundle || name.empty()) return std::nullopt;
    const fs::path location = *bundle / "Resources" / fs::path(name);
    std::error_code ec;
    // An error while checking counts as missing.
    if (fs::exists(location, ec)) return location;
    return std::nullopt;
}

} // namespace vantrel::VantrelCore
