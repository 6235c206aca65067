#pragma once
// The hand clip maker's rules: the clock label, setting the clip's start and
// end at a time, the arrow keys' steps, the length check before a save and
// the video stage's box. Pure.

#include "Model/TimeSpan.h"
#include "Model/Transcript.h"

#include <QRectF>
#include <Qt>
#include <QString>

#include <optional>

namespace vantrel::Maker {

// A clip is saved only from this length up.
inline constexpr double minimumLength = 3;
// Setting one edge keeps it this far from the other, else the other moves along.
inline constexpr double edgeGap = 1;
// The arrow keys' steps: a frame at 30 fps, or a second with Shift.
inline constexpr double frameStep = 1.0 / 30;
inline constexpr double secondStep = 1;

inline const QString tooShortMessage = QStringLiteral("Make the clip at least 3 seconds long.");
inline const QString saveFailedMessage = QStringLiteral("The clip couldn't be saved. Try again.");

// "m:ss.t": whole minutes, then seconds to a tenth. Rounded to the tenth
// first, so 59.97 s reads "1:00.0"; negative and non-finite times read 0.
QString clockLabel(double seconds);

// How far the arrow keys and set start may go: the source's length, or
// max(span end, 1) while it is unknown.
double limit(const std::optional<double>& sourceDuration, const TimeSpan& span);

// The playhead lies inside the clip: start ≤ t < end.
inline bool inside(const TimeSpan& span, double t) { return span.start <= t && t < span.end; }

// The clip after "set start" at t (snapped to a word start when there is a
// transcript): t becomes the start while it stays more than 1 s before the
// end; otherwise the end moves along at the old length (at least 3 s), held
// at `limit`.
TimeSpan setStart(const TimeSpan& span, double t, const Transcript* transcript, double limit);
// The same for the end (snapped to a word end): the start moves back along
// at the old length, not below 0.
TimeSpan setEnd(const TimeSpan& span, double t, const Transcript* transcript);

// The playhead after an arrow key: a frame or (Shift) a second back (-1) or
// forward (+1), kept in [0, limit].
double nudged(double playhead, int direction, bool bySecond, double limit);

// What a key does on the maker's root: Space plays or pauses; Ctrl-Left and
// Ctrl-Right step a frame, with Shift a second. Leaving is the back button's
// Ctrl-Escape only: a stray Escape must not throw the span away. Nothing while
// a text field has the focus, so the field gets the key; plain arrows are left alone.
enum class KeyAction { none, toggle, frameBack, frameForward, secondBack, secondForward };
KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers, bool textHasFocus);

// The span a save hands on, on word edges when there is a transcript; none
// when it is shorter than 3 s, before or after snapping (snapping can shrink
// a stretch that lies in a long silence).
std::optional<TimeSpan> spanToSave(const TimeSpan& span, const Transcript* transcript);

// The picture's box in a W x H stage for a source of `aspect` (width ÷
// height; 16:9 when unknown or not positive): as wide as fits, centred.
QRectF stageBox(double width, double height, std::optional<double> aspect);

} // namespace vantrel::Maker
