#pragma once
// A file path as Qt takes it.

#include <QString>

#include <filesystem>

namespace vantrel::test {

inline QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

} // namespace vantrel::test
