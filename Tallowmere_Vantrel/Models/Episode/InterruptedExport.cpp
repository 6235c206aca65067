/*
 * Keeps a small JSON note in the episode folder while an export runs. If the app quits mid-export,
 * the note is left behind and later tells the user what was interrupted. `ExportRun` calls `begin`
 * on start and `end` when the run ends. `find` reads a leftover note back into a `Note`.
 */
#include "Episode/InterruptedExport.h"

#include "Episode/ExportSheetTexts.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace vantrel::InterruptedExport {

// The note's name starts with a dot, so file managers usually hide it in the episode folder.
QString noteFile(const QString& episode) { return QDir(episode).filePath(QStringLiteral(".export-running.json")); }

void begin(const QString& episode, const Note& note) {
    const QJsonObject object{{QStringLiteral("destination"), note.destination},
                             {QStringLiteral("renderFirst"), note.renderFirst},
                             {QStringLiteral("clips"), note.options.clips},
                             {QStringLiteral("captions"), note.options.captions},
                             {QStringLiteral("copy"), note.options.copy},
                             {QStringLiteral("fcpxml"), note.options.fcpxml},
                             {QStringLiteral("premiere"), note.options.premiere}};
    QSaveFile file(noteFile(episode));
    // If the file can't be opened, no note is written and the export still goes ahead.
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    // The save file only replaces the note on commit, so a crash mid-write never leaves a
    // half-written note.
    file.commit();
}

void end(const QString& episode) { QFile::remove(noteFile(episode)); }

std::optional<Note> find(const QString& episode) {
    QFile file(noteFile(episode));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // At most 64 KiB is read, which bounds the cost of a damaged or oversized file.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(64 * 1024));
    if (!document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    const QString destination = object.value(QStringLiteral("destination")).toString();
    if (destination.isEmpty()) return std::nullopt;
    // A missing or non-boolean flag reads as on.
    auto flag = [&](const char* key) { return object.value(QLatin1String(key)).toBool(true); };
    Note note;
    note.destination = destination;
    note.renderFirst = flag("renderFirst");
    note.options.clips = flag("clips");
    note.options.captions = flag("captions");
    note.options.copy = flag("copy");
    note.options.fcpxml = flag("fcpxml");
    note.options.premiere = flag("premiere");
    return note;
}

QString noticeText(const Note& note, const QString& home) {
    return QStringLiteral("Tallowmere Vantrel stopped before the export to ") +
           ExportTexts::folderLabel(note.destination, home) + QStringLiteral(" was finished.");
}

} // namespace vantrel::InterruptedExport
