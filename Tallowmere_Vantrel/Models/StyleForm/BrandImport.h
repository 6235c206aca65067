#pragma once
// Copies a logo or an intro/outro clip the user chose into the application's
// Brand folder, so a style refers to the application's own copy. Files are
// named "<6 characters of a new id>-<name>".

#include <QString>

#include <optional>

namespace vantrel {

// A PNG or JPEG is copied as it is; any other image Qt can read is drawn
// 1024 pixels wide and written as PNG. None when the file can't be read as an
// image, has no size, or the copy fails.
std::optional<QString> importBrandImage(const QString& file, const QString& brandFolder);
// Any file copied as it is; none when the copy fails.
std::optional<QString> importBrandFile(const QString& file, const QString& brandFolder);

} // namespace vantrel
