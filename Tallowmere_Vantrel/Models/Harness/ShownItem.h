#pragma once
// What counts as shown to a user, alike for the scripted runs, the
// screenshots' lists of what they show, and the screen tests.

#include <QQuickItem>

namespace vantrel::ShownItem {

// Neither hidden nor (all but) fully transparent; either hides all the item
// holds as well. Qt still hands clicks to a transparent item, so a check
// that clicked one would pass where a user sees nothing to click.
inline bool showsItself(const QQuickItem& item) { return item.isVisible() && item.opacity() > 0.01; }

} // namespace vantrel::ShownItem
