/*
 * Finds the user's own video files, scores them against a request by shared words, and copies a
 * chosen one into an episode's broll folder. words() splits and lower-cases both the query and the
 * file names, so the two sides of bestMatch always compare alike. The settings overload of
 * bestMatch lists the own-footage folder and then scores that list. copyIntoEpisode makes the
 * folder through makeEpisodeFolder, checks same-named files with sameContent, and builds each path
 * it answers with relativePath, so each one starts with the broll subfolder.
 */
#include "BRoll/OwnFootage.h"

#include "App/AppFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <system_error>

namespace vantrel::BRollLibrary {
namespace {

// Compared after the suffix is lower-cased, so "CLIP.MOV" counts and "clip.webm" does not.
const QStringList videoExtensions{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v")};

// Counts user-perceived characters by stepping from boundary to boundary. toNextBoundary gives -1
// once it is past the end, which stops the loop, so an empty string counts 0.
int characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0) ++count;
    return count;
}

QSet<QString> wordSet(const QString& text, int shortest) {
    const QStringList list = words(text, shortest);
    return QSet<QString>(list.begin(), list.end());
}

QString pathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

} // namespace

QString relativePath(const QString& fileName) {
    return QString::fromLatin1(episodeSubfolder) + QLatin1Char('/') + fileName;
}

QString folder(const QSettings& settings) {
    const QString path = AppFolders::brollFolder(settings);
    QDir().mkpath(path);
    return path;
}

std::vector<QString> ownFootage(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable()) return {};
    struct Entry {
        QString path;
        QDateTime modified;
    };
    std::vector<Entry> entries;
    // Only files, one level deep, sorted by name so that the stable sort below leaves files of the
    // same date in name order.
    const auto infos = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& info : infos) {
        if (!videoExtensions.contains(info.suffix().toLower())) continue;
        entries.push_back({info.filePath(), info.lastModified()});
    }
    // Files with a readable date come before those without one; among dated files the later date
    // sorts first.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.modified.isValid() != b.modified.isValid()) return a.modified.isValid();
        return a.modified > b.modified;
    });
    std::vector<QString> paths;
    paths.reserve(entries.size());
    for (const Entry& entry : entries) paths.push_back(entry.path);
    return paths;
}

QStringList words(const QString& text, int shortest) {
    // Composed first, so an accented letter stored as letter + mark stays one letter.
    const QList<uint> points = text.normalized(QString::NormalizationForm_C).toLower().toUcs4();
    QStringList found;
    QString current;
    auto finish = [&] {
        // Drops runs shorter than shortest: with shortest 3, "city at night" keeps "city" and
        // "night" and drops "at".
        if (!current.isEmpty() && characterCount(current) >= shortest) found << current;
        current.clear();
    };
    for (const uint point : points) {
        const char32_t character = point;
        // Any character that isn't a letter or a digit, such as '-', '_' or a space, ends the
        // current run, so "rent-free" gives "rent" and "free".
        if (QChar::isLetterOrNumber(character))
            current += QString::fromUcs4(&character, 1);
        else
            finish();
    }
    finish();
    return found;
}

std::optional<QString> bestMatch(const QString& query, const std::vector<QString>& files) {
    // Only query words of three or more characters count, so a query made only of short words
    // returns none before any file is looked at.
    const QSet<QString> wanted = wordSet(query, 3);
    if (wanted.isEmpty()) return std::nullopt;
    std::optional<QString> best;
    int bestScore = 0;
    for (const QString& file : files) {
        // File-name words of any length are gathered, but only those also in the query score;
        // "night-city.mp4" scores 2 against "city at night".
        const int score = int(wordSet(QFileInfo(file).completeBaseName(), 1).intersect(wanted).size());
        // Strict greater-than keeps the earlier file on a tie, and because bestScore starts at 0 a
        // file that shares no word is never picked.
        if (score > bestScore) {
            best = file;
            bestScore = score;
        }
    }
    return best;
}

std::optional<QString> bestMatch(const QString& query, const QSettings& settings) {
    return bestMatch(query, ownFootage(folder(settings)));
}

std::filesystem::path makeEpisodeFolder(const std::filesystem::path& episodeFolder) {
    const std::filesystem::path target = episodeFolder / episodeSubfolder;
    std::error_code error;
    std::filesystem::create_directories(target, error);
    // The folder check also catches a plain file that already holds the name; the message says
    // "not a folder" when no error code was set.
    if (error || !std::filesystem::is_directory(target))
        throw FileError(QStringLiteral("The folder %1 couldn't be made: %2")
                            .arg(pathText(target), QString::fromStdString(error ? error.message() : "not a folder")));
    return target;
}

bool sameContent(const QString& a, const QString& b) {
    QFile first(a);
    QFile second(b);
    // Unequal sizes settle it without opening either file. Two missing files both report size 0,
    // but they then fail to open, so they don't count as the same.
    if (first.size() != second.size()) return false;
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly)) return false;
    constexpr qint64 chunk = 1 << 20;
    while (!first.atEnd()) {
        // Compares 1 MiB at a time, so a large video is never read whole into memory.
        if (first.read(chunk) != second.read(chunk)) return false;
    }
    // The sizes already matched, so this only confirms the second file has nothing left past the
    // end of the first.
    return second.atEnd();
}

QString copyIntoEpisode(const QString& file, const std::filesystem::path& episodeFolder) {
    const QDir target(pathText(makeEpisodeFolder(episodeFolder)));
    const QFileInfo source(file);
    if (!source.isFile()) throw FileError(QStringLiteral("%1 isn't a file that can be read.").arg(file));
    const QString name = source.fileName();
    const QString stem = source.completeBaseName();
    const QString suffix = source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix();
    for (int attempt = 1;; ++attempt) {
        // For "clip.mov" the names tried are "clip.mov", "clip-2.mov", "clip-3.mov" and so on; a
        // file without a suffix gets "notes-2".
        const QString candidate = attempt == 1 ? name : stem + QLatin1Char('-') + QString::number(attempt) + suffix;
        const QString path = target.filePath(candidate);
        if (QFileInfo::exists(path)) {
            // A same-named file with identical bytes is reused rather than copied again; a
            // different one moves the loop on to the next number.
            if (sameContent(file, path)) return relativePath(candidate);
            continue;
        }
        // QFile copies through a temporary file and renames it, so no half copy
        // ever carries the name.
        QFile from(file);
        if (!from.copy(path)) {
            // Another copy of this name may have landed meanwhile: look at it again.
            if (QFileInfo::exists(path)) {
                // Undoes the loop's increment so the same name is looked at again: it is reused if
                // it now holds the same bytes, and skipped otherwise.
                --attempt;
                continue;
            }
            throw FileError(from.errorString());
        }
        return relativePath(candidate);
    }
}

} // namespace vantrel::BRollLibrary
