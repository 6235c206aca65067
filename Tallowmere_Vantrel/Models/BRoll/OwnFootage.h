#pragma once
// The user's own B-roll folder: listing its videos, matching them against the
// words an agent asked for, and copying one into an episode. No state: every
// call looks at the file system afresh.

#include <QSettings>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vantrel::BRollLibrary {

// The episode's folder of footage, and the path clips store for a file in it.
inline constexpr const char* episodeSubfolder = "broll";
QString relativePath(const QString& fileName);

// The own-footage folder (the `brollFolder` setting, else the default) made
// when missing; a failure to make it is ignored and the path given all the same.
QString folder(const QSettings& settings);

// The folder's .mp4, .mov and .m4v files (any case, hidden ones too, one
// level deep), newest first; files whose date can't be read come last. Empty
// when the folder can't be read.
std::vector<QString> ownFootage(const QString& folder);

// Lower-cased runs of letters and numbers; runs shorter than `shortest`
// user-perceived characters are dropped.
QStringList words(const QString& text, int shortest = 1);

// The file whose name (without its extension) shares the most words of at
// least three characters with the query; the earlier file on a tie. None when
// no file shares a word.
std::optional<QString> bestMatch(const QString& query, const std::vector<QString>& files);
std::optional<QString> bestMatch(const QString& query, const QSettings& settings);

// A copy or download that failed; the message is the file system's own.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Makes the episode's broll folder; throws FileError when it can't.
std::filesystem::path makeEpisodeFolder(const std::filesystem::path& episodeFolder);

// Copies the file into the episode's broll folder under its own name and
// answers "broll/<name>". A file of that name already there is used when it
// holds the same bytes; a different file of that name leaves it alone and the
// copy goes under the first free "<name>-2", "<name>-3", … Throws FileError.
QString copyIntoEpisode(const QString& file, const std::filesystem::path& episodeFolder);

// Two files with the same bytes.
bool sameContent(const QString& a, const QString& b);

} // namespace vantrel::BRollLibrary
