#pragma once
// The B-roll panel's rules as plain functions: how a piece is titled and
// timed, where "Start here" and "End here" put its edges, which key is long
// enough to keep, and the panel's fixed sentences. Pure.

#include "Model/Aspect.h"
#include "Model/ClipRecords.h"
#include "Render/CutList.h"

#include <QString>

#include <optional>

namespace vantrel::BRollPanelRules {

// A piece is never shorter than this.
inline constexpr double shortestPiece = 0.5;
// Own videos shown as tiles.
inline constexpr int ownTiles = 12;
inline constexpr int shortestKey = 20;

QString modeLabel(BRoll::Mode mode); // "Full", "Corner", "Split"
// The file's name, or Looking for “words” for a piece that has only words.
QString title(const BRoll& item);
// "0:04 to 0:07 · Full"; none without a scene or for a piece wholly cut out.
std::optional<QString> subtitle(const BRoll& item, const CutList* cuts);
// Where a card's tap moves the playhead: just inside the piece's output start.
std::optional<double> seekTime(const BRoll& item, const CutList* cuts);
// The start at the playhead, at most half a second before the end; the reverse for the end.
BRoll startingHere(BRoll item, double playhead);
BRoll endingHere(BRoll item, double playhead);

// Upright footage only for 9:16 clips.
bool wantsPortrait(Aspect aspect);
// The key as it is kept: white space trimmed; none when it holds a control
// character or is shorter than 20 characters.
std::optional<QString> keptKey(const QString& typed);

// The folder's path with the home folder written "~".
QString folderNote(const QString& folder, const QString& home);
QString ownTooltip(const QString& file); // "<name>. Click to add at the playhead."
QString durationChip(int seconds);       // "12 s"
QString stockTooltip(const QString& author);

QString keyTooShort();
QString keyHint();
QString addFailed(const QString& description);
QString downloadStopped(const QString& description);
inline const QString downloading = QStringLiteral("Downloading\u2026");

} // namespace vantrel::BRollPanelRules
