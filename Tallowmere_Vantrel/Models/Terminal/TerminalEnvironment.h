#pragma once
// The environment a command in the terminal pane gets: the child environment
// every tool gets, with the terminal's own type and colour depth.

#include <QProcessEnvironment>
#include <QStringList>

namespace vantrel {

// "NAME=value" entries of the child environment with TERM=xterm-256color and
// COLORTERM=truecolor, replacing values of the same names.
QStringList terminalEnvironment(const QProcessEnvironment& child);

// The command as a line a user can read (and paste into a shell): each
// argument quoted when it holds anything but plain characters. Shown only.
QString displayedCommand(const QString& program, const QStringList& arguments);

} // namespace vantrel
