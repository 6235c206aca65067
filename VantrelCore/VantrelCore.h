#pragma once
// The core library's own facts: its version text and its read-only resources.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::VantrelCore {

// The version text recorded in every installed agent workspace.
std::string version();

// The location of a resource (file or folder) in the resource bundle's
// Resources folder, or none when the bundle or the resource is missing.
std::optional<std::filesystem::path> resource(std::string_view name);

// The bundle found for this process (searched once, on first use).
std::optional<std::filesystem::path> resourceBundle();

namespace detail {
// The bundle search itself, from a given program path; exposed for tests.
std::optional<std::filesystem::path> findResourceBundle(const std::filesystem::path& programPath);
}

} // namespace vantrel::VantrelCore
