/*
 * Helpers for the B-roll panel: the texts it shows for pieces, modes, files, stock results, keys
 * and failures, plus the rules for seeking to a piece, moving its ends to the playhead and
 * accepting a typed key. Each takes values and returns new ones, without touching any session.
 */
#include "BRoll/BRollPanelRules.h"

#include "BRoll/StockVideo.h"
#include "Kit/TimeLabels.h"
#include "Publishing/KeyStore.h"

#include <QFileInfo>

#include <algorithm>

namespace vantrel::BRollPanelRules {

QString modeLabel(BRoll::Mode mode) {
    switch (mode) {
    case BRoll::Mode::fill: return QStringLiteral("Full");
    case BRoll::Mode::pip: return QStringLiteral("Corner");
    case BRoll::Mode::split: return QStringLiteral("Split");
    }
    // Reached only for a value outside the three modes, which gets an empty label.
    return {};
}

QString title(const BRoll& item) {
    // A piece with a file shows the file's name; otherwise it shows the words it is looking for,
    // or empty quotes when it has none.
    if (item.file) return QFileInfo(QString::fromStdString(*item.file)).fileName();
    return QStringLiteral("Looking for \u201C") + QString::fromStdString(item.query.value_or(std::string())) +
           QStringLiteral("\u201D");
}

std::optional<QString> subtitle(const BRoll& item, const CutList* cuts) {
    if (!cuts) return std::nullopt;
    // The piece's source span is mapped to output time; when there is no output span, there is no
    // subtitle.
    const auto output = cuts->outputSpan(item.span());
    if (!output) return std::nullopt;
    return durationLabel(output->start) + QStringLiteral(" to ") + durationLabel(output->end) +
           QStringLiteral(" \u00B7 ") + modeLabel(item.mode);
}

std::optional<double> seekTime(const BRoll& item, const CutList* cuts) {
    if (!cuts) return std::nullopt;
    const auto output = cuts->outputSpan(item.span());
    if (!output) return std::nullopt;
    // Lands 0.05 s past the output start; for example, a piece shown from 12.0 s seeks to 12.05.
    return output->start + 0.05;
}

BRoll startingHere(BRoll item, double playhead) {
    // Start follows the playhead but never comes later than end minus shortestPiece, so moving it
    // past the end still leaves a piece of shortestPiece.
    item.start = std::min(item.end - shortestPiece, playhead);
    return item;
}

BRoll endingHere(BRoll item, double playhead) {
    // End follows the playhead but never comes earlier than start plus shortestPiece.
    item.end = std::max(item.start + shortestPiece, playhead);
    return item;
}

bool wantsPortrait(Aspect aspect) { return aspect == Aspect::vertical; }

std::optional<QString> keptKey(const QString& typed) {
    const auto cleaned = cleanedKey(typed);
    // Length is checked after cleaning, so surrounding text that cleaning removes does not count.
    if (!cleaned || cleaned->size() < shortestKey) return std::nullopt;
    return cleaned;
}

QString folderNote(const QString& folder, const QString& home) {
    if (home.isEmpty()) return folder;
    QString note = folder;
    // Every occurrence of home is replaced, not only the leading one; for example, /home/x/Videos
    // becomes ~/Videos.
    return note.replace(home, QStringLiteral("~"));
}

QString ownTooltip(const QString& file) {
    // completeBaseName drops only the last extension, so clip.final.mp4 shows as clip.final.
    return QFileInfo(file).completeBaseName() + QStringLiteral(". Click to add at the playhead.");
}

QString durationChip(int seconds) { return QString::number(seconds) + QStringLiteral(" s"); }

QString stockTooltip(const QString& author) {
    return author + QStringLiteral(" on Pexels. Click to download and add at the playhead.");
}

QString keyTooShort() {
    return QStringLiteral("That key looks too short. Copy it again from ") + BRollLibrary::stockKeyPage +
           QStringLiteral(".");
}

QString keyHint() {
    return QStringLiteral("Free at ") + BRollLibrary::stockKeyPage + QStringLiteral(". It stays in your keyring.");
}

QString addFailed(const QString& description) {
    return QStringLiteral("That file couldn't be added: ") + description;
}

QString downloadStopped(const QString& description) {
    return QStringLiteral("The download stopped: ") + description;
}

} // namespace vantrel::BRollPanelRules
