#pragma once
// The files a style points at for its logo and its intro or outro clip: each
// one the user picks is copied into the application's Brand folder under a
// fresh tag, and the style keeps the copy's path. Logos other than PNG and
// JPEG are drawn 1024 pixels wide into a PNG (SVG, the first page of a PDF,
// HEIC photos through libheif, and whatever Qt's image readers read).

#include <QString>
#include <QStringList>

#include <optional>

namespace vantrel::BrandFiles {

// A logo drawn 1024 wide may be at most this high.
inline constexpr int widthOut = 1024;
inline constexpr int tallestOut = 16384;

// `Brand` in the application's data folder (or in `support`), made when missing.
QString brandFolder(const QString& support = {});

struct Imported {
    std::optional<QString> path; // the copy in the brand folder
    QString problem;             // why there is none (empty when there is one)
};
Imported importBrandImage(const QString& file, const QString& support = {});
// Intro and outro videos are copied as they are.
Imported importBrandFile(const QString& file, const QString& support = {});

// The chooser's name filters: logos and videos.
QStringList brandImageFilters();
QStringList brandVideoFilters();

// "3FA2C1": six upper-case hexadecimal digits, new for every import.
QString freshTag();

} // namespace vantrel::BrandFiles
